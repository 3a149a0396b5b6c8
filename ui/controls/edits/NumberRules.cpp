#include "ui/controls/edits/NumberRules.h"

#include <algorithm>

#include "platform/FormatSettings.h"

namespace salvent {
namespace {

__extension__ using TWide = __int128;

/// A number's text in its parts.
struct TNumberText {
  QChar Sign;
  QString Whole;
  bool HasSeparator = false;
  QString Fraction;
};

bool AllDigits(const QString& text) {
  return std::ranges::all_of(text, [](QChar character) { return character >= u'0' && character <= u'9'; });
}

std::optional<TNumberText> SplitNumber(QString text) {
  TNumberText parts;
  if (text.startsWith(u'+') || text.startsWith(u'-')) {
    parts.Sign = text.front();
    text.remove(0, 1);
  }
  const qsizetype separator = text.indexOf(FormatSettings().DecimalSeparator);
  parts.HasSeparator = separator >= 0;
  parts.Whole = text.left(separator);
  if (parts.HasSeparator) parts.Fraction = text.mid(separator + 1);
  return AllDigits(parts.Whole) && AllDigits(parts.Fraction) ? std::optional(parts) : std::nullopt;
}

QString FormatValue(TNumberEditValue value) {
  QString digits = QString::number(value.Value).remove(u'-').rightJustified(value.Decimals + 1, u'0');
  if (value.Decimals > 0) digits.insert(digits.size() - value.Decimals, FormatSettings().DecimalSeparator);
  return value.Value < 0 ? u'-' + digits : digits;
}

/// With as many decimals as leave at most `digits` digits and signs.
QString FormatFloating(TNumberEditValue value, int digits) {
  for (int decimals = std::max(value.Decimals, 0);; --decimals) {
    QString text = FormatValue(ValueToValue(value, decimals, true));
    if (decimals == 0 || text.size() - 1 <= digits) return text;
  }
}

TWide Mantissa(TNumberEditValue value, int decimals) {
  TWide mantissa = value.Value;
  for (int i = value.Decimals; i < decimals; ++i) mantissa *= 10;
  return mantissa;
}

/// Rounds away the decimals that 18 digits can't hold; a whole number beyond them becomes the least of 19 digits.
TNumberEditValue Narrow(TWide mantissa, int decimals) {
  constexpr TWide bound = 1'000'000'000'000'000'000;
  const int sign = mantissa < 0 ? -1 : 1;
  TWide magnitude = mantissa * sign;
  for (; magnitude >= bound && decimals > 0; --decimals)
    magnitude = (magnitude + (magnitude < 10 * bound ? 5 : 0)) / 10;
  return {static_cast<std::int64_t>(std::min(magnitude, bound)) * sign, decimals};
}

TWide FloorDiv(TWide dividend, TWide divisor) {
  return dividend / divisor - (dividend % divisor < 0 ? 1 : 0);
}

}  // namespace

std::optional<TNumberEditValue> TextToValue(const QString& text) {
  const auto parts = SplitNumber(text);
  if (!parts) return std::nullopt;
  bool valid = false;
  const qint64 mantissa = ((parts->Sign == u'-' ? "-" : "") + parts->Whole + parts->Fraction).toLongLong(&valid);
  return valid ? std::optional(TNumberEditValue{mantissa, static_cast<int>(parts->Fraction.size())}) : std::nullopt;
}

bool TNumberRules::ValidText(const QString& text) const {
  const auto parts = SplitNumber(text);
  if (!parts) return false;
  if (parts->Sign == u'+' && !Options.Has(neoSignRequired)) return false;
  if (parts->Sign == u'-' && !Options.Has(neoNegativeAllowed)) return false;
  if (const auto value = TextToValue(text); value && BelowLeast(*value)) return false;

  // A required sign, and the zero before a leading separator, take their places even when they aren't typed.
  const qsizetype taken = parts->Whole.size() + (!parts->Sign.isNull() || Options.Has(neoSignRequired) ? 1 : 0);
  if (!parts->Whole.isEmpty() && taken > MaxLength - Precision) return false;
  if (!parts->HasSeparator) return true;
  if (Format != nefFloat) return Precision > 0 && parts->Fraction.size() <= Precision;
  const qsizetype impliedZero = parts->Whole.isEmpty() && parts->Sign.isNull() ? 1 : 0;
  return taken < MaxLength && taken + impliedZero + parts->Fraction.size() <= MaxLength;
}

bool TNumberRules::TooManyDecimals(const QString& text) const {
  const auto parts = SplitNumber(text);
  if (Format == nefFloat || !parts || parts->Fraction.size() <= Precision) return false;
  QString fewer = parts->Sign.isNull() ? parts->Whole : parts->Sign + parts->Whole;
  if (Precision > 0) fewer += FormatSettings().DecimalSeparator + parts->Fraction.left(Precision);
  return ValidText(fewer);
}

bool TNumberRules::NeedlessPlus(const QString& text) const {
  return text.startsWith(u'+') && !Options.Has(neoSignRequired) && ValidText(text.mid(1));
}

bool TNumberRules::NumberText(const QString& text) const {
  const auto parts = SplitNumber(text);
  return parts && (!parts->Sign.isNull() || !parts->Whole.isEmpty() || !parts->Fraction.isEmpty());
}

std::pair<QString, QString> TNumberRules::Limits() const {
  const QChar separator = FormatSettings().DecimalSeparator;
  const auto nines = [&](int places) {
    const int decimals = Format == nefFloat ? 0 : Precision;
    const QString whole(std::max(places - decimals, 1), u'9');
    return decimals > 0 ? whole + separator + QString(decimals, u'9') : whole;
  };
  const QString highest = nines(MaxLength - (Options.Has(neoSignRequired) ? 1 : 0));
  if (Least) return {ValueToText(*Least), highest};
  return {Options.Has(neoNegativeAllowed) ? u'-' + nines(MaxLength - 1) : QString("0"), highest};
}

QString TNumberRules::ValueToText(TNumberEditValue value) const {
  const bool signRequired = Options.Has(neoSignRequired);
  const QString text = Format == nefFloat
                           ? FormatFloating(value, MaxLength - (signRequired && value.Value >= 0 ? 1 : 0))
                           : FormatValue(ValueToValue(value, Precision, true));
  return signRequired && !text.startsWith(u'-') ? u'+' + text : text;
}

bool TNumberRules::BelowLeast(TNumberEditValue value) const {
  return Least && CompareValue(value, *Least) < 0;
}

TNumberEditValue TNumberRules::ValidateValue(TNumberEditValue value) const {
  const bool negative = value.Value < 0;
  if (negative && !Options.Has(neoNegativeAllowed)) return {};
  const int digits = MaxLength - (negative || Options.Has(neoSignRequired) ? 1 : 0);
  const auto nines = static_cast<std::int64_t>(Mantissa({1, 0}, digits) - 1);
  const TNumberEditValue limit{negative ? -nines : nines, Precision};
  return CompareValue(value, limit) == (negative ? -1 : 1) ? limit : value;
}

TNumberEditValue TNumberRules::Spin(TNumberEditValue value, int steps) const {
  const auto increment = DoubleToValue(Increment, MostDecimals, true);
  const auto base = DoubleToValue(IncrementBase, MostDecimals, true);
  if (!increment || !base || increment->Value <= 0) return value;

  value = ValueToValue(value, MostDigits, false);
  const int decimals = std::max({value.Decimals, increment->Decimals, base->Decimals});
  const TWide step = Mantissa(*increment, decimals);
  TWide start = Mantissa(value, decimals);
  if (Options.Has(neoMultipleOfIncrement)) {
    const TWide origin = Mantissa(*base, decimals);
    start = origin + step * (steps > 0 ? FloorDiv(start - origin, step) : -FloorDiv(origin - start, step));
  }
  // More steps than these would only go further beyond every limit.
  const TWide mostSteps = 3 * Mantissa({1, 0}, MostDigits + 1 + decimals) / step;
  const TNumberEditValue next =
      ValidateValue(Narrow(start + step * std::clamp<TWide>(steps, -mostSteps, mostSteps), decimals));
  // A spin goes no lower than the least number, where the value that it starts from may lie.
  return BelowLeast(next) ? *Least : next;
}

QString TNumberRules::DisplayText(const QString& text, bool thousands) const {
  if (!TextToValue(text)) return {};
  auto [sign, whole, hasSeparator, fraction] = *SplitNumber(text);
  while (fraction.size() > Precision && fraction.endsWith(u'0')) fraction.chop(1);
  fraction = fraction.leftJustified(Precision, u'0');

  const TFormatSettings& settings = FormatSettings();
  if (thousands && !settings.ThousandSeparator.isNull()) {
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, settings.ThousandSeparator);
  }
  if (whole.isEmpty()) whole = "0";
  if (sign == u'-' || (sign == u'+' && Options.Has(neoSignRequired))) whole.prepend(sign);
  return fraction.isEmpty() ? whole : whole + settings.DecimalSeparator + fraction;
}

}  // namespace salvent
