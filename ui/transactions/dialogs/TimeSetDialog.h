#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include "store/model/VynPointer.h"
#include "store/views/VynViewLink.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/frames/TransElemMBISecFrame.h"
#include "ui/transactions/framework/BaseTERepeatDialog.h"

namespace salvent {

/// Enters a new event of the trading schedule: its type, its time and its scope.
class TdlgTimeSet : public TdlgBaseTERepeat {
  Q_OBJECT

public:
  explicit TdlgTimeSet(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "OPR_TIME_SET"; }

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  void DisplayParams(TVynParams& params) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool NeedsConfirmation() const;
  bool AcceptGroup(const TVynRecord* row) const;
  void GroupTypesChange();
  void EventFilterChange();
  void EventEntered();
  void UpdateTimePanel();
  void FocusEvent(const Variant& type);

  QLabel* EventTime = Add<QLabel>("EventTime", "Time:");
  QWidget* pnTime = Add<QWidget>("pnTime");
  TTimeEdit* dtTime = Add<TTimeEdit>("dtTime");
  QCheckBox* TPlus5 = Add<QCheckBox>("TPlus5", "T + 3 sec.");
  QLabel* lbConfirmation = Add<QLabel>("lbConfirmation", "Confirmation required");
  TfrmTransElemMBISec* frmMBISec = Add<TfrmTransElemMBISec>("frmMBISec");
  TVynLookupCombo* GroupTypes = Add<TVynLookupCombo>("GroupTypes");
  QLineEdit* EventFilter = Add<QLineEdit>("EventFilter");
  TVynGrid* mgEvent = Add<TVynGrid>("mgEvent");

  TVynPointer<TVynTable> fTable;
  TVynPointer<TVynColumn> cEventTypeID;
  TVynPointer<TVynColumn> cGroupType;
  TVynPointer<TVynColumn> cConfirmation;
  TVynViewPtr fView;
  QSet<QString> fGroups;
  bool fEventSelected = false;
  /// The type of the event shown for a change, until its row has come with the event types.
  std::optional<Variant> fAwaitedType;
  TVynViewHandler fTypesArrival;
  std::optional<QString> fOriginalMessage;
};

}  // namespace salvent
