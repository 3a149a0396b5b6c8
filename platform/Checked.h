#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

// Arithmetic that throws where the language would overflow, trap or narrow in silence.
// The first operand gives the type of the operation.
namespace salvent {

[[noreturn]] void ThrowIntOverflow();  ///< EIntOverflow "Integer overflow"
[[noreturn]] void ThrowDivByZero();    ///< EDivByZero "Division by zero"
[[noreturn]] void ThrowRangeError();   ///< ERangeError "Range check error"

template <std::integral T>
constexpr T CheckedAdd(T a, std::integral auto b) {
  T result{};
  if (__builtin_add_overflow(a, b, &result)) ThrowIntOverflow();
  return result;
}

template <std::integral T>
constexpr T CheckedSub(T a, std::integral auto b) {
  T result{};
  if (__builtin_sub_overflow(a, b, &result)) ThrowIntOverflow();
  return result;
}

template <std::integral T>
constexpr T CheckedMul(T a, std::integral auto b) {
  T result{};
  if (__builtin_mul_overflow(a, b, &result)) ThrowIntOverflow();
  return result;
}

template <std::signed_integral T>
constexpr T CheckedNeg(T a) {
  return CheckedSub(T{0}, a);
}

/// The quotient, truncated toward zero.
template <std::signed_integral T>
constexpr T CheckedDiv(T a, std::type_identity_t<T> b) {
  if (b == 0) ThrowDivByZero();
  return b == -1 ? CheckedNeg(a) : static_cast<T>(a / b);
}

/// The remainder, with the sign of the dividend.
template <std::signed_integral T>
constexpr T CheckedMod(T a, std::type_identity_t<T> b) {
  if (b == 0) ThrowDivByZero();
  return b == -1 ? T{0} : static_cast<T>(a % b);
}

template <std::integral To, std::integral From>
constexpr To CheckedCast(From value) {
  if (!std::in_range<To>(value)) ThrowRangeError();
  return static_cast<To>(value);
}

/// Floating-point division; a zero divisor throws EZeroDivide.
double CheckedDivide(double a, double b);

/// The nearest integer, a half to the even one. Beyond 64 bits, or for a NaN, throws EInvalidOp.
std::int64_t Round(long double value);
/// The integer part; fails as Round does.
std::int64_t Trunc(long double value);

template <class T>
  requires std::is_arithmetic_v<T>
constexpr int Sign(T value) {
  return (value > T{}) - (value < T{});
}

/// -1, 0 or 1 for less, equal, greater.
template <class T>
constexpr int CompareValue(const T& a, const T& b) {
  return (b < a) - (a < b);
}

/// Whether two values differ by at most `epsilon`; 0 stands for a tolerance of about twelve significant digits.
bool SameValue(double a, double b, double epsilon = 0);
inline bool IsZero(double value, double epsilon = 0) {
  return SameValue(value, 0, epsilon);
}

}  // namespace salvent
