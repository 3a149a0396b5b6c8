#pragma once

#include <functional>

#include <QObject>

#include "platform/DateTime.h"
#include "store/model/VynPointer.h"

namespace salvent {

/// Fires the user's daily reminders. Each row of its table names a time of day; once a day, when the clock passes that
/// time, the row is marked as fired and handed to OnFired. The scheduler reads no clock of its own after creation: its
/// owner sets Clock.
class TScheduleManager : public QObject {
  Q_OBJECT

public:
  explicit TScheduleManager(QObject* owner = nullptr);
  ~TScheduleManager() override;

  TDateTime Clock() const { return fClock; }
  /// A new value checks every row.
  void SetClock(TDateTime clock);
  TVynTable* Table() const { return fTable; }
  /// Binding re-arms the rows that fired on an earlier day; null unbinds. A missing column throws.
  void SetTable(TVynTable* table);

  /// Fires the row when it is armed and its time of day has come.
  void CheckEvent(TVynRecord& row);
  /// Arms the row again, without its urgency.
  void ClearEvent(TVynRecord& row);
  void Update();

  /// Called with the row after it fired and was posted.
  std::function<void(TVynRecord& row)> OnFired;

private:
  TDateTime fClock;
  TVynPointer<TVynTable> fTable;
  TVynColumn* cFireTime = nullptr;
  TVynColumn* cStatus = nullptr;
  TVynColumn* cLastDate = nullptr;
  TVynColumn* cLastTime = nullptr;
  TVynColumn* cUrgent = nullptr;
  TVynColumn* cMessage = nullptr;
};

}  // namespace salvent
