#pragma once

#include "store/VynFwd.h"

namespace salvent {

class TVynBrowseAction;

/// The signals indicator as the windows and modules see it: events of a watched table, named by the browse action that
/// opens the table and by their row. An action that isn't watched is ignored.
class ISignalManager {
public:
  virtual ~ISignalManager() = default;

  /// Counts the row's event once; a `silent` one adds to the total but doesn't call for attention. A null row is event
  /// 0.
  virtual void SignalEvent(TVynBrowseAction& action, const TVynRecord* row, bool silent) = 0;
  /// Withdraws the row's event; with `forget` the row may signal again.
  virtual void RemoveEvent(TVynBrowseAction& action, const TVynRecord* row, bool forget) = 0;
  /// Acknowledges the action's active events.
  virtual void ResetEvents(TVynBrowseAction& action) = 0;
  /// Forgets every event of the action.
  virtual void ClearEvents(TVynBrowseAction& action) = 0;
};

}  // namespace salvent
