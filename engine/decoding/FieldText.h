#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reading the fixed-width texts of the engine's rows.
namespace salvent {

/// The first character is the lowest bit.
std::int64_t BitStrToInt(std::string_view text);
/// The first character is bit `count` - 1.
std::int64_t BitStrToIntReverse(std::string_view text, int count);
/// A sign and digits; 0 for anything else, and beyond 64 bits.
std::int64_t StrToInt64PChar(std::string_view text);
/// What vandrel::EStrToIntPChar reads, from leading spaces to the fallback for a text that isn't a 32-bit number;
/// quicker for plain digits.
std::int32_t StrToIntPChar(std::string_view text, std::int32_t fallback);
bool StrToBoolPChar(std::string_view text);

/// The store's day number of "yyyymmdd"; nothing for an impossible date.
std::optional<std::int32_t> TEDateToVynDate(std::string_view text);
/// The milliseconds since midnight of "hhnnss"; 0 for an impossible time.
std::int32_t TETimeToVynTime(std::string_view text);
/// Whether it holds nothing but zeros and signs.
bool IsZeroKavrBuffer(std::string_view text);

/// Without the spaces and control characters at its end.
constexpr std::string_view TrimField(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}
/// The same, but a single character always stays.
constexpr std::size_t GetTrimmedLength(std::string_view text) {
  return text.size() < 2 ? text.size() : TrimField(text).size();
}

}  // namespace salvent
