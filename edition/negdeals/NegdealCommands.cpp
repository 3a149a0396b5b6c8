#include "edition/negdeals/NegdealCommands.h"

#include <algorithm>

#include "edition/dialogs/AcceptPacketDialog.h"
#include "edition/dialogs/DualNegdealDialogs.h"
#include "edition/dialogs/NegdealDialogs.h"
#include "edition/dialogs/OrderDialog.h"
#include "edition/dialogs/WdConditionDialogs.h"
#include "edition/negdeals/NegdealPacketFrame.h"
#include "edition/orders/OrderCommands.h"
#include "edition/tables/MarketTables.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "foundation/translation/Texts.h"
#include "market/accounts/OrderAccount.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/transactions/packets/OrderPacket.h"

namespace salvent {
namespace {

constexpr TText PktNegdeals{"PktNegdeals", "Negdeals"};
constexpr TText PktSwapNegdeals{"PktSwapNegdeals", "SWAP negdeals"};
constexpr TText WdNegdealNotActive{"WdNegdealNotActive", "Negdeal #%s is not active and can't be withdrawn."};
constexpr TText RejectNegdealNotActive{"RejectNegdealNotActive", "Negdeal #%s is not active and can't be rejected."};
constexpr TText EditNegdealNotActive{"EditNegdealNotActive", "Negdeal #%s is not active and can't be changed."};

constexpr TVynActionRoles Traders = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apFirmManager, apTrader};

/// Which of the firm's deals a withdrawal looks among, the sent ("S") or the received ("R"): the deal's number says
/// which deal it is, and the confirmation lists that alone.
TParamInfo SentOrReceived(const char* deals) {
  return {.name = "SENTRECV", .value = deals, .visible = false};
}

/// The side of the deal that accepts one.
void TakeOtherSide(const PVynContext& context) {
  TVynParam* side = context->GetParams().Find("BUYSELL");
  if (!side) return;
  const QString offered = VarToStr(side->Value());
  if (offered == "B" || offered == "S") side->SetValue(offered == "B" ? "S" : "B");
}

/// What a deal's row gives the deal that replaces or copies it.
std::vector<TParamInfo> DealRowParams() {
  std::vector<TParamInfo> params;
  for (const char* name : {"DEALNO", "SECBOARD", "SECCODE", "BUYSELL", "PRICE", "QUANTITY", "CPFIRMID", "ACCOUNT",
                           "CLIENTCODE", "BROKERREF", "MATCHREF", "SETTLECODE"}) {
    params.push_back({name, "%" + QString(name)});
  }
  return params;
}

}  // namespace

