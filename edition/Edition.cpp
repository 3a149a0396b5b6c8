#include "edition/Edition.h"

#include "admin/modules/AdministrationModule.h"
#include "admin/modules/FirmAdminModule.h"
#include "admin/modules/RiskParamsModule.h"
#include "admin/sma/SMALimitsModule.h"
#include "edition/books/NegdealbookCX.h"
#include "edition/books/OrderbookCX.h"
#include "edition/dialogs/TransConfirmDialog.h"
#include "edition/dialogs/elements/TransElemQtyCFrame.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "edition/negdeals/NegdealCommands.h"
#include "edition/orders/OrderCommands.h"
#include "edition/transfers/TransferCommands.h"
#include "engine/QELConsts.h"
#include "plugins/algo/AlgoFormat.h"
#include "plugins/rfs/RfsModule.h"
#include "reports/module/ReportsModule.h"
#include "risk/whatif/WhatIfCommands.h"
#include "ui/shell/Startup.h"
#include "ui/transactions/validation/ValidationManager.h"
#include "ui/transactions/validation/Validators.h"

namespace salvent {
namespace {

/// An administrator's orders and deals for members answer to the criteria as the members' own do. The value of a deal
/// and of a transfer is checked, and the quantity of a transfer isn't.
void RegisterValidators() {
  using Manager = TValidationManager;
  Manager::ValidateValueForQuotesAndNegdeals = true;
  Manager::ValidateQtyForTransfers = false;
  Manager::ValidateValueForTransfers = true;
  if (!Manager::FindValidator("OPR_ORDER").empty()) return;
  Manager::Register({"OPR_ORDER", "OPR_ORDER_SWAP"}, std::make_shared<TOrderValidator>(vcrIncludePrice));
  Manager::Register({"OPR_NEGDEAL", "OPR_NEGDEAL_SWAP"}, std::make_shared<TNegdealValidator>());
  Manager::Register({"OPR_COMPLEX_TRANSFER"}, std::make_shared<TTransferTradeValidator>());
}

}  // namespace

void RegisterEdition() {
  RegisterShell();
  ClassOf<TfrBaseBrowse>().RegisterChild("Orderbook", ClassOf<TfrBrowseOrderbookCX>());
  ClassOf<TfrBaseBrowse>().RegisterChild("Negdealbook", ClassOf<TfrBrowseNegdealbookCX>());
  RegisterClasses<TfrBrowseOrderbookCX, TfrSetupOrderbookCX, TfrTurboOrder, TfrBrowseNegdealbook,
                  TfrBrowseNegdealbookCX, TfrSetupNegdealbook>();
  RegisterOrderDialogs();
  RegisterAdministrationDialogs();
  RegisterRiskParamsDialogs();
  RegisterWhatIfDialogs();
  RegisterReportDialogs();
  RegisterNegdealDialogs();
  RegisterTransferDialogs();
  RegisterTransConfirmation();
  RegisterFirmAdminDialogs();
  RegisterSMALimitsDialogs();
  RegisterValidators();
  // The TWAP dialogs take the currency market's quantity and security by these names.
  RegisterClasses<TfrmTransElemQtyC, TfrmTransElemSecC>();
  RegisterAlgoFormats();
  RegisterRfs();
  DefaultCpFirmTypeMask = 129;
}

TShellOptions EditionOptions() {
  return {.InterfaceID = "IFC_TradeXX",
          .InterfaceVersion = 9,
          .PrevInterfaceVersion = 8,
          .RiskIfaceID = "IFC_TradeXXR",
          .RiskIfaceVersion = 9,
          .PrevRiskIfaceVersion = 8,
          .SoftwareID = "21",
          .AutoSelectBoards = "RFSM,CPCL,SDBP,OTCT,OTCF,FIXS",
          .GUIBehaviour = {ibNoChartsToolbar, ibNoOPV, ibAllowLongBCMessages}};
}

}  // namespace salvent
