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

static_assert(std::endian::native == std::endian::little);

/// The numbers of the four pairs of digits that eight bytes hold, the first text in the lowest byte, in bytes 0, 2, 4
/// and 6; nothing unless all are digits.
std::optional<std::uint64_t> DigitPairs(std::uint64_t chunk) {
  constexpr std::uint64_t Nibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t Zeros = 0x3030303030303030;
  // A digit has the high nibble 3, and keeps it when 6 is added.
  if ((chunk & Nibbles) != Zeros || ((chunk + 0x0606060606060606) & Nibbles) != Zeros) return std::nullopt;
  chunk -= Zeros;
  return (chunk * 10 + (chunk >> 8)) & 0x00FF00FF00FF00FF;
}

/// DigitPairs of a text of up to eight bytes, as if zeros followed it.
std::optional<std::uint64_t> DigitPairs(std::string_view text) {
  std::uint64_t chunk = 0x3030303030303030;
  std::memcpy(&chunk, text.data(), std::min(text.size(), sizeof chunk));
  return DigitPairs(chunk);
}

int Pair(std::uint64_t pairs, int index) {
  return static_cast<int>(pairs >> (16 * index) & 0xFF);
}

/// The value of the eight digits that begin there; nothing unless all are digits.
std::optional<std::uint64_t> EightDigits(const char* text) {
  std::uint64_t chunk = 0;
  std::memcpy(&chunk, text, sizeof chunk);
  const std::optional<std::uint64_t> pairs = DigitPairs(chunk);
  if (!pairs) return std::nullopt;
  chunk = (*pairs * 100 + (*pairs >> 16)) & 0x0000FFFF0000FFFF;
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
  const std::optional<std::uint64_t> pairs = text.size() == 8 ? DigitPairs(text) : std::nullopt;
  if (!pairs) return std::nullopt;
  const year_month_day date = year(Pair(*pairs, 0) * 100 + Pair(*pairs, 1)) / Pair(*pairs, 2) / Pair(*pairs, 3);
  if (date.year() == year(0) || !date.ok()) return std::nullopt;
  constexpr sys_days firstDay = year(1) / January / 1;
  return static_cast<std::int32_t>((sys_days(date) - firstDay).count() + 1);
}

std::int32_t TETimeToVynTime(std::string_view text) {
  const std::optional<std::uint64_t> pairs = text.size() == 6 ? DigitPairs(text) : std::nullopt;
  if (!pairs) return 0;
  const int hour = Pair(*pairs, 0);
  const int minute = Pair(*pairs, 1);
  const int second = Pair(*pairs, 2);
  if (hour > 23 || minute > 59 || second > 59) return 0;
  return ((hour * 60 + minute) * 60 + second) * 1000;
}

bool IsZeroKavrBuffer(std::string_view text) {
  return text.find_first_not_of("0+-") == std::string_view::npos;
}

}  // namespace salvent
