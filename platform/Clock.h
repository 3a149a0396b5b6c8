#pragma once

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

/// A clock that moves only when told to. While it lives it is the program's Clock(). Its time is kept in one clock that
/// lives as long as the program, so that a thread that took that for Clock() just before this one went reads a live
/// clock, not the memory that this one leaves.
class TManualClock final : public IClock {
public:
  explicit TManualClock(TDateTime now, int utcOffset = 0);
  ~TManualClock() override;

  /// Changes the date and time, but not the tick count.
  void SetNow(TDateTime now);
  void Advance(std::chrono::milliseconds interval);

  TDateTime Now() const override;
  std::int64_t TickCount() const override;
  int UTCOffset() const override;

private:
  const IClock* fReplaced;
  // What the manual clock showed when this one stood in for another, given back to that one at the end.
  TDateTime fOuterNow;
  std::int64_t fOuterTicks;
  int fOuterUtcOffset;
};

}  // namespace salvent
