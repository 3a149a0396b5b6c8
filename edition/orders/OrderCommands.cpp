#include "edition/orders/OrderCommands.h"

#include "edition/dialogs/DualOrderDialogs.h"
#include "edition/dialogs/OrderDialog.h"
#include "edition/dialogs/WdConditionDialogs.h"
#include "edition/orders/OrderOptionsSheet.h"
#include "edition/orders/OrderPacketFrame.h"
#include "edition/tables/MarketTables.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/QELTables.h"
#include "foundation/translation/Texts.h"
#include "market/accounts/OrderAccount.h"
#include "market/members/UserFirmJunction.h"
#include "market/netting/LiquidationNetting.h"
#include "store/criteria/RecordParams.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/actions/RowNames.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/shell/options/SetupDialog.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"
#include "ui/transactions/packets/OrdersToPacketDialog.h"

namespace salvent {
namespace {

constexpr TVynActionRoles Traders = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apFirmManager, apTrader};

constexpr TText WdOrderNotActive{"WdOrderNotActive", "Order #%s is not active and can't be withdrawn."};
constexpr TText EditOrderNotActive{"EditOrderNotActive", "Order #%s is not active and can't be changed."};
constexpr TText OrderNotYours{"OrderNotYours",
                              "Order #%s is not yours: only the firm's managers and administrators act on other "
                              "traders' orders."};
constexpr TText FewOrdersMarked{"FewOrdersMarked",
                                "Withdraw Marked Orders takes two or more orders marked with Ctrl+click; Withdraw "
                                "Order (Ctrl+Del) takes back one."};
constexpr TText MarkedOrdersNotYours{"MarkedOrdersNotYours",
                                     "None of the marked orders is yours: only the firm's managers and administrators "
                                     "withdraw other traders' orders."};

constexpr TText OthersOrdersStay{"OthersOrdersStay",
                                 "%d of the marked orders %[is;are] not yours and will stay: only the firm's managers "
                                 "and administrators withdraw other traders' orders."};

/// The packet table of the orders of one kind.
QString OrderPacketTable(bool swap, bool administrator) {
  return "SYS_PKT_" +
         (swap ? TdlgTransOrderSwap::TransactionFor(administrator) : TdlgTransOrder::TransactionFor(administrator));
}

std::vector<TParamInfo> SecurityParams() {
  return {{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}};
}

/// What an order's row gives a new order; `remainder` takes the quantity that is still in the book.
std::vector<TParamInfo> OrderRowParams(bool remainder) {
  std::vector<TParamInfo> params = SecurityParams();
  params.push_back({"ORDERNO", "%ORDERNO"});
  params.push_back({"BUYSELL", "%BUYSELL"});
  params.push_back({"PRICE", "%PRICE"});
  params.push_back({"QUANTITY", remainder ? "%BALANCE" : "%QUANTITY"});
  for (const char* name : {"HIDDEN", "MKTLIMIT", "IMMCANCEL", "SPLITFLAG", "ACCOUNT", "CLIENTCODE", "BROKERREF"}) {
    params.push_back({name, "%" + QString(name)});
  }
  params.push_back({"USERFIRMID", "%USERID"});
  return params;
}

/// What an order's row gives the order that replaces or copies it, with the firm of its account. An administrator
/// enters that in the name of the row's user, and is asked first when it isn't the one that the firm's orders are
/// entered by; throws EAbort when the administrator refuses, or the firm has no such user.
TVynParams FromOrderRow(const PVynContext& context, bool administrator) {
  TVynParams params = context->GetParams();
  TOrderAccount::NameAccountFirm(params);
  const Variant user = params.Get("USERFIRMID");
  if (!administrator || IsReference(user) || VarToStr(user).isEmpty()) {
    params.Delete("USERFIRMID");
  } else if (TUserFirmJunction* junction = TUserFirmJunction::Instance()) {
    junction->CheckUser(VarToStr(user));
  }
  return params;
}

}  // namespace

