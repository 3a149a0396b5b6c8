#pragma once

#include <optional>

#include <QString>

namespace salvent {

/// A language that the user interface can be switched to.
struct TLanguage {
  QString name;        ///< "Russian"
  QString localeId;    ///< "ru"
  QString localeName;  ///< "ru-RU"
};

/// "English", "Russian" or "Ukrainian" for the codes of those languages; any other code unchanged.
QString GetEnglishName(const QString& localeCode);

/// `GetEnglishName` of the desktop's language.
QString SystemLanguage();

bool IsLatinLanguage(const QString& name);

/// The language whose `GetEnglishName` is `name` in any letter case. Needs no installed locale.
std::optional<TLanguage> FindLanguage(const QString& name);

}  // namespace salvent
