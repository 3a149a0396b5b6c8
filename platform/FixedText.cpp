#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/Exceptions.h"
#include "platform/Fixed.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {
namespace {

constexpr qsizetype MaxNumberLength = 391;

/// Removes a leading sign from the text and returns it.
QStringView TakeSign(QStringView& text) {
  const QStringView sign = text.first(text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0);
  text = text.sliced(sign.size());
  return sign;
}

/// Rounds a half away from zero; a value that has no more decimals stays as it is.
TFixed WithAtMostDecimals(TFixed value, int decimals) {
  const int excess = value.Scale - decimals;
  if (decimals < 0 || excess <= 0) return value;
  if (excess > MaxFixedScale) return WithAtMostDecimals({value.Value / 10, value.Scale - 1}, decimals);
  return FixedRoundTo(value, decimals, rmHalfUp);
}

}  // namespace

TFixed TFixed::Parse(QStringView text, const TFormatSettings& settings) {
  return StrToFixed(text, settings);
}

QString TFixed::ToString() const {
  return FixedToStr(*this);
}

bool TryStrToFixed(QStringView text, TFixed& value, const TFormatSettings& settings) {
  if (text.isEmpty()) return false;
  const int sign = TakeSign(text).startsWith(u'-') ? -1 : 1;

  std::int64_t digits = 0;
  std::int16_t scale = 0;
  bool inDecimals = false;
  for (const QChar character : text) {
    if (IsAsciiDigit(character)) {
      if (__builtin_mul_overflow(digits, 10, &digits)) return false;
      if (__builtin_add_overflow(digits, sign * character.digitValue(), &digits)) return false;
      if (inDecimals && __builtin_add_overflow(scale, 1, &scale)) return false;
    } else if (inDecimals) {
      return false;
    } else if (character == settings.DecimalSeparator) {
      inDecimals = true;
    } else if (!settings.IsThousandSeparator(character)) {
      return false;
    }
  }
  value = {digits, scale};
  return true;
}

TFixed StrToFixed(QStringView text, const TFormatSettings& settings) {
  TFixed value;
  if (!TryStrToFixed(text, value, settings)) throw EConvertError(Format("'%s' is not a valid fixed value", text));
  return value;
}

TFixed StrToFixedDef(QStringView text, TFixed fallback, const TFormatSettings& settings) {
  TryStrToFixed(text, fallback, settings);
  return fallback;
}

QString FixedToStr(TFixed value, const TFormatSettings& settings, bool thousands, int decimals) {
  const TFixed shown = WithAtMostDecimals(value, decimals);
  // The sign is that of the value itself, even when it rounds to zero.
  char narrow[24] = "-";
  const bool lostSign = value.Value < 0 && shown.Value == 0;
  char* end = std::to_chars(narrow + (lostSign ? 1 : 0), std::end(narrow), shown.Value).ptr;
  char16_t wide[std::size(narrow)];
  return FormatAsNumber(QStringView(wide, std::copy(narrow, end, wide)), shown.Scale, decimals, thousands, settings);
}

QString FormatAsNumber(QStringView digits, int scale, int decimals, bool thousands, const TFormatSettings& settings) {
  const QStringView sign = TakeSign(digits);
  if (digits.isEmpty() || !std::ranges::all_of(digits, IsAsciiDigit)) return {};
  while (digits.startsWith(u'0')) digits = digits.sliced(1);

  const qsizetype point = digits.size() - scale;
  const qsizetype whole = digits.isEmpty() ? 0 : std::max<qsizetype>(point, 0);
  const qsizetype fraction = decimals >= 0 ? decimals : std::max(scale, 0);
  const bool grouped = thousands && !settings.ThousandSeparator.isNull() && whole > 0;
  const qsizetype length =
      sign.size() + std::max<qsizetype>(whole, 1) + (grouped ? (whole - 1) / 3 : 0) + (fraction > 0 ? fraction + 1 : 0);
  if (length > MaxNumberLength) return {};

  QString result(length, Qt::Uninitialized);
  QChar* out = std::ranges::copy(sign, result.data()).out;
  const auto digitAt = [&](qsizetype i) { return i >= 0 && i < digits.size() ? digits[i] : QChar(u'0'); };
  if (whole == 0) *out++ = u'0';
  for (qsizetype i = 0; i < whole; ++i) {
    if (grouped && i > 0 && (whole - i) % 3 == 0) *out++ = settings.ThousandSeparator;
    *out++ = digitAt(i);
  }
  if (fraction > 0) *out++ = settings.DecimalSeparator;
  for (qsizetype i = 0; i < fraction; ++i) *out++ = digitAt(point + i);
  return result;
}

}  // namespace salvent
