#include <algorithm>
#include <charconv>
#include <cstdint>
#include <type_traits>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {
namespace {

bool TakePrefix(QStringView& text, QStringView prefix) {
  if (!StartsText(prefix, text)) return false;
  text = text.sliced(prefix.size());
  return true;
}

/// Removes a leading sign and tells whether it was a minus.
bool TakeMinus(QStringView& text) {
  return !TakePrefix(text, u"+") && TakePrefix(text, u"-");
}

template <class Number, class... Options>
bool ReadWhole(const QByteArray& text, Number& value, Options... options) {
  const auto [end, error] = std::from_chars(text.begin(), text.end(), value, options...);
  return error == std::errc() && end == text.end();
}

template <class Integer>
bool ReadInteger(QStringView text, Integer& value) {
  while (TakePrefix(text, u" ")) {
  }
  const bool negative = TakeMinus(text);
  const bool hexadecimal = TakePrefix(text, u"$") || TakePrefix(text, u"0x");
  std::make_unsigned_t<Integer> magnitude = 0;
  if (!ReadWhole(text.toLatin1(), magnitude, hexadecimal ? 16 : 10)) return false;

  // Hexadecimal digits may fill the sign bit.
  Integer result = 0;
  if (__builtin_mul_overflow(magnitude, negative ? -1 : 1, &result) && !hexadecimal) return false;
  value = result;
  return true;
}

[[noreturn]] void ThrowNotInteger(QStringView text) {
  throw EConvertError(Format("'%s' is not a valid integer value", text));
}

}  // namespace

bool TryStrToFloat(QStringView text, double& value, const TFormatSettings& settings) {
  text = text.trimmed();
  const bool negative = TakeMinus(text);
  if (text.isEmpty() || !(IsAsciiDigit(text.front()) || text.front() == settings.DecimalSeparator)) return false;
  if (settings.DecimalSeparator != u'.' && text.contains(u'.')) return false;

  double magnitude = 0;
  if (!ReadWhole(text.toString().replace(settings.DecimalSeparator, u'.').toLatin1(), magnitude)) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

double StrToFloat(QStringView text, const TFormatSettings& settings) {
  double value = 0;
  if (TryStrToFloat(text, value, settings)) return value;
  throw EConvertError(Format("'%s' is not a valid floating point value", text));
}

double StrToFloatDef(QStringView text, double fallback, const TFormatSettings& settings) {
  TryStrToFloat(text, fallback, settings);
  return fallback;
}

bool TryStrToInt64(QStringView text, std::int64_t& value) {
  return ReadInteger(text, value);
}

std::int64_t StrToInt64(QStringView text) {
  std::int64_t value = 0;
  if (!TryStrToInt64(text, value)) ThrowNotInteger(text);
  return value;
}

std::int64_t StrToInt64Def(QStringView text, std::int64_t fallback) {
  TryStrToInt64(text, fallback);
  return fallback;
}

bool TryStrToInt(QStringView text, int& value) {
  return ReadInteger(text, value);
}

int StrToInt(QStringView text) {
  int value = 0;
  if (!TryStrToInt(text, value)) ThrowNotInteger(text);
  return value;
}

int StrToIntDef(QStringView text, int fallback) {
  TryStrToInt(text, fallback);
  return fallback;
}

bool TryStrToBool(QStringView text, bool& value) {
  double number = SameText(text, "True") ? 1 : 0;
  if (number == 0 && !SameText(text, "False") && !TryStrToFloat(text, number)) return false;
  value = number != 0;
  return true;
}

bool StrToBoolDef(QStringView text, bool fallback) {
  TryStrToBool(text, fallback);
  return fallback;
}

}  // namespace salvent
