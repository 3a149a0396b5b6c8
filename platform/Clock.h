#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/DateTime.h"

namespace salvent {

/// The source of the present moment. Any thread may ask it.
class IClock {
public:
  virtual ~IClock() = default;

  /// Local date and time.
  virtual TDateTime Now() const = 0;
  /// Milliseconds since an arbitrary moment; never goes back.
  virtual std::int64_t TickCount() const = 0;
  /// Local time minus UTC, in seconds.
  virtual int UTCOffset() const = 0;
};

/// The machine's clock, unless a TManualClock stands in for it.
const IClock& Clock();

// clang-format off
inline TDateTime Now() { return Clock().Now(); }
inline TDateTime Today() { return DateOf(Now()); }
inline TDateTime TimeOfDay() { return TimeOf(Now()); }
inline std::int64_t TickCount() { return Clock().TickCount(); }
inline int UTCOffset() { return Clock().UTCOffset(); }
// clang-format on

/// A clock that moves only when told to. While it lives it is the program's Clock().
class TManualClock final : public IClock {
public:
  explicit TManualClock(TDateTime now, int utcOffset = 0);
  ~TManualClock() override;

  /// Changes the date and time, but not the tick count.
  void SetNow(TDateTime now) { fNow = now; }
  void Advance(std::chrono::milliseconds interval);

  TDateTime Now() const override { return fNow; }
  std::int64_t TickCount() const override { return fTicks; }
  int UTCOffset() const override { return fUtcOffset; }

private:
  std::atomic<TDateTime> fNow;
  std::atomic<std::int64_t> fTicks;
  int fUtcOffset;
  const IClock* fReplaced;
};

}  // namespace salvent
