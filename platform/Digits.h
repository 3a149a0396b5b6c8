#pragma once

#include <string>

#include <QString>

#include "platform/Fixed.h"

namespace salvent {

/// A finite number as decimal digits, 0.Digits x 10^Exponent: the common step of all number formatting.
struct TDigits {
  /// Rounds to `precision` significant digits.
  static TDigits FromDouble(double value, int precision);
  /// The fewest digits that read back as the same double.
  static TDigits Shortest(double value);
  static TDigits FromFixed(TFixed value);

  bool IsZero() const { return Digits.empty(); }
  int Count() const { return static_cast<int>(Digits.size()); }
  /// The digit at a position counted from the first significant one; "0" on either side of the digits.
  QChar At(int position) const;
  /// Keeps `count` significant digits, a half rounding away from zero.
  void RoundTo(int count);
  void RoundToDecimals(int decimals) { RoundTo(Exponent + decimals); }

  /// Without leading or trailing zeros, so empty for zero.
  std::string Digits;
  int Exponent = 0;
  bool Negative = false;

private:
  void Normalize();
};

}  // namespace salvent
