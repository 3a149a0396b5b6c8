#include "libvandrel/common/PreciseClock.h"

#include <cmath>
#include <utility>

namespace vandrel {
namespace {

using std::chrono::microseconds;

constexpr size_t MaxMappings = 3;
constexpr microseconds Tolerance{2'000};
constexpr microseconds MaxSmoothDifference{86'400'000};

/// A millisecond of difference is worked off per second of running.
constexpr int SmoothingFactor = 1000;

microseconds Scale(microseconds interval, double ratio) {
  return microseconds(std::llrint(ratio * static_cast<double>(interval.count())));
}

double Divide(microseconds dividend, microseconds divisor) {
  return static_cast<double>(dividend.count()) / static_cast<double>(divisor.count());
}

}  // namespace

TPreciseTime TPreciseClock::TMapping::TimeAt(TPreciseTime ticks) const {
  return BaseTime + Scale(ticks - BaseTicks, Ratio);
}

TPreciseClock::TPreciseClock(TTickSource ticks) : fTicks(std::move(ticks)) {
  const TPreciseTime now = fTicks();
  Jump(now, now);
}

TPreciseTime TPreciseClock::Now() const {
  return TicksToTime(fTicks());
}

TPreciseTime TPreciseClock::TicksToTime(TPreciseTime ticks) const {
  const std::lock_guard lock(fGuard);
  return FindMapping(ticks).TimeAt(ticks);
}

void TPreciseClock::Setup(TPreciseTime targetTime) {
  const std::lock_guard lock(fGuard);
  Jump(fTicks(), targetTime);
}

TPreciseTimeSyncResult TPreciseClock::Synchronize(TPreciseTime targetTime) {
  const std::lock_guard lock(fGuard);
  const TPreciseTime now = fTicks();
  const TMapping current = FindMapping(now);
  const TPreciseTime local = current.TimeAt(now);
  const microseconds difference = std::chrono::abs(targetTime - local);
  if (difference <= Tolerance) return TPreciseTimeSyncResult::tsAlreadySync;

  const microseconds age = now - current.BaseTicks;
  if (difference > MaxSmoothDifference || age < difference * SmoothingFactor) {
    Jump(now, targetTime);
    return TPreciseTimeSyncResult::tsChanged;
  }

  const microseconds span = difference * SmoothingFactor;
  const double serverRate = Divide(targetTime - current.RealTime, age);
  const TPreciseTime expected = current.RealTime + Scale(age + span, serverRate);
  fMappings = {
      current, {now, local, targetTime, Divide(expected - local, span)}, {now + span, expected, expected, serverRate}};
  return TPreciseTimeSyncResult::tsSynchronized;
}

const TPreciseClock::TMapping& TPreciseClock::FindMapping(TPreciseTime ticks) const {
  size_t index = fMappings.size() - 1;
  while (index > 0 && fMappings[index].BaseTicks > ticks) --index;
  return fMappings[index];
}

void TPreciseClock::Jump(TPreciseTime ticks, TPreciseTime targetTime) {
  if (fMappings.size() == MaxMappings) fMappings.erase(fMappings.begin());
  std::erase_if(fMappings, [ticks](const TMapping& planned) { return planned.BaseTicks >= ticks; });
  fMappings.push_back({ticks, targetTime, targetTime});
}

}  // namespace vandrel
