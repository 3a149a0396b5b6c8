#pragma once

#include <functional>
#include <utility>

#include "store/criteria/VynParams.h"

namespace salvent {

/// The criteria by which a user restricts a table, and the switch that turns them on.
class TVynFilter {
public:
  TVynFilter();
  TVynFilter(const TVynFilter&) = delete;
  TVynFilter& operator=(const TVynFilter&) = delete;

  /// Copies the switch and the criteria, with one signal.
  void Assign(const TVynFilter& source);

  bool Active() const { return fActive; }
  void SetActive(bool active);
  TVynParams& Params() { return fParams; }
  const TVynParams& Params() const { return fParams; }
  void SetParams(const TVynParams& params);
  /// Whether it has an enabled criterion.
  bool Filled() const { return fParams.Enabled(); }

  /// Batches nest; the changes made meanwhile are signalled as one.
  void EnterChanges() { ++fLockedCount; }
  void LeaveChanges();
  /// Runs the changes between EnterChanges and LeaveChanges.
  template <class Changes>
  void Batch(Changes&& changes) {
    EnterChanges();
    RunAndFinish(std::forward<Changes>(changes), [this] { LeaveChanges(); });
  }
  bool Locked() const { return fLockedCount > 0; }

  /// Called after a change of the switch or of any criterion.
  std::function<void()> OnChange;

private:
  void Changed();

  TVynParams fParams;
  bool fActive = false;
  bool fChangedInBatch = false;
  int fLockedCount = 0;
};

}  // namespace salvent
