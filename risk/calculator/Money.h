#pragma once

#include <cstdint>

#include <QString>

namespace salvent {

/// Stands for an unlimited amount.
inline constexpr double MAX_MONEY_VALUE = 1e19;
/// Stands for the absence of a limit on a quantity.
inline constexpr std::int64_t MAX_QTY = 9'999'999'999'999'999;
/// The largest order value that a search tries.
inline constexpr double MAX_VALUE = 99'999'999'999'999.98;

/// "Half" modes round to the nearest and name where a tie goes. Pos and Neg are toward the infinities, Down is toward
/// zero and Up away from it.
enum class tDecimalRoundingCtrl {
  drNone,
  drHalfEven,
  drHalfPos,
  drHalfNeg,
  drHalfDown,
  drHalfUp,
  drRndNeg,
  drRndPos,
  drRndDown,
  drRndUp
};
using enum tDecimalRoundingCtrl;

/// Rounds the decimal that the double stands for, so 1.005 is a tie. What doesn't fit 64 bits comes back unchanged.
double DecimalRoundMoney(double value, int decimals, tDecimalRoundingCtrl mode);

/// The rounding of the single limit: a tie, or a value within 1e-12 below one, goes toward plus infinity.
double RP_FROUND(double value, int decimals);

/// The value itself. An infinity or a NaN, which is what an overflow leaves behind, throws EInvalidOp.
double CheckedFinite(double value);

// These three throw an EMathError on an overflow or a zero divisor.

/// A tie goes away from zero; with negative decimals nothing is rounded.
double MultiplyMoneyByPrice(double money, double price, int decimals);
double DivideMoneyByPrice(double money, double price, int decimals, tDecimalRoundingCtrl mode);
std::int64_t MoneyToCents(double money, tDecimalRoundingCtrl mode);

QString MoneyToDisplayStr(double value, bool thousands, int digits);

}  // namespace salvent