TOrderCommands::TOrderCommands(TfmBaseMain& main) : TShellModule(main) {
  const auto enter = [this](const char* name, const char* caption, const char* shortcut, int image, QChar direction) {
    std::vector<TParamInfo> params = SecurityParams();
    if (!direction.isNull()) {
      params.push_back({"BUYSELL", QString(direction)});
      // A level of the book offers its price; an instrument has none to offer.
      params.push_back({"PRICE", "%PRICE"});
    }
    return Simple(name, {.caption = caption,
                         .category = "Orders",
                         .image = image,
                         .shortcut = shortcut,
                         .params = params,
                         .roles = Traders,
                         .onUpdate = [this](TAction& action) { Main.EnableForChosenSecurity(action); },
                         .onExecute = [this](const PVynContext& context) { EnterOrder(context); }});
  };
  OrderFromMenu = enter("OrderFromMenu", "&Enter...", "F2", imgOrders, {});
  OrderBuy = enter("OrderBuy", "&Buy...", "", imgBuy, u'B');
  OrderSell = enter("OrderSell", "&Sell...", "", imgSell, u'S');

  const auto onOrder = [this](TAction& action) {
    EnableForActiveOrder(action, &TOrderCommands::MayActOn, EditOrderNotActive);
  };
  const auto onWithdrawal = [this](TAction& action) {
    EnableForActiveOrder(action, &TOrderCommands::MayWithdraw, WdOrderNotActive);
  };
  WdOrders = Transact("WdOrders",
                      {.caption = "&Withdraw Order",
                       .category = "Orders",
                       .image = imgWithdraw,
                       .shortcut = "Ctrl+Del",
                       .params = {{"ORDERNO", "%ORDERNO"}},
                       .roles = Traders,
                       .onUpdate = onWithdrawal},
                      {.transaction = "WD_ORDER", .confirmation = "withdraw order #<ORDERNO>"});
  WdOrdersPkt = Simple("WdOrdersPkt", {.caption = "Withdraw &Marked Orders",
                                       .category = "Orders",
                                       .image = imgWithdraw,
                                       .roles = Traders,
                                       .onUpdate = [this](TAction& action) { WdMarkedUpdate(action); },
                                       .onExecute = [this](const PVynContext&) { WithdrawMarkedOrders(); }});
  WdOrdersOwn = Transact(
      "WdOrdersOwn",
      {.caption = "Withdraw &All My Orders",
       .category = "Orders",
       .image = imgWithdrawAll,
       .roles = Traders,
       .onPrepare = [](const PVynContext& context) { context->GetParams().Put("TRADERID", UlmarManager().UserID()); }},
      {.transaction = "WD_ORDERS", .confirmation = "withdraw all your active orders"});
  WdOrdersCondition = Simple("WdOrdersCondition",
                             {.caption = "Withdraw Orders by Co&ndition...",
                              .category = "Orders",
                              .image = imgWithdrawAll,
                              .params = {{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}, {"BUYSELL", "%BUYSELL"}},
                              .roles = Traders,
                              .onExecute = [this](const PVynContext& context) {
                                Main.ShowDialog(&ClassOf<TdlgTransWdOrders>(), context->GetParams());
                              }});
  EditOrderAction = Simple("EditOrder", {.caption = "&Change Order...",
                                         .category = "Orders",
                                         .image = imgEditOrder,
                                         .params = OrderRowParams(true),
                                         .roles = Traders,
                                         .onUpdate = onOrder,
                                         .onExecute = [this](const PVynContext& context) { EditOrder(context); }});
  CopyOrderAction = Simple("CopyOrder", {.caption = "C&opy Order...",
                                         .category = "Orders",
                                         .image = imgCopy,
                                         .params = OrderRowParams(false),
                                         .roles = Traders,
                                         .onUpdate =
                                             [this](TAction& action) {
                                               const IVynBrowser* browser = Main.GetActiveBrowser();
                                               const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
                                               action.setEnabled(row && row->Table()->Name() == "ORDERS");
                                             },
                                         .onExecute = [this](const PVynContext& context) { CopyOrder(context); }});
  EditGroup = Multi("EditGroup", {.caption = "EditGroup", .category = "Orders", .image = imgEditOrder},
                    {.items = {EditOrderAction}, .defaultAction = EditOrderAction});
  WdGroup = Multi("WdGroup", {.caption = "WdGroup", .category = "Orders", .image = imgWithdraw},
                  {.items = {WdOrders}, .defaultAction = WdOrders});
}

void TOrderCommands::FormCreate() {
  if (auto* tables = Main.FindModule<TTableCommands>()) {
    TVynActionItems& offered = tables->ctxSecs->Items;
    offered.insert(
        offered.begin(),
        {{OrderFromMenu, aoRequireRecord}, {OrderBuy, aoRequireRecord}, {OrderSell, aoRequireRecord}, nullptr});
  }
  if (auto* market = Main.FindModule<TMarketTables>()) {
    market->ctxOrders->Items = {{EditOrderAction, {aoRequireRecord, aoDefault}},
                                {CopyOrderAction, aoRequireRecord},
                                {WdOrders, aoRequireRecord},
                                WdOrdersPkt,
                                nullptr,
                                WdOrdersCondition,
                                WdOrdersOwn};
    TVynActionItems& book = market->ctxOrderbook->Items;
    book.insert(book.begin(), {{OrderBuy, aoRequireRecord}, {OrderSell, aoRequireRecord}, nullptr});
  }
}

