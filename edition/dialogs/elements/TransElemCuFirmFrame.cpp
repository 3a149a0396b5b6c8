#include "edition/dialogs/elements/TransElemCuFirmFrame.h"

#include "engine/UlmarManager.h"
#include "market/rules/Boards.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {

bool TfrmTransElemCuFirm::RulesApply() const {
  return RequireValue != rvAny && !IsAdministrator();
}

QString TfrmTransElemCuFirm::RequiredFirm(const QString& board) const {
  if (!RulesApply()) return {};
  if (IsOTCT(board)) return CentralCounterpartyFirmID;
  if (fIamNotCentralBank && IsAuctionCB(board)) return ActualCentralBankFirmID(board);
  return {};
}

void TfrmTransElemCuFirm::InitializeControls() {
  // The counterparty stays editable when an existing deal is changed.
  CanBeEdited = true;
  fIamNotCentralBank = Dialog()->Manager()->FirmID() != CentralBankFirmID;
  TfrmTransElemCpFirm::InitializeControls();
}

bool TfrmTransElemCuFirm::ValueSetFilter(const TVynRecord* row) {
  const QString required = RequiredFirm(Dialog()->CurrentBoard());
  if (required.isEmpty()) return TfrmTransElemCpFirm::ValueSetFilter(row);
  // The firm that the board requires is offered whatever its type.
  return row->AsString(ValueSetColumn) == required && TfrmBaseTransElem::ValueSetFilter(row);
}

void TfrmTransElemCuFirm::BoardChanged(TVynRecord* boardRow) {
  TfrmTransElemCpFirm::BoardChanged(boardRow);
  RefreshCpFirms();
  const QString board = boardRow ? boardRow->AsString("BOARDID") : QString();
  if (RulesApply() && (IsOTCT(board) || (fIamNotCentralBank && IsAuctionCB(board)))) {
    lcCpFirm->SetKeyValue(RequiredFirm(Dialog()->CurrentBoard()));
  }
  UpdateEnabledState();
}

void TfrmTransElemCuFirm::UpdateEnabledState() {
  TfrmTransElemCpFirm::UpdateEnabledState();
  // The user can't choose another counterparty where the board admits only one.
  if (!RequiredFirm(Dialog()->CurrentBoard()).isEmpty()) SetEnabled(false);
}

void TfrmTransElemCuFirm::InitLookup() {
  if (IsAdministrator()) lcCpFirm->ListIndex = -1;
  TfrmTransElemCpFirm::InitLookup();
}

void TfrmTransElemCuFirm::DisplayParams(TVynParams& params) {
  if (Dialog()->Mode() == dmAccept)
    EnsureCounterPartyFirm(params, CpFirmIdName, false, Dialog()->CurrentOrderMethods());
  TfrmTransElemCpFirm::DisplayParams(params);
}

void TfrmTransElemCuFirm::AfterDisplayParams() {
  TfrmTransElemCpFirm::AfterDisplayParams();
  // The board's own counterparty stands whatever the parameters named; only now does the list hold it.
  if (const QString required = RequiredFirm(Dialog()->CurrentBoard()); !required.isEmpty())
    lcCpFirm->SetKeyValue(required);
}

}  // namespace salvent
