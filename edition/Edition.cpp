#include "edition/Edition.h"

#include "edition/books/OrderbookCX.h"
#include "edition/orders/OrderCommands.h"
#include "engine/QELConsts.h"
#include "ui/shell/Startup.h"

namespace salvent {

void RegisterEdition() {
  RegisterShell();
  ClassOf<TfrBaseBrowse>().RegisterChild("Orderbook", ClassOf<TfrBrowseOrderbookCX>());
  RegisterClasses<TfrBrowseOrderbookCX, TfrSetupOrderbookCX, TfrTurboOrder>();
  RegisterOrderDialogs();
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
