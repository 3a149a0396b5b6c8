#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace vandrel {

/// A read needed more bytes than were left.
struct EInputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class TByteOrder { Host, Network };

/// Reads values one after the other out of received bytes, which must outlive the texts that it returns.
class TUlmarBuffer {
public:
  explicit TUlmarBuffer(std::string_view bytes, TByteOrder order = TByteOrder::Host) : fBytes(bytes), fOrder(order) {}

  size_t BytesLeft() const { return fBytes.size(); }

  int32_t ReadInt();
  uint8_t ReadByte();

  /// A length byte and that many bytes.
  std::string_view ReadShortStr();

  /// A 32-bit length of at most 65535 and that many bytes.
  std::string_view ReadStr();

  std::string_view ReadBytes(size_t count);
  void SkipBytes(size_t count);

private:
  std::string_view Take(size_t count);

  std::string_view fBytes;
  TByteOrder fOrder;
};

}  // namespace vandrel
