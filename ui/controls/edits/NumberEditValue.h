#pragma once

#include <cstdint>
#include <optional>

namespace salvent {

/// The exact decimal Value / 10^Decimals. It is never normalised: 1.50 is {150, 2}.
struct TNumberEditValue {
  std::int64_t Value = 0;
  int Decimals = 0;
};

/// Exact, whatever the decimals: -1, 0 or 1.
int CompareValue(TNumberEditValue a, TNumberEditValue b);
/// Rounds half away from zero to fewer decimals; adds decimals only with `widen`, and only if the mantissa holds them.
TNumberEditValue ValueToValue(TNumberEditValue value, int decimals, bool widen);
double ValueToDouble(TNumberEditValue value);
/// With 15 significant digits (from 1e13 on, the fewest that read back as `x`) and at most `decimals` places. Nothing
/// for NaN and infinities; a number beyond 64 bits gives nothing when `strict`, and otherwise the largest mantissa.
std::optional<TNumberEditValue> DoubleToValue(double x, int decimals, bool strict);

}  // namespace salvent