void TOrderCommands::HandleBroadcast(TBroadcast& broadcast) {
  TShellModule::HandleBroadcast(broadcast);
  if (auto* types = dynamic_cast<TEnumOrderTypesBroadcast*>(&broadcast)) {
    EnumOrderTypes(*types);
    return;
  }
  // The profile's options are shown once a user is known.
  auto* preferences = dynamic_cast<TPreferencesExecuteBroadcast*>(&broadcast);
  if (!preferences || !preferences->SetupDialog.FShowUserOptions) return;
  TdlgBaseSetup& dialog = preferences->SetupDialog;
  auto* sheet = Create<TfrOrderOptions>();
  dialog.AddCustomSheet("OrderOptions", sheet->windowTitle(), sheet);
  dialog.AddToSheet("AdvancedPage", sheet->TurboOptions());
}

void TOrderCommands::GetOrderPackets(TOrderPacketManager& manager) {
  // After the messages' packets and before the firms' limits.
  constexpr int OrdersPosition = 110;
  constexpr int SwapOrdersPosition = 120;
  constexpr char Columns[] =
      "SECBOARD,SECCODE,BUYSELL,PRICE,QUANTITY,HIDDEN,MKTLIMIT,IMMCANCEL,SPLITFLAG,PRICEYIELDENTERTYPE,ACCOUNT,"
      "CLIENTCODE,BROKERREF";
  const bool administrator = IsAdministrator();
  const QString columns = administrator ? QString("USERFIRMID,TRDACCFIRMID,") + Columns : QString(Columns);
  manager.Add(OrdersPosition, {.caption = TranslateConst("PktOrders"),
                               .transName = TdlgTransOrder::TransactionFor(administrator),
                               .tableName = OrderPacketTable(false, administrator),
                               .dialogClass = &ClassOf<TdlgTransOrder>(),
                               .storeAction = CopyOrderAction,
                               .storeClass = &ClassOf<TdlgStoreOrdersToPacket>(),
                               .columns = columns,
                               .frame = &TfrmBaseOrderPacket::Make<TfrmOrderPacket>});
  manager.Add(SwapOrdersPosition, {.caption = TranslateConst("PktSwapOrders"),
                                   .transName = TdlgTransOrderSwap::TransactionFor(administrator),
                                   .tableName = OrderPacketTable(true, administrator),
                                   .dialogClass = &ClassOf<TdlgTransOrderSwap>(),
                                   .storeAction = CopyOrderAction,
                                   .storeClass = &ClassOf<TdlgStoreOrdersToPacket>(),
                                   .columns = columns,
                                   .frame = &TfrmBaseOrderPacket::Make<TfrmOrderPacket>});
}

void TOrderCommands::EnumOrderTypes(TEnumOrderTypesBroadcast& types) const {
  // An own order, or an order packet's row, is entered as an order of the kind of its instrument: a swap order for a
  // swap.
  const bool administrator = IsAdministrator();
  EnumPacketKind(types, {"ORDERS"}, [administrator](bool swap) {
    return swap ? TdlgTransOrderSwap::TransactionFor(administrator) : TdlgTransOrder::TransactionFor(administrator);
  });
}

void TOrderCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

void TOrderCommands::ShowOrderDialog(const TVynParams& params, TDialogMode mode) {
  Main.ShowDialog(&EntryDialogClass(Main.FindSecurity(params), mode), params, mode);
}

void TOrderCommands::EnterOrder(const PVynContext& context) {
  TVynParams params = context->GetParams();
  if (const TVynParam* price = params.Find("PRICE"); price && IsReference(price->Value())) params.Delete("PRICE");
  TLiquidationNetting::UpdateParams(params);
  ShowOrderDialog(params);
}

void TOrderCommands::CopyOrder(const PVynContext& context) {
  TVynParams params = FromOrderRow(context, IsAdministrator());
  params.Delete("ORDERNO");
  ShowOrderDialog(params);
}

void TOrderCommands::EditOrder(const PVynContext& context) {
  const TVynParams order = FromOrderRow(context, IsAdministrator());
  TVynParams withdrawal;
  withdrawal.Put("ORDERNO", order.Get("ORDERNO"));
  Main.ExecuteNoUI("WD_ORDER", withdrawal, {this, [this, order](TKelmaJob& job) {
                                              if (job.Success) ShowOrderDialog(order, dmEdit);
                                            }});
}

void TOrderCommands::EnableForActiveOrder(TAction& action, bool (TOrderCommands::*allowed)(const TVynRecord&) const,
                                          const TText& notActive) const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  if (!row || row->Table()->Name() != "ORDERS") return action.setEnabled(false);
  if (row->AsChar("STATUS") != u'O') return action.Refuse([&] { return notActive(row->AsString("ORDERNO")); });
  if (!(this->*allowed)(*row)) return action.Refuse([&] { return OrderNotYours(row->AsString("ORDERNO")); });
  action.setEnabled(true);
}

