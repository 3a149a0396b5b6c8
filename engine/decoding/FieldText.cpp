#include "engine/decoding/FieldText.h"

#include <algorithm>
#include <charconv>
#include <chrono>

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
    std::int64_t plain = 0;
    if (std::ranges::all_of(text, [&](char digit) {
          plain = plain * 10 + (digit - '0');
          return digit >= '0' && digit <= '9';
        })) {
      return plain;
    }
  }
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int64_t value = 0;
  const char* const end = text.data() + text.size();
  return std::from_chars(text.data(), end, value).ptr == end ? value : 0;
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
