#pragma once

#include <functional>

#include <QCheckBox>
#include <QLabel>

#include "store/model/VynPointer.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTEDialog.h"
#include "ui/transactions/framework/BaseTransElem.h"

// The dialogs in which the exchange's staff set the request-for-stream system's trading times and the access of firms
// and users to its instruments.
namespace salvent {

/// A labelled drop-down list over a table of the dialog's store, or over an enumeration, that edits one parameter.
class TfrmRFSTransElemLookup : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmRFSTransElemLookup(QWidget* owner);

  /// Binds the list to the table, the parameter and the columns: the key, and those shown, separated by ";".
  void Setup(const QString& table, const QString& keyField, const QString& listFields, const QString& paramName,
             TRequireValue require);
  void SetTableName(const QString& name);
  const QString& TableName() const { return fTableName; }
  const QString& ParamName() const { return fParamName; }
  QLabel* Label() const { return Text; }
  TVynLookupCombo* List() const { return lcList; }
  bool HasRow() const { return lcList->CurrentRow() != nullptr; }

  /// Leaves rows out of the list.
  std::function<void(TVynView*, TVynRecord*, bool&)> OnLookupAccept;

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  virtual void AcceptRow(TVynView* view, TVynRecord* row, bool& accept);

private:
  void PopulateLookup();

  QLabel* Text = Add<QLabel>("Text", "Text:");
  TVynLookupCombo* lcList = Add<TVynLookupCombo>("lcList");

  QString fTableName;
  QString fParamName;
  TVynPointer<TVynTable> fTable;
  bool fPopulated = false;
};

/// Sets an event of the request-for-stream trading-time table, for a board or an instrument.
class TdlgRfsTimeSet : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgRfsTimeSet(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "RFS:TRDTIME_SET"; }

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;

private:
  TfrmRFSTransElemLookup* frmBoard = Add<TfrmRFSTransElemLookup>("frmBoard");
  TfrmRFSTransElemLookup* frmSec = Add<TfrmRFSTransElemLookup>("frmSec");
  TfrmRFSTransElemLookup* frmEvent = Add<TfrmRFSTransElemLookup>("frmEvent");
  QLabel* EventTime = Add<QLabel>("EventTime", "&Time:");
  QWidget* pnTime = Add<QWidget>("pnTime");
  TTimeEdit* dtTime = Add<TTimeEdit>("dtTime");
  QCheckBox* TPlus5 = Add<QCheckBox>("TPlus5", "T + 3 sec.");
};

/// The base of the dialogs of a firm's and a user's access to an instrument. After a change it reloads the permissions
/// of that firm or user, so that an open permissions window shows the new access at once.
class TdlgRfsPermsBase : public TdlgBaseTE {
  Q_OBJECT

public:
  using TdlgBaseTE::TdlgBaseTE;

protected:
  /// Binds the owner's list (firm or user), the instrument's and the access.
  void SetUpFrames(TfrmRFSTransElemLookup* owner, const QString& ownerTable, const QString& ownerList,
                   TfrmRFSTransElemLookup* security, TfrmRFSTransElemLookup* access, const QString& permsTable);
  void OnTransactionExecuted(TKelmaJob& job) override;

private:
  QString fOwnerKey;
  QString fPermsTable;
};

/// Sets a firm's access to an instrument.
class TdlgFirmPerms : public TdlgRfsPermsBase {
  Q_OBJECT

public:
  explicit TdlgFirmPerms(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "RFS:FIRM_PERM"; }

protected:
  void FormCreate() override;

private:
  TfrmRFSTransElemLookup* frmFirm = Add<TfrmRFSTransElemLookup>("frmFirm");
  TfrmRFSTransElemLookup* frmSec = Add<TfrmRFSTransElemLookup>("frmSec");
  TfrmRFSTransElemLookup* frmAccess = Add<TfrmRFSTransElemLookup>("frmAccess");
};

/// Sets a user's access to an instrument.
class TdlgUserPerms : public TdlgRfsPermsBase {
  Q_OBJECT

public:
  explicit TdlgUserPerms(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "RFS:USER_PERM"; }

protected:
  void FormCreate() override;

private:
  TfrmRFSTransElemLookup* frmUser = Add<TfrmRFSTransElemLookup>("frmUser");
  TfrmRFSTransElemLookup* frmSec = Add<TfrmRFSTransElemLookup>("frmSec");
  TfrmRFSTransElemLookup* frmAccess = Add<TfrmRFSTransElemLookup>("frmAccess");
};

/// Makes the dialogs known by name. The request-for-stream module calls it when it registers its defaults.
void RegisterRfsAdminDialogs();

}  // namespace salvent
