#include "router/Text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace router {

std::string Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = FormatList(format, arguments);
  va_end(arguments);
  return text;
}

std::string FormatList(const char* format, va_list arguments) {
  va_list probe;
  va_copy(probe, arguments);
  std::string text(std::max(std::vsnprintf(nullptr, 0, format, probe), 0), '\0');
  va_end(probe);
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string ToLower(std::string_view text) {
  // Not tolower(): the host program may have set any locale.
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  }
  return lower;
}

std::vector<std::string_view> SplitTrimmed(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
    if (const auto piece = Trim(text.substr(start, end - start)); !piece.empty()) pieces.push_back(piece);
    start = end + 1;
  }
  return pieces;
}

int LeadingInteger(const char* text) {
  return static_cast<int>(std::clamp<long long>(std::strtoll(text, nullptr, 10), INT_MIN, INT_MAX));
}

std::string GetErrorMessage(int error) {
  return std::system_category().message(error);
}

std::size_t CopyOut(std::string_view text, char* buffer, std::ptrdiff_t size) {
  if (!buffer || size < 1) return 0;
  const std::size_t length = text.copy(buffer, size - 1);
  buffer[length] = '\0';
  return length;
}

}  // namespace router
