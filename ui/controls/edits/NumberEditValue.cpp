#include "ui/controls/edits/NumberEditValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QLocale>
#include <QString>
#include <QStringList>

#include "platform/Checked.h"

namespace salvent {
namespace {

constexpr int MostDigits = 18;
constexpr int SignificantDigits = 15;
constexpr double FifteenDigitsReachTheCents = 1e13;

std::int64_t PowerOfTen(int exponent) {
  std::int64_t power = 1;
  while (exponent-- > 0) power *= 10;
  return power;
}

/// Nothing when the mantissa overflows.
std::optional<std::int64_t> AppendZeros(std::int64_t mantissa, int count) {
  for (; count > 0 && mantissa != 0; --count) {
    if (__builtin_mul_overflow(mantissa, 10, &mantissa)) return std::nullopt;
  }
  return mantissa;
}

}  // namespace

int CompareValue(TNumberEditValue a, TNumberEditValue b) {
  if (a.Decimals > b.Decimals) return -CompareValue(b, a);
  const auto widened = AppendZeros(a.Value, b.Decimals - a.Decimals);
  return widened ? CompareValue(*widened, b.Value) : Sign(a.Value);
}

TNumberEditValue ValueToValue(TNumberEditValue value, int decimals, bool widen) {
  const int spare = value.Decimals - decimals;
  if (spare <= 0) {
    const auto widened = widen ? AppendZeros(value.Value, -spare) : std::nullopt;
    return widened ? TNumberEditValue{*widened, decimals} : value;
  }
  // The first digit that is dropped decides the rounding.
  const std::int64_t tenfold = spare - 1 > MostDigits ? 0 : value.Value / PowerOfTen(spare - 1);
  return {tenfold / 10 + (std::abs(tenfold % 10) >= 5 ? Sign(tenfold) : 0), decimals};
}

double ValueToDouble(TNumberEditValue value) {
  return static_cast<double>(value.Value / std::pow(10.0L, value.Decimals));
}

std::optional<TNumberEditValue> DoubleToValue(double x, int decimals, bool strict) {
  if (!std::isfinite(x)) return std::nullopt;
  // Cutting the digits first makes 0.285, which is stored as 0.28499999..., the decimal that it stands for. From
  // 1e13 on, fifteen digits end before the cents, and 12345678901234.56 would come back as ...234.6: there the
  // fewest digits that read back as the same double are taken.
  const QString text = std::abs(x) < FifteenDigitsReachTheCents
                           ? QString::number(x, 'e', SignificantDigits - 1)
                           : QString::number(x, 'e', QLocale::FloatingPointShortest);
  const QStringList parts = QString(text).remove(u'.').split(u'e');
  const int digits = static_cast<int>(parts[0].size()) - (x < 0 ? 1 : 0);
  TNumberEditValue value{parts[0].toLongLong(), digits - 1 - parts[1].toInt()};
  value = ValueToValue(value, decimals, false);
  while (value.Decimals > 0 && value.Value % 10 == 0) value = {value.Value / 10, value.Decimals - 1};

  value = ValueToValue(value, std::max(value.Decimals, 0), true);
  if (value.Decimals >= 0) return value;
  if (strict) return std::nullopt;
  using TLimits = std::numeric_limits<std::int64_t>;
  return TNumberEditValue{x < 0 ? TLimits::min() : TLimits::max(), 0};
}

}  // namespace salvent
