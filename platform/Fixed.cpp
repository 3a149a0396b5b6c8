#include "platform/Fixed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Checked.h"
#include "platform/Digits.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {
namespace {

__extension__ using TWide = __int128;

constexpr int DoublePrecision = 15;

TWide Magnitude(TWide value) {
  return value < 0 ? -value : value;
}

void CheckScale(int scale) {
  if (scale < 0 || scale > MaxFixedScale) throw EIntOverflow(Format("%d is not a valid fixed scale", scale));
}

std::int64_t Narrow(TWide value) {
  if (value < MIN_INT64 || value > MAX_INT64) ThrowIntOverflow();
  return static_cast<std::int64_t>(value);
}

/// Whether a truncated quotient, which left a remainder, moves away from zero.
bool RoundsAway(TFixedRoundingMode mode, bool positive, int remainderVersusHalf, bool odd) {
  switch (mode) {
    case rmCeiling: return positive;
    case rmFloor: return !positive;
    case rmDown: return false;
    case rmUp: return true;
    case rmHalfDown: return remainderVersusHalf > 0;
    case rmHalfEven: return remainderVersusHalf > 0 || (remainderVersusHalf == 0 && odd);
    case rmHalfUp: return remainderVersusHalf >= 0;
    case rmNone: break;
  }
  throw EMathError("Rounding is necessary");
}

std::int64_t RoundedQuotient(TWide a, TWide b, TFixedRoundingMode mode) {
  if (b == 0) ThrowDivByZero();
  TWide quotient = a / b;
  if (const TWide remainder = a % b; remainder != 0) {
    const bool positive = (a < 0) == (b < 0);
    const int versusHalf = CompareValue(2 * Magnitude(remainder), Magnitude(b));
    if (RoundsAway(mode, positive, versusHalf, quotient % 2 != 0)) quotient += positive ? 1 : -1;
  }
  return Narrow(quotient);
}

/// Drops the last digit of a multiplier or divisor that has nineteen.
TFixed Shortened(TFixed value) {
  return Magnitude(value.Value) > Limits[1] ? TFixed(value.Value / 10, value.Scale - 1) : value;
}

/// How many zeros, at most `wanted`, can be appended to the value within 64 bits.
int AppendableZeros(std::int64_t value, int wanted) {
  int zeros = std::clamp(wanted, 0, MaxFixedScale);
  while (zeros > 0 && Magnitude(value) > Limits[zeros]) --zeros;
  return zeros;
}

}  // namespace

Currency Currency::FromDouble(double value) {
  return {ToFixed(value, Scale).Value};
}

std::int64_t Factor(int scale) {
  CheckScale(scale);
  return Factors[scale];
}

std::int64_t Limit(int scale) {
  CheckScale(scale);
  return Limits[scale];
}

std::int64_t ScaleInt(std::int64_t value, int scale) {
  return scale >= 0 ? value / Factor(scale) : CheckedMul(value, Factor(-scale));
}

TFixed ToFixed(double value) {
  if (!std::isfinite(value)) throw EConvertError(Format("%g is not a valid double value", value));
  const TDigits number = TDigits::FromDouble(value, DoublePrecision);
  if (number.IsZero()) return {};
  const std::int64_t digits = std::stoll(number.Digits);
  return {number.Negative ? -digits : digits, number.Count() - number.Exponent};
}

TFixed ToFixed(double value, int scale) {
  return {Round(static_cast<long double>(value) * Factor(scale)), scale};
}

std::int64_t FixedToInt64(TFixed value) {
  return ScaleInt(value.Value, value.Scale);
}

Currency FixedToCurrency(TFixed value) {
  return {ScaleInt(value.Value, value.Scale - Currency::Scale)};
}

double FixedToDouble(TFixed value) {
  const long double digits = static_cast<double>(value.Value);
  return static_cast<double>(value.Scale >= 0 ? digits / Factor(value.Scale) : digits * Factor(-value.Scale));
}

std::int64_t FixedRound(TFixed value) {
  return value.Scale == 0 ? value.Value : Round(FixedToDouble(value));
}

std::int64_t FixedTrunc(TFixed value) {
  return FixedToInt64(value);
}

