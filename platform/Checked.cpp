#include "platform/Checked.h"

#include <algorithm>
#include <cmath>

#include "platform/Exceptions.h"

namespace salvent {
namespace {

std::int64_t WholeToInt64(long double whole) {
  constexpr long double Bound = 0x1p63L;
  if (!(whole >= -Bound && whole < Bound)) throw EInvalidOp("Invalid floating point operation");
  return static_cast<std::int64_t>(whole);
}

}  // namespace

void ThrowIntOverflow() {
  throw EIntOverflow("Integer overflow");
}

void ThrowDivByZero() {
  throw EDivByZero("Division by zero");
}

void ThrowRangeError() {
  throw ERangeError("Range check error");
}

double CheckedDivide(double a, double b) {
  if (b == 0) throw EZeroDivide("Floating point division by zero");
  return a / b;
}

std::int64_t Round(long double value) {
  return WholeToInt64(std::rint(value));
}

std::int64_t Trunc(long double value) {
  return WholeToInt64(std::trunc(value));
}

bool SameValue(double a, double b, double epsilon) {
  constexpr double Resolution = 1e-12;
  if (epsilon == 0) epsilon = std::max(std::min(std::abs(a), std::abs(b)) * Resolution, Resolution);
  return std::abs(a - b) <= epsilon;
}

}  // namespace salvent
