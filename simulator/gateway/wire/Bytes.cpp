#include "simulator/gateway/wire/Bytes.h"

#include <algorithm>

namespace simulator {

std::string LittleEndian(int64_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  return bytes;
}

std::string BigEndian(int64_t value) {
  std::string bytes = LittleEndian(value);
  std::ranges::reverse(bytes);
  return bytes;
}

std::string Counted(std::string_view bytes) {
  return LittleEndian(bytes.size()).append(bytes);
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
  const uint8_t low = Byte();
  return static_cast<uint16_t>(low | Byte() << 8);
}

int32_t ByteReader::Int() {
  const uint32_t low = Word();
  return static_cast<int32_t>(low | uint32_t{Word()} << 16);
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
