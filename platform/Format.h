#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>

#include <QString>
#include <QStringView>

#include "platform/FormatSettings.h"
#include "platform/Variant.h"

namespace salvent {

/// Fills a pattern of "%[index:][-][width][.precision]type" specifiers. Unlike printf: "%x" is upper case, only the
/// precision pads with zeros ("%.2d"), "%0:s" picks an argument, and spare arguments are ignored. The types are
/// d, u, x, p, e, f, g, n (grouped) and s, which takes any value. A malformed pattern or a missing argument throws
/// EConvertError.
QString FormatArgs(QStringView pattern, std::span<const Variant> arguments,
                   const TFormatSettings& settings = FormatSettings());

namespace detail {
template <class T>
Variant ToFormatArgument(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::int64_t>(value);
  } else if constexpr (std::same_as<T, char> || std::same_as<T, char16_t>) {
    return QChar(value);
  } else if constexpr (std::same_as<T, QStringView>) {
    return value.toString();
  } else if constexpr (std::same_as<T, QLatin1String>) {
    return QString(value);
  } else {
    return value;
  }
}
}  // namespace detail

/// FormatArgs with the arguments written out: anything that makes a Variant, a character or an enumeration.
template <class... Args>
QString Format(const QString& pattern, const Args&... arguments) {
  return FormatArgs(pattern, std::array<Variant, sizeof...(Args)>{detail::ToFormatArgument(arguments)...});
}

/// Formats by a number mask: "0" and "#" for digits, "." for the decimal separator, "," anywhere for grouping, "E+0"
/// for an exponent, quoted literals, and up to three sections (positive;negative;zero). A half rounds away from zero.
QString FormatFloat(const QString& mask, double value, const TFormatSettings& settings = FormatSettings());
/// FormatFloat of an exact decimal or a Currency, without loss of digits.
QString FormatFixed(const QString& mask, TFixed value, const TFormatSettings& settings = FormatSettings());

/// The shortest text of the value rounded to `precision` significant digits; scientific ("1E-6") when it is very
/// small or has more integer digits than that.
QString FloatToStrGeneral(double value, int precision, const TFormatSettings& settings = FormatSettings());
/// The general form with 15 digits.
QString FloatToStr(double value, const TFormatSettings& settings = FormatSettings());
/// Exactly `decimals` decimals, a half rounded away from zero.
QString FloatToStrFixed(double value, int decimals, bool thousands = false,
                        const TFormatSettings& settings = FormatSettings());

// Reading numbers. The Try forms leave `value` alone on failure; the plain forms throw EConvertError.

/// Blanks around the number and an exponent are allowed, thousands separators are not.
bool TryStrToFloat(QStringView text, double& value, const TFormatSettings& settings = FormatSettings());
double StrToFloat(QStringView text, const TFormatSettings& settings = FormatSettings());
double StrToFloatDef(QStringView text, double fallback, const TFormatSettings& settings = FormatSettings());

/// Leading blanks, a sign, then decimal digits, or hexadecimal ones after "$" or "0x".
bool TryStrToInt64(QStringView text, std::int64_t& value);
std::int64_t StrToInt64(QStringView text);
std::int64_t StrToInt64Def(QStringView text, std::int64_t fallback);
bool TryStrToInt(QStringView text, int& value);
int StrToInt(QStringView text);
int StrToIntDef(QStringView text, int fallback);

/// "True" or "False" in any case, or a number, which is true unless it is zero.
bool TryStrToBool(QStringView text, bool& value);
bool StrToBoolDef(QStringView text, bool fallback);

}  // namespace salvent
