#pragma once

#include <span>

namespace vandrel {

/// A key and its texts in UTF-8.
struct TLocalizationInfo {
  const char* Code;
  const char* English;
  const char* Russian;
  const char* Ukrainian;
};

std::span<const TLocalizationInfo> BuiltInTexts();

}  // namespace vandrel