TNegdealCommands::TNegdealCommands(TfmBaseMain& main) : TShellModule(main) {
  const auto complex = [this](const char* name, const char* caption, const TTransactionDialogClass& dialog) {
    Simple(name, {.caption = caption,
                  .category = "Negdeals",
                  .image = imgDeals,
                  .params = {{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}},
                  .roles = Traders,
                  .onExecute = [this, &dialog](const PVynContext& context) {
                    Main.ShowDialog(&dialog, context->GetParams());
                  }});
  };
  complex("NegdealComplex", "Enter &Complex Negdeal...", ClassOf<TdlgTransNegdealComplex>());
  complex("NegdealComplexCP", "Enter Complex Negdeal &with Member...", ClassOf<TdlgTransNegdealComplexCP>());
  complex("NegdealSwapComplex", "Enter SWAP Complex Negdeal...", ClassOf<TdlgTransNegdealSwapComplex>());
  complex("NegdealSwapComplexCP", "Enter SWAP Complex Negdeal with Member...",
          ClassOf<TdlgTransNegdealSwapComplexCP>());

  NegdealWd = Transact("NegdealWd",
                       {.caption = "&Withdraw Negdeal",
                        .category = "Negdeals",
                        .image = imgWithdraw,
                        .params = {{"DEALNO", "%DEALNO"}, SentOrReceived("S")},
                        .roles = Traders,
                        .onUpdate = [this](TAction& action) { EnableForActiveDeal(action, true, WdNegdealNotActive); }},
                       {.transaction = "WD_NEGDEAL", .confirmation = "withdraw negdeal #<DEALNO>"});
  NegdealReject =
      Transact("NegdealReject",
               {.caption = "&Reject Negdeal",
                .category = "Negdeals",
                .image = imgWithdraw,
                .params = {{"DEALNO", "%DEALNO"}, SentOrReceived("R")},
                .roles = Traders,
                .onUpdate = [this](TAction& action) { EnableForActiveDeal(action, false, RejectNegdealNotActive); }},
               {.transaction = "WD_NEGDEAL", .confirmation = "reject negdeal #<DEALNO>"});
  NegdealEdit = Simple(
      "NegdealEdit", {.caption = "C&hange Negdeal...",
                      .category = "Negdeals",
                      .image = imgEditOrder,
                      .params = DealRowParams(),
                      .roles = Traders,
                      .onUpdate = [this](TAction& action) { EnableForActiveDeal(action, true, EditNegdealNotActive); },
                      .onExecute = [this](const PVynContext& context) { EditNegdeal(context); }});
  NegdealCopy = Simple("NegdealCopy", {.caption = "Cop&y Negdeal...",
                                       .category = "Negdeals",
                                       .image = imgCopy,
                                       .params = DealRowParams(),
                                       .roles = Traders,
                                       .onUpdate =
                                           [this](TAction& action) {
                                             const IVynBrowser* browser = Main.GetActiveBrowser();
                                             const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
                                             action.setEnabled(row && row->Table()->Name() == "NEGDEALS");
                                           },
                                       .onExecute = [this](const PVynContext& context) { CopyNegdeal(context); }});
  // The sent deals are withdrawn, the received ones rejected.
  const auto byCondition = [this](const char* name, const char* caption, const char* sentRecv,
                                  const TTransactionDialogClass& dialog) {
    return Simple(
        name,
        {.caption = caption,
         .category = "Negdeals",
         .image = imgWithdrawAll,
         .params =
             {{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}, {"BUYSELL", "%BUYSELL"}, {"SENTRECV", sentRecv}},
         .roles = Traders,
         .onExecute = [this, &dialog](const PVynContext& context) { Main.ShowDialog(&dialog, context->GetParams()); }});
  };
  NegdealWdCondition =
      byCondition("NegdealWdCondition", "Withdraw Negdeals by Co&ndition...", "S", ClassOf<TdlgTransWdNegdeals>());
  NegdealRejectCondition = byCondition("NegdealRejectCondition", "Reject Negdeals by Con&dition...", "R",
                                       ClassOf<TdlgTransRejectNegdeals>());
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
  if (auto* orders = Main.FindModule<TOrderCommands>()) {
    orders->EditGroup->Items.push_back(NegdealEdit);
    orders->WdGroup->Items.insert(orders->WdGroup->Items.end(), {NegdealWd, NegdealReject});
  }
  if (auto* market = Main.FindModule<TMarketTables>()) {
    TVynActionItems& offered = market->ctxNegdeals->Items;
    offered.insert(offered.end(), {{NegdealEdit, {aoRequireRecord, aoDefault}},
                                   {NegdealCopy, aoRequireRecord},
                                   {NegdealWd, aoRequireRecord},
                                   {NegdealReject, aoRequireRecord},
                                   nullptr,
                                   NegdealWdCondition,
                                   NegdealRejectCondition,
                                   nullptr,
                                   {Main.FindAction("AcceptPacket"), aoRequireRecord}});
    // A dealer's quote is taken by a deal that accepts it.
    market->ctxQuotes->Items.push_back({Main.FindAction("AcceptPacket"), {aoRequireRecord, aoDefault}});
  }
  // The shell offers the accept packet wherever rows are marked; a firm's own deals are no offer to it.
  if (TAction* accept = Main.FindAction("AcceptPacket")) {
    accept->OnUpdate = [this, marked = std::move(accept->OnUpdate)](TAction& action) {
      if (marked) marked(action);
      if (action.isEnabled() && NoMarkedDealOffered()) action.setEnabled(false);
    };
  }
}

void TNegdealCommands::SessionOpening() {
  TShellModule::SessionOpening();
  // The settlement accounts name the firms that the user's firm clears for, whose deals it withdraws or rejects.
  if (!IsAdministrator() && Main.MainStore().Tables().Find("BANKACC")) UlmarManager().LoadTable("BANKACC");
}

void TNegdealCommands::EnableForActiveDeal(TAction& action, bool sent, const TText& notActive) const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  if (!row || row->Table()->Name() != "NEGDEALS") return action.setEnabled(false);
  // An administrator withdraws any deal that isn't offered to the own firm.
  const bool side = IsAdministrator() ? (row->AsString("CPFIRMID") == UlmarManager().FirmID()) != sent
                                      : ActsFor(row->AsString(sent ? "FIRMID" : "CPFIRMID"));
  if (!side) return action.setEnabled(false);
  if (row->AsChar("STATUS") != u'O') return action.Refuse([&] { return notActive(row->AsString("DEALNO")); });
  action.setEnabled(true);
}

