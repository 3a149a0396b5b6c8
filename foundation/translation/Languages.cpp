#include "foundation/translation/Languages.h"

#include <QLocale>

#include "platform/Text.h"

namespace salvent {
namespace {

struct TNamedLanguage {
  const char* code;
  const char* name;
};

constexpr TNamedLanguage NamedLanguages[] = {{"en", "English"}, {"ru", "Russian"}, {"uk", "Ukrainian"}};

QString LocaleCode(const QString& name) {
  for (const TNamedLanguage& language : NamedLanguages) {
    if (SameText(name, QString(language.name))) return language.code;
  }
  return name.toLower();
}

}  // namespace

QString GetEnglishName(const QString& localeCode) {
  for (const TNamedLanguage& language : NamedLanguages) {
    if (localeCode == language.code) return language.name;
  }
  return localeCode;
}

QString SystemLanguage() {
  const QLocale system = QLocale::system();
  return GetEnglishName(system.language() == QLocale::C ? "en" : system.name().left(2));
}

bool IsLatinLanguage(const QString& name) {
  return SameText(name, u"English");
}

std::optional<TLanguage> FindLanguage(const QString& name) {
  const QString code = LocaleCode(name);
  const QLocale::Language language = QLocale::codeToLanguage(code, QLocale::ISO639Part1);
  const QString englishName = GetEnglishName(code);
  if (language == QLocale::AnyLanguage || !SameText(englishName, name)) return std::nullopt;
  return TLanguage{englishName, code, QLocale(language).name().replace('_', '-')};
}

}  // namespace salvent
