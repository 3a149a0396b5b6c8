#pragma once

#include <list>
#include <vector>

#include <QCheckBox>
#include <QLabel>

#include "store/criteria/VynParams.h"
#include "store/model/VynPointer.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

struct TTradeTimeTable;
class TUlmarManager;

/// Shows events of the trading schedule that share a time, and lets the user choose a new time for them and the order
/// in which they are set again. It sends nothing itself.
class TdlgChangeEventTime : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgChangeEventTime(QObject* owner);

  /// Before the dialog is shown: the events' parameters, which are the caller's.
  void SetEvents(TUlmarManager& manager, const std::list<TVynParams>& events);
  /// The new time of day, or "C" for three seconds after it is set.
  Variant Time() const;
  /// The events in their new order.
  std::vector<TVynRecord*> Events() const;

  /// "%d" and a plural group stand for the number of events.
  QString Confirmation;

  void UpdateActions() override;

protected:
  bool CloseQuery() override;
  void BeforeDestruction() override;

private:
  bool AcceptEvent(TVynRecord* row);
  int CompareEvents(const TVynRecord* a, const TVynRecord* b) const;
  void UpdateSequence();
  int FirstSelected() const;
  int FinalSelected() const;
  void MoveSelection(int target);

  QLabel* EventInfo = Add<QLabel>(
      "EventInfo",
      "The following %d %[event;events] will be deleted and replaced by the corresponding events with new time:");
  TVynGrid* EventList = Add<TVynGrid>("EventList");
  QLabel* NewTime = Add<QLabel>("NewTime", "New time for events:");
  TTimeEdit* dtNewTime = Add<TTimeEdit>("dtNewTime");
  QCheckBox* TPlus5 = Add<QCheckBox>("TPlus5", "T + 3 sec.");
  QPushButton* btMoveTop = AddButton("btMoveTop", "⤒");
  QPushButton* btMoveUp = AddButton("btMoveUp", "↑");
  QPushButton* btMoveDn = AddButton("btMoveDn", "↓");
  QPushButton* btMoveBtm = AddButton("btMoveBtm", "⤓");

  TUlmarManager* fManager = nullptr;
  const TTradeTimeTable* fSchedule = nullptr;
  const std::list<TVynParams>* fList = nullptr;
  TDateTime fOldTime = 0;
  TVynViewPtr vEvents;
  TVynPointer<TVynColumn> cRecID;
  std::vector<const TVynRecord*> fSequence;
};

}  // namespace salvent
