#pragma once

#include <ostream>

#include <QString>

#include <gmock/gmock.h>

#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/Variant.h"

namespace salvent {

void PrintTo(const TFixed& value, std::ostream* out);
void PrintTo(const Variant& value, std::ostream* out);

/// Matches a Variant, or a value that makes one, of exactly this type and representation.
testing::Matcher<const Variant&> IsIdenticalTo(const Variant& expected);

/// "Class: message" of what the action throws; empty when it throws nothing.
template <class Action>
std::string ErrorOf(Action&& action) {
  try {
    action();
    return {};
  } catch (const std::exception& error) {
    return ExceptionClassName(error).toStdString() + ": " + error.what();
  }
}

/// Gives the program the format settings of a locale, such as "ru_RU", while it lives.
class TScopedLocale {
public:
  explicit TScopedLocale(const QString& name);
  ~TScopedLocale() { FormatSettings() = fReplaced; }

private:
  TFormatSettings fReplaced = FormatSettings();
};

/// Gives the computer's regional conventions of one locale and the terminal's language of another, such as "en-US" and
/// "ru-RU", while it lives; both come back as they were when it goes.
class TScopedFormats {
public:
  TScopedFormats() = default;
  TScopedFormats(const QString& regional, const QString& language) { Set(regional, language); }
  ~TScopedFormats();
  Q_DISABLE_COPY_MOVE(TScopedFormats)

  void Set(const QString& regional, const QString& language);

private:
  TFormatSettings fLanguage = FormatSettings();
  TFormatSettings fRegional = RegionalFormatSettings();
};

}  // namespace salvent
