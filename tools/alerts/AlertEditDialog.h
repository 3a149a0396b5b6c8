#pragma once

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/Fixed.h"
#include "store/VynFwd.h"
#include "store/criteria/VynParams.h"
#include "store/views/VynViewLink.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class TAlertMonitor;

/// What the alert dialog starts with: an instrument and a name for a new alert, or the alert to change.
struct TAlertSetup {
  QString SecBoard;
  QString SecCode;
  QString Name;
  /// The row id of the alert to change, none for a new one. The table's first row has the id 0.
  std::optional<std::uint32_t> AlertID;
};

/// "Setup Alert": one alert's instrument, watched column, relation and values, daily window, fire mode, urgency and
/// name. OK writes the alert row itself; an alert changed meanwhile (one that fired only once is gone) is found again
/// by its row id, or entered anew.
class TdlgAlertEdit : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgAlertEdit(QObject* owner);

  /// True when closed with OK.
  static bool Execute(TAlertMonitor& monitor, const TAlertSetup& setup);

  void Setup(TAlertMonitor& monitor, const TAlertSetup& setup);
  void UpdateActions() override;

protected:
  void DoShow() override;
  /// Enter while OK waits for the value, or for the second bound of a range, goes to that box and tells so.
  bool KeyDown(const TKeyStroke& stroke) override;

private:
  void FillBoards();
  void FillSecurities();
  /// Fills the lists again, on the instrument that the user picked or else on the one the dialog was opened on.
  void TakeInSecurities();
  void FillFields();
  void RelationChanged(bool byUser);
  void UpdateValueDisplay();
  void CopyCurrentValue();
  TVynRecord* CurrentSecurity() const;
  const TVynColumn* SelectedColumn() const;
  TVynRelation SelectedRelation() const;
  /// Has the values take the numbers of the chosen column: whole ones, or its decimals, or the security's decimals and
  /// price step for a column whose decimals are the security's.
  void UpdateValueFormat();
  void Load(const TVynRecord& alert);
  void OkClick();
  void Save(TVynRecord& row) const;

  QLabel* Board = Add<QLabel>("Board", "Board:");
  QComboBox* cbBoard = Add<QComboBox>("cbBoard");
  QLabel* Security = Add<QLabel>("Security", "Security:");
  QComboBox* cbSecurity = Add<QComboBox>("cbSecurity");
  QGroupBox* Condition = Add<QGroupBox>("Condition", " Condition ");
  QLabel* Parameter = Add<QLabel>("Parameter", "Parameter:");
  QComboBox* cbField = Add<QComboBox>("cbField");
  QLabel* Becomes = Add<QLabel>("Becomes", "Becomes:");
  QComboBox* Relation = Add<QComboBox>("Relation");
  QLabel* ValueLabel = Add<QLabel>("ValueLabel", "Value:");
  TKelmaNumberEdit* edValue = Add<TKelmaNumberEdit>("edValue");
  QLabel* LimitLabel = Add<QLabel>("LimitLabel", "and");
  TKelmaNumberEdit* edLimit = Add<TKelmaNumberEdit>("edLimit");
  QLabel* Current = Add<QLabel>("Current", "Now:");
  QPushButton* valValue = Add<QPushButton>("valValue");
  QGroupBox* Notification = Add<QGroupBox>("Notification", " Notification ");
  QLabel* FireMode = Add<QLabel>("FireMode", "Fire event:");
  QComboBox* cbFireMode = Add<QComboBox>("cbFireMode");
  QCheckBox* Urgency = Add<QCheckBox>("Urgency", "Interrupt me and show an information message");
  QCheckBox* Enabler = Add<QCheckBox>("Enabler", "Check condition");
  QLabel* StartLabel = Add<QLabel>("StartLabel", "from:");
  TTimeEdit* edStartTime = Add<TTimeEdit>("edStartTime");
  QLabel* StopLabel = Add<QLabel>("StopLabel", "to:");
  TTimeEdit* edStopTime = Add<TTimeEdit>("edStopTime");
  QLabel* Alert = Add<QLabel>("Alert", "Alert name:");
  QLineEdit* edName = Add<QLineEdit>("edName");

  TAlertMonitor* fMonitor = nullptr;
  TAlertSetup fSetup;
  /// The instrument that the dialog was opened on, or the alert's; the securities may still be coming in.
  QString fWantedBoard;
  QString fWantedCode;
  /// Whether the user has picked a board or a security since.
  bool fPicked = false;
  TVynViewHandler fSecuritiesLink;
  /// Whether securities have come or gone since the lists were filled.
  bool fSecuritiesMoved = false;
};

}  // namespace salvent
