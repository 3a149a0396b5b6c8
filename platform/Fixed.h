#pragma once

#include <array>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

#include <QString>
#include <QStringView>

#include "platform/FormatSettings.h"

namespace salvent {

inline constexpr std::int64_t MAX_INT64 = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t MIN_INT64 = std::numeric_limits<std::int64_t>::min();
inline constexpr int MaxFixedScale = 18;
/// As the minimum scale of FixedCompact: strip every trailing zero.
inline constexpr int NoMinimumScale = -32768;

/// The powers of ten.
inline constexpr auto Factors = [] {
  std::array<std::int64_t, MaxFixedScale + 1> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

/// The largest magnitudes that can be multiplied by the matching power of ten.
inline constexpr auto Limits = [] {
  auto limits = Factors;
  for (auto& limit : limits) limit = MAX_INT64 / limit;
  return limits;
}();

enum class TFixedRoundingMode : std::uint8_t {
  rmNone,
  rmCeiling,
  rmDown,
  rmFloor,
  rmUp,
  rmHalfDown,
  rmHalfEven,
  rmHalfUp
};
using enum TFixedRoundingMode;

/// An amount with four decimals, counted in units of 1/10000.
struct Currency {
  static constexpr int Scale = 4;
  static constexpr std::int64_t UnitsPerOne = 10000;

  /// Rounds to four decimals, a half to even.
  static Currency FromDouble(double value);
  constexpr double ToDouble() const { return static_cast<double>(Units) / UnitsPerOne; }
  constexpr auto operator<=>(const Currency&) const = default;

  std::int64_t Units = 0;
};

#pragma pack(push, 1)
/// The exact decimal of prices, quantities and amounts: Value x 10^-Scale. It is never normalised, so 1.50 equals 1.5
/// but keeps its two decimals. Packed, as records store it: copy a field instead of binding a reference to it.
struct TFixed {
  constexpr TFixed() = default;
  constexpr TFixed(std::int64_t value, int scale) : Value(value), Scale(static_cast<std::int16_t>(scale)) {}
  template <std::integral Integer>
  constexpr TFixed(Integer value) : Value(static_cast<std::int64_t>(value)) {}
  constexpr TFixed(Currency value) : Value(value.Units), Scale(Currency::Scale) {}
  /// A floating-point number goes through ToFixed, since it has to be rounded.
  TFixed(std::floating_point auto value, int scale) = delete;

  static constexpr TFixed Zero() { return {}; }
  static TFixed Parse(QStringView text, const TFormatSettings& settings = FormatSettings());
  QString ToString() const;

  std::int64_t Value = 0;
  std::int16_t Scale = 0;
};
#pragma pack(pop)

/// 10^scale; like every use of a scale as an exponent, throws EIntOverflow outside 0..18.
std::int64_t Factor(int scale);
std::int64_t Limit(int scale);
/// value / 10^scale, truncated; a negative scale multiplies.
std::int64_t ScaleInt(std::int64_t value, int scale);

constexpr TFixed ToFixed(std::integral auto value, int scale = 0) {
  return {static_cast<std::int64_t>(value), scale};
}
constexpr TFixed ToFixed(Currency value) {
  return value;
}
/// Keeps 15 significant digits and no trailing zeros: 1500.0 gives (15, -2).
TFixed ToFixed(double value);
/// Rounds to `scale` decimals, a half to even.
TFixed ToFixed(double value, int scale);

std::int64_t FixedToInt64(TFixed value);  ///< Truncates.
Currency FixedToCurrency(TFixed value);   ///< Truncates after four decimals.
double FixedToDouble(TFixed value);
std::int64_t FixedRound(TFixed value);  ///< A half to even, within the precision of a double.
std::int64_t FixedTrunc(TFixed value);

constexpr bool FixedIsZero(TFixed value) {
  return value.Value == 0;
}

namespace detail {
int CompareAcrossScales(TFixed a, TFixed b);
}

/// -1, 0 or 1 by numeric value.
inline int FixedCompareValue(TFixed a, TFixed b) {
  return a.Scale == b.Scale ? (a.Value > b.Value) - (a.Value < b.Value) : detail::CompareAcrossScales(a, b);
}

TFixed FixedNegative(TFixed value);
TFixed FixedAbs(TFixed value);
/// Drops trailing zeros while the scale is above the minimum.
TFixed FixedCompact(TFixed value, int minimumScale = 0);
/// Equal scales are kept; otherwise the longer operand first loses its trailing zeros.
TFixed FixedAdd(TFixed a, TFixed b);
TFixed FixedSubtract(TFixed a, TFixed b);

std::int64_t DivideAndRound(std::int64_t a, std::int64_t b, TFixedRoundingMode mode);
/// value / 10^digits, rounded; negative digits multiply.
std::int64_t RoundToInt(std::int64_t value, int digits, TFixedRoundingMode mode);
TFixed FixedRoundTo(TFixed value, int scale, TFixedRoundingMode mode);

/// The exact product.
TFixed FixedMultiply(TFixed a, TFixed b);
/// The product rounded to `scale` decimals. One with fewer decimals is padded only when `force` is set.
TFixed FixedMultiply(TFixed a, TFixed b, int scale, TFixedRoundingMode mode, bool force = false);
/// The quotient with exactly `scale` decimals.
TFixed FixedDivide(TFixed a, TFixed b, int scale, TFixedRoundingMode mode);
/// The integer quotient, truncated.
std::int64_t FixedDiv(TFixed a, TFixed b);
/// Exact for a power of ten, otherwise to 15 significant digits.
TFixed FixedDivByInt(TFixed value, std::int64_t divisor);

// clang-format off
inline bool operator==(TFixed a, TFixed b) { return FixedCompareValue(a, b) == 0; }
inline std::weak_ordering operator<=>(TFixed a, TFixed b) { return FixedCompareValue(a, b) <=> 0; }
inline TFixed operator-(TFixed value) { return FixedNegative(value); }
inline TFixed operator+(TFixed a, TFixed b) { return FixedAdd(a, b); }
inline TFixed operator-(TFixed a, TFixed b) { return FixedSubtract(a, b); }
inline TFixed operator*(TFixed a, TFixed b) { return FixedMultiply(a, b); }
inline TFixed& operator+=(TFixed& a, TFixed b) { return a = a + b; }
inline TFixed& operator-=(TFixed& a, TFixed b) { return a = a - b; }
inline TFixed& operator*=(TFixed& a, TFixed b) { return a = a * b; }
// clang-format on

/// Reads a sign, digits, one decimal separator and thousands separators before it. Nothing else, not even blanks.
bool TryStrToFixed(QStringView text, TFixed& value, const TFormatSettings& settings = FormatSettings());
TFixed StrToFixed(QStringView text, const TFormatSettings& settings = FormatSettings());
TFixed StrToFixedDef(QStringView text, TFixed fallback, const TFormatSettings& settings = FormatSettings());

/// With `decimals` of -1 the value's own decimals show; fewer round a half away from zero.
QString FixedToStr(TFixed value, const TFormatSettings& settings = FormatSettings(), bool thousands = false,
                   int decimals = -1);
/// Lays out signed digits of which the last `scale` are decimals, cutting those beyond `decimals`.
/// The result is empty for anything but digits, or when it would exceed 391 characters.
QString FormatAsNumber(QStringView digits, int scale, int decimals, bool thousands,
                       const TFormatSettings& settings = FormatSettings());

}  // namespace salvent