bool TNegdealCommands::NoMarkedDealOffered() const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynGridBookmarks* marked = browser ? browser->GetSelection() : nullptr;
  const TVynView* view = browser ? browser->GetDataSet() : nullptr;
  // An administrator accepts in the name of the member that a deal is offered to.
  if (!marked || marked->Count() == 0 || !view || IsAdministrator()) return false;
  const QString table = view->Table()->Name();
  // A dealer's quote is an offer to every firm but his own, which can't deal with itself.
  const bool quotes = table == "QUOTES" && view->Table()->Store() == &Main.MainStore();
  if (table != "NEGDEALS" && !quotes) return false;
  for (int i = 0; i < marked->Count(); ++i) {
    const TVynRecord* row = marked->GetItem(i);
    if (quotes ? row->AsString("FIRMID") != UlmarManager().FirmID() : ActsFor(row->AsString("CPFIRMID"))) return false;
  }
  return true;
}

bool TNegdealCommands::ActsFor(const QString& firm) const {
  if (firm == UlmarManager().FirmID()) return true;
  TVynTable* accounts = Main.MainStore().Tables().Find("BANKACC");
  if (!accounts) return false;
  const auto& rows = accounts->GetDefaultView()->Records();
  return std::any_of(rows.begin(), rows.end(), [&](const TVynRecord* row) { return row->AsString("FIRMID") == firm; });
}

void TNegdealCommands::ShowNegdealDialog(const TVynParams& params, TDialogMode mode) {
  const QChar type = Main.GetSecInstrType(Main.FindSecurity(params));
  Main.ShowDialog(&NegdealDialogClass(type, mode), params, mode);
}

void TNegdealCommands::CopyNegdeal(const PVynContext& context) {
  TVynParams params = context->GetParams();
  params.Delete("DEALNO");
  TOrderAccount::NameAccountFirm(params);
  ShowNegdealDialog(params, dmEnter);
}

void TNegdealCommands::EditNegdeal(const PVynContext& context) {
  TVynParams deal = context->GetParams();
  TOrderAccount::NameAccountFirm(deal);
  TVynParams withdrawal;
  withdrawal.Put("DEALNO", deal.Get("DEALNO"));
  withdrawal.Put("SENTRECV", "S");
  Main.ExecuteNoUI("WD_NEGDEAL", withdrawal, {this, [this, deal](TKelmaJob& job) {
                                                if (job.Success) ShowNegdealDialog(deal, dmEdit);
                                              }});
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
  // Received deals and quotes are accepted only by those who may accept them.
  const bool accepting = NegdealAccept->isVisible();
  for (const bool swap : {false, true}) {
    const QString table = "SYS_PKT_" + TransactionFor(swap, administrator);
    // A deal names the quote that it accepts where the exchange takes deals on quotes.
    const TVynTable* packet = UlmarManager().FindVynTable(table);
    const bool onQuotes = packet && packet->Columns().Find("ACCEPTEDQUOTENO");
    manager.Add(swap ? SwapNegdealsPosition : NegdealsPosition,
                {.caption = (swap ? PktSwapNegdeals : PktNegdeals)(),
                 .transName = TransactionFor(swap, administrator),
                 .tableName = table,
                 .acceptAction = accepting ? NegdealAccept : nullptr,
                 .acceptClass = accepting ? &ClassOf<TdlgAcceptPacket>() : nullptr,
                 .columns = onQuotes ? columns + ",ACCEPTEDQUOTENO" : columns,
                 .frame = &TfrmBaseOrderPacket::Make<TfrmNegdealPacket>});
  }
}

void TNegdealCommands::EnumOrderTypes(TEnumOrderTypesBroadcast& types) const {
  const bool administrator = IsAdministrator();
  EnumPacketKind(types, {"NEGDEALS", "QUOTES"},
                 [administrator](bool swap) { return TransactionFor(swap, administrator); });
}

void TNegdealCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

void RegisterNegdealDialogs() {
  RegisterClasses<TdlgTransNegdeal, TdlgTransNegdealSwap, TdlgTransNegdealComplex, TdlgTransNegdealComplexCP,
                  TdlgTransNegdealSwapComplex, TdlgTransNegdealSwapComplexCP, TdlgDualNegdeal, TdlgDualNegdealSwap,
                  TdlgTransWdOrders, TdlgTransWdNegdeals, TdlgTransRejectNegdeals>();
  RegisterNonModalDialogs<TdlgTransNegdeal, TdlgTransNegdealSwap, TdlgTransNegdealComplex, TdlgTransNegdealComplexCP,
                          TdlgTransNegdealSwapComplex, TdlgTransNegdealSwapComplexCP, TdlgDualNegdeal,
                          TdlgDualNegdealSwap, TdlgTransWdOrders, TdlgTransWdNegdeals, TdlgTransRejectNegdeals>();
}

}  // namespace salvent
