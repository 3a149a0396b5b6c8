#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace simulator {

/// A request that breaks the protocol.
class ProtocolError : public std::runtime_error {
public:
  using runtime_error::runtime_error;
};

/// The low 32 bits of a number as four bytes.
std::string LittleEndian(int64_t value);
std::string BigEndian(int64_t value);
/// The bytes behind their 4-byte little-endian length.
std::string Counted(std::string_view bytes);
/// The bytes behind their 1-byte length.
std::string ShortCounted(std::string_view bytes);
/// The text cut or filled to the width.
std::string Padded(std::string_view text, size_t width, char filler = '\0');
std::string Trimmed(std::string_view text);

/// Takes values off the front of a byte string; throws `ProtocolError` when it runs short.
class ByteReader {
public:
  explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

  bool AtEnd() const { return rest_.empty(); }
  std::string_view Rest() const { return rest_; }

  std::string_view Take(size_t count);
  uint8_t Byte();
  uint16_t Word();
  int32_t Int();
  uint32_t BigEndianInt();
  std::string String();
  std::string ShortString();
  /// A field of that width, up to its first zero byte.
  std::string Chars(size_t width);

private:
  std::string_view rest_;
};

}  // namespace simulator
