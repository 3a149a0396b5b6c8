#include "simulator/exchange/model/Decimal.h"

#include <stdexcept>

namespace simulator {

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text == ".") return {};

  __int128 units = 0;
  std::optional<int64_t> place;  // Set behind the point.
  for (const char c : text) {
    if (c == '.' && !place) {
      place = kOne;
      continue;
    }
    if (c < '0' || c > '9') return {};
    units = place ? units + (*place /= 10) * (c - '0') : units * 10 + kOne * (c - '0');
    if (units > kLargest) return {};
  }
  return FromUnits(negative ? -units : units);
}

Decimal Decimal::FromDigits(int64_t digits, int decimals) {
  return FromUnits(static_cast<__int128>(digits) * UnitsOfLastPlace(decimals));
}

std::optional<Decimal> Decimal::Sum(Decimal a, Decimal b) {
  // Numbers up to the largest lie far from the ends of 128 bits, so that their sum can't wrap.
  const __int128 units = a.units_ + b.units_;
  if (units > kLargest || units < -kLargest) return {};
  return FromUnits(units);
}

std::optional<Decimal> Decimal::Product(Decimal a, Decimal b) {
  const __int128 x = a.units_ < 0 ? -a.units_ : a.units_;
  const __int128 y = b.units_ < 0 ? -b.units_ : b.units_;
  // x·y is worked out only once the division has told that it stays below kLargest·kOne, which 128 bits hold.
  if (x != 0 && y > (kLargest * kOne + kOne - 1) / x) return {};
  return a * b;
}

Decimal Decimal::Rounded(int decimals) const {
  const int64_t unit = UnitsOfLastPlace(decimals);
  return FromUnits((units_ + (units_ < 0 ? -unit : unit) / 2) / unit * unit);
}

__int128 Decimal::RoundedDigits(int decimals) const {
  const int64_t unit = UnitsOfLastPlace(decimals);
  return (units_ + (units_ < 0 ? -unit : unit) / 2) / unit;
}

std::string Decimal::DigitsText(int decimals) const {
  const __int128 digits = RoundedDigits(decimals);
  std::string text;
  for (__int128 rest = digits < 0 ? -digits : digits; rest != 0 || text.empty(); rest /= 10)
    text.insert(text.begin(), static_cast<char>('0' + rest % 10));
  return (digits < 0 ? "-" : "") + text;
}

std::string Decimal::Text() const {
  const __int128 size = units_ < 0 ? -units_ : units_;
  std::string fraction = std::to_string(static_cast<int64_t>(size % kOne) + kOne).substr(1);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return (units_ < 0 ? "-" : "") + std::to_string(static_cast<int64_t>(size / kOne)) + (fraction.empty() ? "" : ".") +
         fraction;
}

std::string Decimal::Text(int decimals) const {
  std::string text = DigitsText(decimals);
  const size_t sign = text.starts_with('-') ? 1 : 0;
  if (decimals > 0) {
    const auto places = static_cast<size_t>(decimals);
    if (text.size() - sign <= places) text.insert(sign, places + 1 - (text.size() - sign), '0');
    text.insert(text.size() - places, ".");
  }
  return text;
}

Decimal operator/(Decimal a, Decimal b) {
  if (b.units_ == 0) throw std::domain_error("Division by zero");
  return Decimal::FromUnits(a.units_ * Decimal::kOne / b.units_);
}

int64_t Decimal::UnitsOfLastPlace(int decimals) {
  int64_t unit = 1;
  for (int place = decimals; place < kDecimals; ++place) unit *= 10;
  return unit;
}

}  // namespace simulator
