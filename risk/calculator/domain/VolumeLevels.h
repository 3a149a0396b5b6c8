#pragma once

namespace salvent {

/// Spreads a quantity over volume levels, each of which takes it up to a cumulative limit. What lies above the last
/// level stays untaken, and so adds no risk.
class TVolumeLevels {
public:
  explicit TVolumeLevels(double quantity) : fQuantity(quantity) {}

  /// The part of the quantity that falls to the next level.
  double Take(double limit) {
    if (fReached == fQuantity) return 0;
    const double from = fReached;
    fReached = limit < fQuantity ? limit : fQuantity;
    return fReached - from;
  }

private:
  double fQuantity;
  double fReached = 0;
};

}  // namespace salvent
