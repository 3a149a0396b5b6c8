#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace router {

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatList(const char* format, va_list arguments);

std::string_view Trim(std::string_view text);
std::string ToLower(std::string_view text);

/// The trimmed pieces between any of the `separators`, without the empty ones.
std::vector<std::string_view> SplitTrimmed(std::string_view text, std::string_view separators);

/// The number that `text` starts with, as `atoi` reads it, but saturating instead of overflowing.
int LeadingInteger(const char* text);

/// The system's text for an `errno` value.
std::string GetErrorMessage(int error);

/// A caller's string, where a null pointer reads as empty.
inline const char* OrEmpty(const char* text) {
  return text ? text : "";
}

/// Copies what fits of `text` into a caller's buffer, terminated, and returns the length stored.
std::size_t CopyOut(std::string_view text, char* buffer, std::ptrdiff_t size);

}  // namespace router
