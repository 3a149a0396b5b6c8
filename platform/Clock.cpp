#include "platform/Clock.h"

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

constinit const TSystemClock SystemClock;
constinit std::atomic<const IClock*> CurrentClock = &SystemClock;

}  // namespace

const IClock& Clock() {
  return *CurrentClock;
}

TManualClock::TManualClock(TDateTime now, int utcOffset)
    : fNow(now), fTicks(Clock().TickCount()), fUtcOffset(utcOffset), fReplaced(CurrentClock.exchange(this)) {}

TManualClock::~TManualClock() {
  CurrentClock = fReplaced;
}

void TManualClock::Advance(std::chrono::milliseconds interval) {
  fNow = IncMilliSecond(fNow, interval.count());
  fTicks += interval.count();
}

}  // namespace salvent
