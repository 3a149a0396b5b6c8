#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Digits.h"
#include "platform/Format.h"

namespace salvent {
namespace {

/// The digits of a double that survive a round trip through text; the rest is binary noise.
constexpr int DoublePrecision = 15;

QString NonFiniteToStr(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

QString Plain(const TDigits& number, int decimals, bool thousands, const TFormatSettings& settings) {
  const QString digits = (number.Negative ? "-0" : "0") + QString::fromStdString(number.Digits);
  return FormatAsNumber(digits, number.Count() - number.Exponent, decimals, thousands, settings);
}

QString General(TDigits number, int precision, const TFormatSettings& settings) {
  constexpr int SmallestPlainExponent = -4;
  if (number.Exponent <= precision && number.Exponent >= SmallestPlainExponent)
    return Plain(number, -1, false, settings);
  const int exponent = std::exchange(number.Exponent, 1) - 1;
  return Plain(number, -1, false, settings) + u'E' + QString::number(exponent);
}

/// One section of a number mask.
class TMaskSection {
public:
  /// Consumes the mask up to and including the next ";".
  explicit TMaskSection(QStringView& mask) {
    while (!mask.isEmpty() && mask.front() != u';') mask = mask.sliced(ReadPiece(mask));
    mask = mask.mid(1);
  }

  bool IsEmpty() const { return fPieces.empty(); }

  TDigits Rounded(TDigits number) const {
    number.RoundTo((fScientific ? fWholePlaces : number.Exponent) + fDecimalPlaces);
    return number;
  }

  QString Apply(const TDigits& number, const TFormatSettings& settings) const {
    // Digits are addressed by their place: 0 is the units, -1 the first decimal.
    const int point = fScientific && !number.IsZero() ? fWholePlaces : number.Exponent;
    const int highest = std::max(point, fWholeZeros) - 1;
    const int lowest = -std::max(std::min(number.Count() - point, fDecimalPlaces), fDecimalZeros);

    QString result;
    int next = highest;
    const auto writeDownTo = [&](int place) {
      for (; next >= std::max(place, lowest); --next) {
        if (next == -1) result += settings.DecimalSeparator;
        result += number.At(point - 1 - next);
        const bool endsGroup = fGrouped && next > 0 && next % 3 == 0;
        if (endsGroup && !settings.ThousandSeparator.isNull()) result += settings.ThousandSeparator;
      }
    };

    int place = fWholePlaces;
    for (const TPiece& piece : fPieces) {
      switch (piece.Kind) {
        case Literal: result += piece.Text; break;
        case Digit: writeDownTo(--place); break;
        case Exponent: result += ExponentText(piece.Text, number.Exponent - point); break;
      }
    }
    return result;
  }

private:
  enum TKind { Literal, Digit, Exponent };
  struct TPiece {
    TKind Kind;
    QString Text;
  };

  /// Returns the length of the piece.
  qsizetype ReadPiece(QStringView mask) {
    const QChar first = mask.front();
    if (first == u'\'' || first == u'"') {
      const qsizetype close = mask.indexOf(first, 1);
      const qsizetype end = close < 0 ? mask.size() : close;
      fPieces.push_back({Literal, mask.sliced(1, end - 1).toString()});
      return std::min(end + 1, mask.size());
    }
    if (first.toUpper() == u'E' && (mask.sliced(1).startsWith(u'+') || mask.sliced(1).startsWith(u'-'))) {
      const qsizetype end =
          std::find_if(mask.begin() + 2, mask.end(), [](QChar c) { return c != u'0'; }) - mask.begin();
      fPieces.push_back({Exponent, mask.first(end).toString()});
      fScientific = true;
      return end;
    }
    if (first == u'0' || first == u'#') {
      AddPlace(first == u'0');
    } else if (first == u'.') {
      fAfterPoint = true;
    } else if (first == u',') {
      fGrouped = true;
    } else {
      fPieces.push_back({Literal, first});
    }
    return 1;
  }

  void AddPlace(bool required) {
    fPieces.push_back({Digit, {}});
    if (fAfterPoint) {
      ++fDecimalPlaces;
      if (required) fDecimalZeros = fDecimalPlaces;
    } else {
      ++fWholePlaces;
      if (required || fWholeZeros > 0) ++fWholeZeros;
    }
  }

  /// The mask is the letter, a sign and a zero for each digit.
  static QString ExponentText(const QString& mask, int exponent) {
    QString text = mask.front();
    if (exponent < 0 || mask[1] == u'+') text += exponent < 0 ? u'-' : u'+';
    return text + QString::number(std::abs(exponent)).rightJustified(mask.size() - 2, u'0');
  }

  std::vector<TPiece> fPieces;
  int fWholePlaces = 0;
  int fDecimalPlaces = 0;
  // The places on either side of the point that show even when they are zero.
  int fWholeZeros = 0;
  int fDecimalZeros = 0;
  bool fAfterPoint = false;
  bool fGrouped = false;
  bool fScientific = false;
};

QString ApplyMask(QStringView mask, const TDigits& number, const TFormatSettings& settings) {
  const TMaskSection positive(mask);
  const TMaskSection negative(mask);
  const TMaskSection zero(mask);

  const bool ownNegative = number.Negative && !negative.IsEmpty();
  const TMaskSection& section = ownNegative ? negative : positive;
  const TDigits rounded = section.IsEmpty() ? number : section.Rounded(number);
  if (rounded.IsZero() && !zero.IsEmpty()) return zero.Apply(rounded, settings);
  if (section.IsEmpty()) return General(number, std::max(number.Count(), DoublePrecision), settings);
  if (rounded.IsZero()) return positive.Apply(rounded, settings);
  return (rounded.Negative && !ownNegative ? "-" : "") + section.Apply(rounded, settings);
}

}  // namespace

QString FormatFloat(const QString& mask, double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return NonFiniteToStr(value);
  return ApplyMask(mask, TDigits::FromDouble(value, DoublePrecision), settings);
}

QString FormatFixed(const QString& mask, TFixed value, const TFormatSettings& settings) {
  return ApplyMask(mask, TDigits::FromFixed(value), settings);
}

QString FloatToStrGeneral(double value, int precision, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return NonFiniteToStr(value);
  return General(TDigits::FromDouble(value, precision), precision, settings);
}

QString FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrGeneral(value, DoublePrecision, settings);
}

QString FloatToStrFixed(double value, int decimals, bool thousands, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return NonFiniteToStr(value);
  decimals = std::clamp(decimals, 0, MaxFixedScale);
  TDigits number = TDigits::FromDouble(value, DoublePrecision);
  // Fifteen digits would cut into the decimals of a large amount (12345678901234.56 would become ...234.60, and
  // 99999999999999.98 a digit longer): there the double's own shortest digits are rounded instead.
  if (number.Exponent + decimals > DoublePrecision) number = TDigits::Shortest(value);
  number.RoundToDecimals(decimals);
  return Plain(number, decimals, thousands, settings);
}

}  // namespace salvent
