#include "admin/dialogs/BankAccFlagDialog.h"

#include "engine/UlmarManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {

void TdlgBankAccFlag::BindFlag(QCheckBox* check, const QString& flag) {
  fCheck = check;
  fFlag = flag;
  Connect(check, &QCheckBox::clicked, this, [this] { fTicked = true; });
}

void TdlgBankAccFlag::FormCreate() {
  fBankAccTable = Store()->Tables().Find("RISK_BANKACC");
  if (!fBankAccTable) fBankAccTable = NeedTable(*Store(), "BANKACC");
  TdlgBaseTE::FormCreate();
  // The accounts that the frame offers.
  Manager()->LoadTable("BANKACC", {}, true);
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgBankAccFlag::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  UpdateControls();
  // What the action passed holds over the store, once the frame shows the account.
  const TVynParam* flag = params.Find(fFlag);
  if (flag && VarAssigned(flag->Value())) fCheck->setChecked(VarToStr(flag->Value()).startsWith('Y'));
}

void TdlgBankAccFlag::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTE::FrameChanged(frame, sender);
  // A list that fills in late names the same account again: the flag shown, or ticked, stays.
  const TVynRecord* current = frmBankAcc->Lookup()->CurrentRow();
  const QString account = current ? current->AsString("BANKACCID") : QString();
  if (frame == frmBankAcc && !Initializing() && account != fShown) UpdateControls();
}

void TdlgBankAccFlag::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  const TVynRecord* current = frmBankAcc->Lookup()->CurrentRow();
  if (!ControlsInitialized() || !current) return;
  // The account's row may come in after the dialog has opened on it: its flag is shown then, lest OK send the other,
  // unless the user has ticked or cleared it meanwhile.
  if (current->AsString("BANKACCID") != fShown || (!fShownFromRow && !fTicked && AccountRow(current))) UpdateControls();
}

const TVynRecord* TdlgBankAccFlag::AccountRow(const TVynRecord* current) const {
  return current ? fBankAccTable->Records().Find({current->GetDataN("BANKACCID")}) : nullptr;
}

void TdlgBankAccFlag::UpdateControls() {
  const TVynRecord* current = frmBankAcc->Lookup()->CurrentRow();
  fShown = current ? current->AsString("BANKACCID") : QString();
  const TVynRecord* row = AccountRow(current);
  fShownFromRow = row != nullptr;
  fTicked = false;
  const TVynColumn* column = fBankAccTable->Columns().Find(fFlag);
  fCheck->setChecked(row && column && row->AsString(column) == "Y");
  fCheck->setEnabled(current != nullptr);
}

void TdlgBankAccFlag::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  params.Put(fFlag, fCheck->isChecked() ? "Y" : "N");
}

}  // namespace salvent
