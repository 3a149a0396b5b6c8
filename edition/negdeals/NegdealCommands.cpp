#include "edition/negdeals/NegdealCommands.h"

#include "edition/dialogs/AcceptPacketDialog.h"
#include "edition/negdeals/NegdealPacketFrame.h"
#include "edition/orders/OrderCommands.h"
#include "edition/tables/MarketTables.h"
#include "foundation/translation/Texts.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/transactions/packets/OrderPacket.h"

namespace salvent {
namespace {

constexpr TText PktNegdeals{"PktNegdeals", "Negdeals"};
constexpr TText PktSwapNegdeals{"PktSwapNegdeals", "SWAP negdeals"};

constexpr TVynActionRoles Traders = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apFirmManager, apTrader};

/// The side of the deal that accepts one.
void TakeOtherSide(const PVynContext& context) {
  TVynParam* side = context->GetParams().Find("BUYSELL");
  if (!side) return;
  const QString offered = VarToStr(side->Value());
  if (offered == "B" || offered == "S") side->SetValue(offered == "B" ? "S" : "B");
}

}  // namespace

TNegdealCommands::TNegdealCommands(TfmBaseMain& main) : TShellModule(main) {
  NegdealAccept = Simple("NegdealAccept", {.caption = "Accept Negdeal",
                                           .category = "Negdeals",
                                           .image = imgAccept,
                                           .params = {{"SECBOARD", "%SECBOARD"},
                                                      {"SECCODE", "%SECCODE"},
                                                      {"BUYSELL", "%BUYSELL"},
                                                      {"PRICE", "%PRICE"},
                                                      {"QUANTITY", "%QUANTITY"},
                                                      {"CPFIRMID", "%FIRMID"}},
                                           .roles = Traders,
                                           .onPrepare = TakeOtherSide});
}

QString TNegdealCommands::TransactionFor(bool swap, bool administrator) {
  return QString(administrator ? "OPR_" : "") + (swap ? "NEGDEAL_SWAP" : "NEGDEAL");
}

void TNegdealCommands::FormCreate() {
  if (auto* market = Main.FindModule<TMarketTables>()) {
    market->ctxNegdeals->Items.push_back({Main.FindAction("AcceptPacket"), aoRequireRecord});
  }
}

void TNegdealCommands::HandleBroadcast(TBroadcast& broadcast) {
  TShellModule::HandleBroadcast(broadcast);
  if (auto* types = dynamic_cast<TEnumOrderTypesBroadcast*>(&broadcast)) EnumOrderTypes(*types);
}

void TNegdealCommands::GetOrderPackets(TOrderPacketManager& manager) {
  // After the orders' packets and before the firms' limits.
  constexpr int NegdealsPosition = 130;
  constexpr int SwapNegdealsPosition = 140;
  constexpr char Columns[] =
      "SECBOARD,SECCODE,BUYSELL,PRICE,QUANTITY,CPFIRMID,ACCOUNT,CLIENTCODE,BROKERREF,ACCEPTEDORDERNO";
  const bool administrator = IsAdministrator();
  const QString columns = administrator ? QString("USERFIRMID,TRDACCFIRMID,") + Columns : QString(Columns);
  // Received deals are accepted only by those who may accept them.
  const bool accepting = NegdealAccept->isVisible();
  for (const bool swap : {false, true}) {
    manager.Add(swap ? SwapNegdealsPosition : NegdealsPosition,
                {.caption = (swap ? PktSwapNegdeals : PktNegdeals)(),
                 .transName = TransactionFor(swap, administrator),
                 .tableName = "SYS_PKT_" + TransactionFor(swap, administrator),
                 .acceptAction = accepting ? NegdealAccept : nullptr,
                 .acceptClass = accepting ? &ClassOf<TdlgAcceptPacket>() : nullptr,
                 .columns = columns,
                 .frame = &TfrmBaseOrderPacket::Make<TfrmNegdealPacket>});
  }
}

void TNegdealCommands::EnumOrderTypes(TEnumOrderTypesBroadcast& types) const {
  const bool administrator = IsAdministrator();
  EnumPacketKind(types, "NEGDEALS", [administrator](bool swap) { return TransactionFor(swap, administrator); });
}

void TNegdealCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

}  // namespace salvent
