#include "engine/decoding/FieldText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstring>

#include "libvandrel/common/ExtUtils.h"

namespace salvent {

namespace {

constexpr int Bits = 64;

/// -1 unless the text is all digits.
int Digits(std::string_view text) {
  int value = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return -1;
    value = value * 10 + (digit - '0');
  }
  return value;
}

/// The value of the eight digits that begin there, the first in the lowest byte; nothing unless all are digits.
std::optional<std::uint64_t> EightDigits(const char* text) {
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t Nibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t Zeros = 0x3030303030303030;
  std::uint64_t chunk = 0;
  std::memcpy(&chunk, text, sizeof chunk);
  // A digit has the high nibble 3, and keeps it when 6 is added.
  if ((chunk & Nibbles) != Zeros || ((chunk + 0x0606060606060606) & Nibbles) != Zeros) return std::nullopt;
  chunk -= Zeros;
  chunk = (chunk * 10 + (chunk >> 8)) & 0x00FF00FF00FF00FF;
  chunk = (chunk * 100 + (chunk >> 16)) & 0x0000FFFF0000FFFF;
  return (chunk * 10000 + (chunk >> 32)) & 0xFFFFFFFF;
}

/// Nothing unless the text is all digits; it must be short enough not to overflow.
std::optional<std::int64_t> PlainDigits(std::string_view text) {
  const std::size_t head = text.size() % 8;
  std::int64_t value = 0;
  for (const char digit : text.substr(0, head)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  for (std::size_t at = head; at < text.size(); at += 8) {
    const std::optional<std::uint64_t> eight = EightDigits(text.data() + at);
    if (!eight) return std::nullopt;
    value = value * 100'000'000 + static_cast<std::int64_t>(*eight);
  }
  return value;
}

}  // namespace

std::int64_t BitStrToInt(std::string_view text) {
  std::uint64_t bits = 0;
  for (std::size_t bit = 0; bit < std::min<std::size_t>(text.size(), Bits); ++bit) {
    bits |= std::uint64_t{text[bit] == '1'} << bit;
  }
  return static_cast<std::int64_t>(bits);
}

std::int64_t BitStrToIntReverse(std::string_view text, int count) {
  std::uint64_t bits = 0;
  for (int index = 0; index < count; ++index) bits = bits << 1 | (index < std::ssize(text) && text[index] == '1');
  return static_cast<std::int64_t>(bits);
}

std::int64_t StrToInt64PChar(std::string_view text) {
  // Eighteen digits can't overflow, and most fields are shorter: they need no checks.
  constexpr std::size_t SafeDigits = 18;
  if (!text.empty() && text.size() <= SafeDigits) {
    if (const std::optional<std::int64_t> plain = PlainDigits(text)) return *plain;
  }
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int64_t value = 0;
  const char* const end = text.data() + text.size();
  return std::from_chars(text.data(), end, value).ptr == end ? value : 0;
}

std::int32_t StrToIntPChar(std::string_view text, std::int32_t fallback) {
  // Nine digits are always a 32-bit number.
  constexpr std::size_t SafeDigits = 9;
  if (!text.empty() && text.size() <= SafeDigits) {
    if (const std::optional<std::int64_t> plain = PlainDigits(text)) return static_cast<std::int32_t>(*plain);
  }
  return vandrel::EStrToIntPChar(text, fallback);
}

bool StrToBoolPChar(std::string_view text) {
  return text.starts_with('Y') || text.starts_with('T') || text.starts_with('1');
}

std::optional<std::int32_t> TEDateToVynDate(std::string_view text) {
  using namespace std::chrono;
  const int digits = text.size() == 8 ? Digits(text) : -1;
  if (digits < 10000) return std::nullopt;
  const year_month_day date = year(digits / 10000) / (digits / 100 % 100) / (digits % 100);
  if (!date.ok()) return std::nullopt;
  constexpr sys_days firstDay = year(1) / January / 1;
  return static_cast<std::int32_t>((sys_days(date) - firstDay).count() + 1);
}

std::int32_t TETimeToVynTime(std::string_view text) {
  const int digits = text.size() == 6 ? Digits(text) : -1;
  const int hour = digits / 10000;
  const int minute = digits / 100 % 100;
  const int second = digits % 100;
  if (digits < 0 || hour > 23 || minute > 59 || second > 59) return 0;
  return ((hour * 60 + minute) * 60 + second) * 1000;
}

bool IsZeroKavrBuffer(std::string_view text) {
  return text.find_first_not_of("0+-") == std::string_view::npos;
}

}  // namespace salvent