int detail::CompareAcrossScales(TFixed a, TFixed b) {
  if (a.Value == 0 || b.Value == 0) return Sign(a.Value) - Sign(b.Value);
  const int difference = a.Scale - b.Scale;
  // Past 18 digits the operand with fewer decimals is larger in magnitude than any 64-bit count of the other's units.
  if (difference < -MaxFixedScale) return Sign(a.Value);
  if (difference > MaxFixedScale) return -Sign(b.Value);
  const TWide factor = Factor(std::abs(difference));
  return difference < 0 ? CompareValue<TWide>(a.Value * factor, b.Value)
                        : CompareValue<TWide>(a.Value, b.Value * factor);
}

TFixed FixedNegative(TFixed value) {
  return {CheckedNeg(value.Value), value.Scale};
}

TFixed FixedAbs(TFixed value) {
  return value.Value < 0 ? FixedNegative(value) : value;
}

TFixed FixedCompact(TFixed value, int minimumScale) {
  if (value.Value == 0) return {0, minimumScale == NoMinimumScale ? 0 : minimumScale};
  while (value.Value % 10 == 0 && value.Scale > minimumScale) value = {value.Value / 10, value.Scale - 1};
  return value;
}

TFixed FixedAdd(TFixed a, TFixed b) {
  if (a.Scale == b.Scale) return {CheckedAdd(a.Value, b.Value), a.Scale};
  const TFixed shorter = a.Scale < b.Scale ? a : b;
  const TFixed longer = FixedCompact(a.Scale < b.Scale ? b : a, shorter.Scale);
  return {CheckedAdd(longer.Value, CheckedMul(shorter.Value, Factor(longer.Scale - shorter.Scale))), longer.Scale};
}

TFixed FixedSubtract(TFixed a, TFixed b) {
  return FixedAdd(a, FixedNegative(b));
}

std::int64_t DivideAndRound(std::int64_t a, std::int64_t b, TFixedRoundingMode mode) {
  return RoundedQuotient(a, b, mode);
}

std::int64_t RoundToInt(std::int64_t value, int digits, TFixedRoundingMode mode) {
  return digits > 0 ? DivideAndRound(value, Factor(digits), mode) : ScaleInt(value, digits);
}

TFixed FixedRoundTo(TFixed value, int scale, TFixedRoundingMode mode) {
  return {RoundToInt(value.Value, value.Scale - scale, mode), scale};
}

TFixed FixedMultiply(TFixed a, TFixed b) {
  return {CheckedMul(a.Value, b.Value), CheckedCast<std::int16_t>(a.Scale + b.Scale)};
}

TFixed FixedMultiply(TFixed a, TFixed b, int scale, TFixedRoundingMode mode, bool force) {
  if (FixedIsZero(a) || FixedIsZero(b)) return {0, scale};
  b = Shortened(b);

  // A product beyond 64 bits is first rounded by as many digits as `a` has too many.
  const TWide limit = MAX_INT64 / Magnitude(b.Value);
  int dropped = 0;
  for (TWide rest = Magnitude(a.Value); rest > limit && limit < MAX_INT64; rest /= 10) ++dropped;
  const TFixed product(RoundedQuotient(TWide{a.Value} * b.Value, Factor(dropped), mode), a.Scale + b.Scale - dropped);

  return product.Scale < scale && !force ? product : FixedRoundTo(product, scale, mode);
}

TFixed FixedDivide(TFixed a, TFixed b, int scale, TFixedRoundingMode mode) {
  if (FixedIsZero(b)) throw EZeroDivide("Divide by zero");
  if (a.Value == MIN_INT64 && b.Value == -1) throw EIntOverflow("Integer overflow (range)");
  if (FixedIsZero(a)) return {0, scale};
  b = Shortened(b);

  const int shift = scale + b.Scale - a.Scale;
  if (shift < 0) return {RoundedQuotient(a.Value, TWide{b.Value} * Factor(-shift), mode), scale};
  const int zeros = AppendableZeros(a.Value, shift);
  return {RoundedQuotient(TWide{a.Value} * Factors[zeros] * Factor(shift - zeros), b.Value, mode), scale};
}

std::int64_t FixedDiv(TFixed a, TFixed b) {
  return FixedDivide(a, b, 0, rmDown).Value;
}

TFixed FixedDivByInt(TFixed value, std::int64_t divisor) {
  if (divisor == 0) throw EZeroDivide("Divide by zero");
  if (const auto power = std::ranges::find(Factors, divisor); power != Factors.end()) {
    return {value.Value, value.Scale + static_cast<int>(power - Factors.begin())};
  }
  const TFixed quotient = ToFixed(static_cast<double>(static_cast<long double>(value.Value) / divisor));
  return {quotient.Value, quotient.Scale + value.Scale};
}

}  // namespace salvent
