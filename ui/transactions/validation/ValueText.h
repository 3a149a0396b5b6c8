#pragma once

#include "platform/Fixed.h"

// Checked values and their bounds, with thousands separators. Negative decimals keep those of the value.
namespace salvent {

inline QString FormatValue(TFixed value, int decimals = -1) {
  return FixedToStr(value, FormatSettings(), true, decimals);
}

/// Rounded up: for a lower bound, so that what is shown is itself allowed.
inline QString UpperValue(TFixed value, int decimals) {
  return FormatValue(decimals < 0 ? value : FixedRoundTo(value, decimals, rmCeiling), decimals);
}

/// Rounded down: for an upper bound.
inline QString LowerValue(TFixed value, int decimals) {
  return FormatValue(decimals < 0 ? value : FixedRoundTo(value, decimals, rmFloor), decimals);
}

}  // namespace salvent
