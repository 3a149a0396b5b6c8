#include "tests/platform/support/Values.h"

#include <QLocale>

#include <gmock/gmock.h>

namespace salvent {
namespace {

MATCHER_P(Identical, expected, "") {
  return arg.IsIdentical(expected);
}

}  // namespace

void PrintTo(const TFixed& value, std::ostream* out) {
  *out << '(' << value.Value << ", " << value.Scale << ')';
}

void PrintTo(const Variant& value, std::ostream* out) {
  const bool hasText = !value.IsArray() && value.Type() != varUnknown;
  *out << '"' << (hasText ? VarToText(value).toStdString() : "") << "\" of type " << static_cast<int>(value.Type());
}

testing::Matcher<const Variant&> IsIdenticalTo(const Variant& expected) {
  return Identical(expected);
}

TScopedLocale::TScopedLocale(const QString& name) {
  FormatSettings() = TFormatSettings::FromLocale(QLocale(name));
}

TScopedFormats::~TScopedFormats() {
  FormatSettings() = fLanguage;
  RegionalFormatSettings() = fRegional;
}

void TScopedFormats::Set(const QString& regional, const QString& language) {
  RegionalFormatSettings() = TFormatSettings::FromLocale(QLocale(regional));
  SetFormatLanguage(language);
}

}  // namespace salvent
