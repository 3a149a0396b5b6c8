#include "platform/Clock.h"

#include <atomic>

namespace salvent {
namespace {

class TSystemClock final : public IClock {
public:
  TDateTime Now() const override { return ToDateTime(QDateTime::currentDateTime()); }
  std::int64_t TickCount() const override {
    return std::chrono::steady_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
  }
  int UTCOffset() const override { return QDateTime::currentDateTime().offsetFromUtc(); }
};

/// The time that the manual clocks show.
class TManualTime final : public IClock {
public:
  TDateTime Now() const override { return Time; }
  std::int64_t TickCount() const override { return Ticks; }
  int UTCOffset() const override { return Offset; }

  std::atomic<TDateTime> Time = 0;
  std::atomic<std::int64_t> Ticks = 0;
  std::atomic<int> Offset = 0;
};

constinit const TSystemClock SystemClock;
constinit TManualTime ManualTime;
constinit std::atomic<const IClock*> CurrentClock = &SystemClock;

}  // namespace

const IClock& Clock() {
  return *CurrentClock;
}

TManualClock::TManualClock(TDateTime now, int utcOffset)
    : fReplaced(CurrentClock),
      fOuterNow(ManualTime.Time),
      fOuterTicks(ManualTime.Ticks),
      fOuterUtcOffset(ManualTime.Offset) {
  ManualTime.Ticks = fReplaced->TickCount();
  ManualTime.Time = now;
  ManualTime.Offset = utcOffset;
  CurrentClock = &ManualTime;
}

TManualClock::~TManualClock() {
  CurrentClock = fReplaced;
  // The program's clock may be read on as it was until it is set again.
  if (fReplaced != &ManualTime) return;
  ManualTime.Time = fOuterNow;
  ManualTime.Ticks = fOuterTicks;
  ManualTime.Offset = fOuterUtcOffset;
}

void TManualClock::SetNow(TDateTime now) {
  ManualTime.Time = now;
}

void TManualClock::Advance(std::chrono::milliseconds interval) {
  ManualTime.Time = IncMilliSecond(ManualTime.Time, interval.count());
  ManualTime.Ticks += interval.count();
}

TDateTime TManualClock::Now() const {
  return ManualTime.Time;
}

std::int64_t TManualClock::TickCount() const {
  return ManualTime.Ticks;
}

int TManualClock::UTCOffset() const {
  return ManualTime.Offset;
}

}  // namespace salvent
