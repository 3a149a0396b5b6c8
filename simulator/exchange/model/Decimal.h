#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace simulator {

/// An exact number with eight decimals. Products and quotients are cut toward zero.
class Decimal {
public:
  Decimal() = default;
  Decimal(std::integral auto whole) : units_(static_cast<__int128>(whole) * kOne) {}

  /// Digits with an optional sign and point; nothing for any other text.
  static std::optional<Decimal> Parse(std::string_view text);
  /// `digits` with that many implied decimals.
  static Decimal FromDigits(int64_t digits, int decimals);

  /// a + b and a × b, or none where they would pass the largest number that `Parse` reads.
  static std::optional<Decimal> Sum(Decimal a, Decimal b);
  static std::optional<Decimal> Product(Decimal a, Decimal b);
  /// The largest number that `Parse` reads.
  static Decimal Largest() { return FromUnits(kLargest); }

  /// The number's digits with that many implied decimals, rounded half away from zero.
  int64_t Digits(int decimals) const { return static_cast<int64_t>(RoundedDigits(decimals)); }
  /// Those digits as text with their sign, however many: "-100" for -1 with two decimals.
  std::string DigitsText(int decimals) const;
  /// Rounded half away from zero, however large: its digits need not fit in 64 bits.
  Decimal Rounded(int decimals) const;
  bool IsMultipleOf(Decimal step) const { return step.units_ != 0 && units_ % step.units_ == 0; }
  /// Without trailing zeros.
  std::string Text() const;
  /// With exactly that many decimals, rounded half away from zero: "1000000.00".
  std::string Text(int decimals) const;

  friend Decimal operator+(Decimal a, Decimal b) { return FromUnits(a.units_ + b.units_); }
  friend Decimal operator-(Decimal a, Decimal b) { return FromUnits(a.units_ - b.units_); }
  friend Decimal operator*(Decimal a, Decimal b) { return FromUnits(a.units_ * b.units_ / kOne); }
  friend Decimal operator/(Decimal a, Decimal b);
  Decimal operator-() const { return FromUnits(-units_); }
  Decimal& operator+=(Decimal other) { return *this = *this + other; }
  friend auto operator<=>(const Decimal&, const Decimal&) = default;

private:
  static constexpr int kDecimals = 8;
  static constexpr int64_t kOne = 100'000'000;

  /// The units of the largest number that `Parse` reads and `Sum` and `Product` give.
  static constexpr __int128 kLargest = static_cast<__int128>(INT64_MAX) * kOne;

  static Decimal FromUnits(__int128 units) {
    Decimal number;
    number.units_ = units;
    return number;
  }

  static int64_t UnitsOfLastPlace(int decimals);
  /// The digits of `Digits`, which need not fit in 64 bits.
  __int128 RoundedDigits(int decimals) const;

  __int128 units_ = 0;
};

}  // namespace simulator
