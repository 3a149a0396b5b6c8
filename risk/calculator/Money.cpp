#include "risk/calculator/Money.h"

#include <algorithm>
#include <cmath>

#include "platform/Checked.h"
#include "platform/Exceptions.h"
#include "platform/Fixed.h"
#include "platform/Format.h"

namespace salvent {
namespace {

/// About two units in the last place of a double.
constexpr long double RelativeTolerance = 5.481726184209375e-16L;

/// The widest tolerance, in units of the last decimal kept. Past some 4.5e14 units (the cents of 4.5e12) two units in
/// the last place of the double reach half a unit: 9999999999999.99 would round up to 10000000000000.00.
constexpr long double MostTolerance = 0.25L;

/// A value within the tolerance of a tie or of an integer counts as that tie or integer.
long double RoundToInteger(long double value, tDecimalRoundingCtrl mode) {
  const long double tolerance = std::min(std::abs(value) * RelativeTolerance, MostTolerance);
  const long double outward = std::copysign(tolerance, value);
  switch (mode) {
    case drNone: return value;
    case drHalfEven: return std::rint(std::fmod(std::floor(value), 2) == 0 ? value - tolerance : value + tolerance);
    case drHalfPos: return std::rint(value + tolerance);
    case drHalfNeg: return std::rint(value - tolerance);
    case drHalfDown: return std::rint(value - outward);
    case drHalfUp: return std::rint(value + outward);
    case drRndNeg: return std::floor(value + tolerance);
    case drRndPos: return std::ceil(value - tolerance);
    case drRndDown: return std::trunc(value + outward);
    case drRndUp: return std::copysign(std::ceil(std::abs(value) - tolerance), value);
  }
  return value;
}

/// False for a NaN too.
bool FitsInt64(long double value) {
  return std::abs(value) <= MAX_INT64;
}

}  // namespace

double DecimalRoundMoney(double value, int decimals, tDecimalRoundingCtrl mode) {
  if (mode == drNone || decimals < -MaxFixedScale || decimals > MaxFixedScale) return value;
  const auto factor = static_cast<long double>(Factor(std::abs(decimals)));
  const long double rounded = RoundToInteger(decimals < 0 ? value / factor : value * factor, mode);
  if (!FitsInt64(rounded)) return value;
  const auto units = static_cast<std::int64_t>(rounded);  // An integer has no negative zero.
  return static_cast<double>(decimals < 0 ? units * factor : units / factor);
}

double RP_FROUND(double value, int decimals) {
  if (decimals < 0 || decimals > MaxFixedScale) return value;
  const auto factor = static_cast<double>(Factor(decimals));
  const auto shifted = static_cast<double>((value + 1e-12L) * factor + 0.5L);
  return FitsInt64(shifted) ? std::floor(shifted) / factor : value;
}

double CheckedFinite(double value) {
  if (!std::isfinite(value)) throw EInvalidOp("Invalid floating point operation");
  return value;
}

double MultiplyMoneyByPrice(double money, double price, int decimals) {
  return DecimalRoundMoney(CheckedFinite(money * price), decimals, decimals < 0 ? drNone : drHalfUp);
}

double DivideMoneyByPrice(double money, double price, int decimals, tDecimalRoundingCtrl mode) {
  return DecimalRoundMoney(CheckedFinite(CheckedDivide(money, price)), decimals, mode);
}

std::int64_t MoneyToCents(double money, tDecimalRoundingCtrl mode) {
  return Round(DecimalRoundMoney(money * 100, 0, mode));
}

QString MoneyToDisplayStr(double value, bool thousands, int digits) {
  return FloatToStrFixed(value, digits, thousands);
}

}  // namespace salvent
