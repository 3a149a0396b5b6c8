#include "admin/dialogs/FirmUserDialogs.h"

#include "engine/model/KelmaIface.h"

namespace salvent {

void TdlgSetUserPassword::FormCreate() {
  TdlgUserPwd::FormCreate();
  CloseOnSuccess = true;
}

TdlgUserTradeSusp::TdlgUserTradeSusp(const TTransDialogArgs& args) : TdlgBaseTESuspUnsusp(args) {
  SetCaption("Suspend/Unsuspend User Trading Operations");
  frmId->SetListMode(lmUser);
  SetContent(Column{frmId, WdOrders});
}

void TdlgUserTradeSusp::DisplayParams(TVynParams& params) {
  TdlgBaseTESuspUnsusp::DisplayParams(params);
  SuspUnsuspChange();
}

void TdlgUserTradeSusp::SuspUnsuspChange() {
  TdlgBaseTESuspUnsusp::SuspUnsuspChange();
  WdOrders->setVisible(Direction() == 0);
}

void TdlgUserTradeSusp::GatherParams(TVynParams& params) {
  const bool suspend = Direction() == 0;
  TransactionName = suspend ? "USER_TRADE_SUSP" : "USER_TRADE_UNSUSP";
  // Older engines know the transactions by their longer names.
  const TKelmaIface* market = Market();
  if (market && !market->Transactions.Find(TransactionName))
    TransactionName = suspend ? "USER_TRADE_SUSPEND" : "USER_TRADE_UNSUSPEND";
  TdlgBaseTESuspUnsusp::GatherParams(params);
  if (suspend) params.Add("WITHDRAW", WdOrders->isChecked() ? "Y" : "N");
}

}  // namespace salvent
