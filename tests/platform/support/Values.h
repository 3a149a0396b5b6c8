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

}  // namespace salvent