bool TOrderCommands::MayActOn(const TVynRecord& order) const {
  // A trader changes and withdraws his own orders, not a colleague's, as the exchange allows.
  const TVynColumn* user = order.Table()->Columns().Find("USERID");
  return !user || Main.MayActForOtherTraders() || UlmarManager().Principal().IsOwnUser(order.AsString(user));
}

bool TOrderCommands::MayWithdraw(const TVynRecord& order) const {
  if (MayActOn(order)) return true;
  // A sponsored client's master withdraws the client's orders too, though he changes none of them: a change enters the
  // order anew in the name of whoever changes it, which would take it out of the client's name and restrictions.
  const TKelmaIface* market = UlmarManager().Market();
  return market && market->UsersTable &&
         market->UsersTable->WorksUnder(order.AsString("USERID"), UlmarManager().UserID());
}

void TOrderCommands::WdMarkedUpdate(TAction& action) const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  if (!OrdersShown(browser) || !browser->GetCurrent()) return action.setEnabled(false);
  if (FocusOffMarks(browser)) return action.Refuse(FocusedRowNotMarked);
  if (!MultiRecOpEnabled(browser, false)) return action.Refuse(FewOrdersMarked);
  if (AnyMarkedMine(*browser->GetSelection())) return action.setEnabled(true);
  action.Refuse(MarkedOrdersNotYours);
}

bool TOrderCommands::AnyMarkedMine(const TVynGridBookmarks& marked) const {
  for (int i = 0; i < marked.Count(); ++i) {
    if (MayWithdraw(*marked.GetItem(i))) return true;
  }
  return false;
}

bool TOrderCommands::OrdersShown(const IVynBrowser* browser) {
  const TVynView* view = browser ? browser->GetGridView() : nullptr;
  return view && view->Table()->Name() == "ORDERS";
}

void TOrderCommands::WithdrawMarkedOrders() {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynGridBookmarks* marked = browser ? browser->GetSelection() : nullptr;
  if (!OrdersShown(browser) || !marked || marked->Count() == 0) return;
  // Those who may withdraw every order of the firm send no more than this many at once.
  constexpr int MaxOrdersAtOnce = 32;
  const auto active = [](const TVynRecord* row) { return row->AsChar("STATUS") == u'O'; };
  // A trader's marks may take in his colleagues' orders, which the exchange would refuse him one by one.
  int others = 0;
  for (int i = 0; i < marked->Count(); ++i) {
    if (const TVynRecord* row = marked->GetItem(i); active(row) && !MayWithdraw(*row)) ++others;
  }
  TdlgMultipleExecute::MassExecute(
      &Main, {.transName = "WD_ORDER",
              .params = {{"ORDERNO", "%ORDERNO"}, {"SECCODE", "%SECCODE"}},
              .prompt = TranslateConst("ConfirmWdOrdersPkt"),
              .view = browser->GetGridView(),
              .bookmarks = marked,
              .filter = [&](TVynRecord* row, const TVynParams*) { return active(row) && MayWithdraw(*row); },
              .compare = [](const TVynParams& a,
                            const TVynParams& b) { return VarCompareValue(a.Get("ORDERNO"), b.Get("ORDERNO")); },
              .transId =
                  [](const TVynParams& params) {
                    return TdlgMultipleExecute::NumberedId(params.Get("ORDERNO"), VarToStr(params.Get("SECCODE")));
                  },
              .nameRow = NameRow,
              .emptyText = TranslateConst("EmptyWdOrdersPkt"),
              .note = others > 0 ? OthersOrdersStay.Plural(others) : QString(),
              .limit = TMassExecuteLimit{MaxOrdersAtOnce, TranslateConst("TooManyWdOrdersPktM"),
                                         TranslateConst("TooManyWdOrdersPktT")}});
}

void EnumPacketKind(TEnumOrderTypesBroadcast& types, const QStringList& tables,
                    const std::function<QString(bool swap)>& transactionFor) {
  if (!types.Row) return;
  const QString rowTable = types.Row->Table()->Name();
  if (!tables.contains(rowTable) && rowTable != "SYS_PKT_" + transactionFor(false) &&
      rowTable != "SYS_PKT_" + transactionFor(true))
    return;
  types.List.append(transactionFor(IsSwapInstrument(ShellServices().FindSecurity(types.Row))));
}

void RegisterOrderDialogs() {
  RegisterClasses<TdlgTransOrder, TdlgTransOrderSwap, TdlgDualOrder, TdlgDualOrderSwap>();
  RegisterNonModalDialogs<TdlgTransOrder, TdlgTransOrderSwap, TdlgDualOrder, TdlgDualOrderSwap>();
}

}  // namespace salvent
