#include "simulator/gateway/wire/Bytes.h"

#include <ranges>

namespace simulator {

namespace {

void AppendLittleEndian(std::string& bytes, int64_t value) {
  const char low[] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                      static_cast<char>(value >> 24)};
  bytes.append(low, sizeof low);
}

}  // namespace

std::string LittleEndian(int64_t value) {
  std::string bytes;
  AppendLittleEndian(bytes, value);
  return bytes;
}

std::string BigEndian(int64_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string Counted(std::string_view bytes) {
  // Made to its full size at once, so that a long text is not copied again when it outgrows its length.
  std::string counted;
  counted.reserve(4 + bytes.size());
  AppendLittleEndian(counted, static_cast<int64_t>(bytes.size()));
  counted += bytes;
  return counted;
}

std::string ShortCounted(std::string_view bytes) {
  if (bytes.size() > UINT8_MAX) throw std::length_error("Too long for a short string");
  return std::string(1, static_cast<char>(bytes.size())).append(bytes);
}

std::string Padded(std::string_view text, size_t width, char filler) {
  std::string field(text);
  field.resize(width, filler);
  return field;
}

std::string Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == text.npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::string_view ByteReader::Take(size_t count) {
  if (count > rest_.size()) throw ProtocolError("The request is too short");
  const std::string_view taken = rest_.substr(0, count);
  rest_.remove_prefix(count);
  return taken;
}

uint8_t ByteReader::Byte() {
  return static_cast<uint8_t>(Take(1)[0]);
}

uint16_t ByteReader::Word() {
  const std::string_view bytes = Take(2);
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8);
}

int32_t ByteReader::Int() {
  uint32_t value = 0;
  for (const char byte : Take(4) | std::views::reverse) value = value << 8 | static_cast<uint8_t>(byte);
  return static_cast<int32_t>(value);
}

uint32_t ByteReader::BigEndianInt() {
  uint32_t value = 0;
  for (const char byte : Take(4)) value = value << 8 | static_cast<uint8_t>(byte);
  return value;
}

std::string ByteReader::String() {
  return std::string(Take(static_cast<uint32_t>(Int())));
}

std::string ByteReader::ShortString() {
  return std::string(Take(Byte()));
}

std::string ByteReader::Chars(size_t width) {
  const std::string_view field = Take(width);
  return std::string(field.substr(0, field.find('\0')));
}

}  // namespace simulator
