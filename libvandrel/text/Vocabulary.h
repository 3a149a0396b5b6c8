#pragma once

#include <string>
#include <string_view>

#include "libvandrel/common/Format.h"
#include "libvandrel/common/vandrel.h"

namespace vandrel {

/// " RUSSIAN " becomes "Russian".
std::string NormalizeLanguage(std::string_view language);

/// The library's texts in one language, in code page 1251. A language that it doesn't know gives English.
class TVocabulary {
public:
  TVocabulary() = default;
  explicit TVocabulary(std::string_view language) : fLang(NormalizeLanguage(language)) {}

  const std::string& Language() const { return fLang; }

  /// The text lives as long as the library. An unknown key is its own text.
  const char* Translate(const char* key) const;

  template <class... TArgs>
  std::string Localize(const char* key, const TArgs&... args) const {
    return Format(Translate(key), args...);
  }

  /// The text of a result code; that of QEL_UNKNOWN for a number that is none.
  const char* GetQELErrorMsg(TQELResult result) const;

private:
  std::string fLang;
};

}  // namespace vandrel
