#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "libvandrel/common/PreciseTime.h"

namespace vandrel {

enum class TPreciseTimeSyncResult { tsAlreadySync, tsSynchronized, tsChanged };

/// Maps the machine's tick to a server's time. Small differences are worked off by running a little faster or slower,
/// large ones by a jump. Any thread may use it.
class TPreciseClock {
public:
  using TTickSource = std::function<TPreciseTime()>;

  /// Starts out showing the tick itself, which by default is the system's time.
  explicit TPreciseClock(TTickSource ticks = PreciseGetTickCount);

  TPreciseTime Now() const;
  TPreciseTime TicksToTime(TPreciseTime ticks) const;

  /// Jumps to the time.
  void Setup(TPreciseTime targetTime);

  /// Follows a server whose time is now the given one.
  TPreciseTimeSyncResult Synchronize(TPreciseTime targetTime);

private:
  /// From BaseTicks on the clock shows BaseTime plus Ratio times the ticks that passed.
  struct TMapping {
    TPreciseTime BaseTicks;
    TPreciseTime BaseTime;
    TPreciseTime RealTime;  ///< The server's time as it was known at BaseTicks.
    double Ratio = 1.0;

    TPreciseTime TimeAt(TPreciseTime ticks) const;
  };

  const TMapping& FindMapping(TPreciseTime ticks) const;
  void Jump(TPreciseTime ticks, TPreciseTime targetTime);

  TTickSource fTicks;
  mutable std::mutex fGuard;
  std::vector<TMapping> fMappings;  ///< One to three, by increasing BaseTicks.
};

}  // namespace vandrel
