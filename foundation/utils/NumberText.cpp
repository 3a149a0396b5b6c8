#include "foundation/utils/NumberText.h"

#include <algorithm>
#include <charconv>

namespace salvent {
namespace {

constexpr int MaxEngineScale = 16;

void SkipSpaces(std::string_view& text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

bool EIsZero(QStringView text) {
  while (text.startsWith(u' ')) text = text.sliced(1);
  if (text.startsWith(u'+') || text.startsWith(u'-')) text = text.sliced(1);
  return std::ranges::all_of(text, [](QChar character) { return QStringView(u" 0.,").contains(character); });
}

std::optional<TFixed> EStrToFixedPChar(std::string_view text) {
  SkipSpaces(text);
  const int sign = text.starts_with('-') ? -1 : 1;
  if (sign < 0 || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;

  std::int64_t value = 0;
  int scale = -1;
  for (const char character : text) {
    if (character == '.' && scale < 0) {
      scale = 0;
      continue;
    }
    if (character < '0' || character > '9' || (scale >= 0 && ++scale > MaxEngineScale)) return std::nullopt;
    if (__builtin_mul_overflow(value, 10, &value)) return std::nullopt;
    if (__builtin_add_overflow(value, sign * (character - '0'), &value)) return std::nullopt;
  }
  return TFixed(value, std::max(scale, 0));
}

std::uint32_t EStrToUIntPChar(std::string_view text, std::uint32_t fallback) {
  SkipSpaces(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
  return error == std::errc() && end == text.end() ? value : fallback;
}

}  // namespace salvent
