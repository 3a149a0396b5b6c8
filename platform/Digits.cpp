#include "platform/Digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string_view>

namespace salvent {

namespace {

/// Reads the "d.ddde±x" text of a magnitude.
TDigits FromScientific(const char* buffer, bool negative) {
  const std::string_view text = buffer;
  const std::size_t mark = text.find('e');
  TDigits result;
  std::ranges::remove_copy(text.substr(0, mark), std::back_inserter(result.Digits), '.');
  result.Exponent = std::atoi(buffer + mark + 1) + 1;
  result.Negative = negative;
  return result;
}

}  // namespace

TDigits TDigits::FromDouble(double value, int precision) {
  precision = std::clamp(precision, 1, std::numeric_limits<double>::max_digits10 + 1);
  char buffer[32] = {};
  std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific, precision - 1);
  TDigits result = FromScientific(buffer, value < 0);
  result.Normalize();
  return result;
}

TDigits TDigits::Shortest(double value) {
  char buffer[32] = {};
  std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific);
  TDigits result = FromScientific(buffer, value < 0);
  result.Normalize();
  return result;
}

TDigits TDigits::FromFixed(TFixed value) {
  TDigits result;
  result.Negative = value.Value < 0;
  result.Digits = std::to_string(value.Value).substr(result.Negative ? 1 : 0);
  result.Exponent = result.Count() - value.Scale;
  result.Normalize();
  return result;
}

QChar TDigits::At(int position) const {
  return QLatin1Char(position >= 0 && position < Count() ? Digits[position] : '0');
}

void TDigits::RoundTo(int count) {
  if (count >= Count()) return;
  const bool up = At(count) >= u'5';
  Digits.resize(std::max(count, 0));
  if (up) {
    Digits.erase(Digits.find_last_not_of('9') + 1);
    if (Digits.empty()) {
      Digits = "1";
      ++Exponent;
    } else {
      ++Digits.back();
    }
  }
  Normalize();
}

void TDigits::Normalize() {
  Digits.erase(Digits.find_last_not_of('0') + 1);
  if (IsZero()) *this = {};
}

}  // namespace salvent
