#include "edition/orders/OrderInfoCommands.h"

#include "edition/dialogs/OrderInfoDialogs.h"
#include "edition/tables/MarketTables.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "foundation/translation/Texts.h"
#include "store/criteria/RecordParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/transactions/dialogs/OneOrderDialog.h"
#include "ui/transactions/frames/TransElemPricePMLFrame.h"

namespace salvent {
namespace {

constexpr TText NoOrderInfo{"NoOrderInfo", "Can't get info for order/negdeal #%s"};

}  // namespace

TOrderInfoCommands::TOrderInfoCommands(TfmBaseMain& main) : TShellModule(main) {
  Simple("OrderInfo", {.caption = "Order &Information...",
                       .category = "Query",
                       .image = imgInformation,
                       .onUpdate = [this](TAction& action) { action.setEnabled(ChosenOrder() != nullptr); },
                       .onExecute = [this](const PVynContext&) { ShowOrderInfo(ChosenOrder()); }});
  Simple("PriceLimits", {.caption = "&Price Limits...",
                         .category = "Query",
                         .image = imgLimits,
                         .params = {{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}, {"SETTLECODE", "%SETTLECODE"}},
                         .onUpdate =
                             [this](TAction& action) {
                               const IVynBrowser* browser = Main.GetActiveBrowser();
                               action.setEnabled(browser && Main.FindSecurity(browser->GetCurrent()));
                             },
                         .onExecute =
                             [](const PVynContext& context) {
                               const TVynParams& params = context->GetParams();
                               TdlgPriceLimit::Display(params.Get("SECBOARD"), params.Get("SECCODE"),
                                                       params.Get("SETTLECODE"));
                             }});
  TfrmTransElemPricePML::OnShowPriceLimits = &TdlgPriceLimit::Display;
}

TOrderInfoCommands::~TOrderInfoCommands() {
  TfrmTransElemPricePML::OnShowPriceLimits = nullptr;
}

void TOrderInfoCommands::FormCreate() {
  // The number typed is looked up among the orders and the deals, and shown in the information window.
  if (auto* query = dynamic_cast<TVynContextAction*>(Main.FindAction("OneOrderInfo"))) {
    query->OnExecute = [this](const PVynContext& context) { AskOrderInfo(context); };
  }
  if (auto* market = Main.FindModule<TMarketTables>()) {
    for (TVynActionGroup* rows : {market->ctxOrders, market->ctxNegdeals}) {
      rows->Items.push_back(nullptr);
      rows->Items.push_back({Main.FindAction("OrderInfo"), aoRequireRecord});
    }
  }
  if (auto* tables = Main.FindModule<TTableCommands>()) {
    tables->ctxSecs->Items.push_back({Main.FindAction("PriceLimits"), aoRequireRecord});
  }
}

void TOrderInfoCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

const TVynRecord* TOrderInfoCommands::ChosenOrder() const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  const QString table = row ? row->Table()->Name() : QString();
  return table == "ORDERS" || table == "NEGDEALS" ? row : nullptr;
}

void TOrderInfoCommands::ShowOrderInfo(const TVynRecord* row) {
  if (!row) return;
  TVynParams params;
  RecordToParams(row, params);
  const auto dialog = CreateOwned<TdlgOrderInfo>(&Main);
  dialog->Show(params);
}

void TOrderInfoCommands::AskOrderInfo(const PVynContext& context) {
  const std::optional<std::int64_t> number = TdlgOneOrder::Ask(&Main, context->GetParams());
  if (!number) return;
  const Variant wanted = *number;
  UlmarManager().LoadTable("ONEORDER", TVynParams{{"ORDERNO", wanted}}, true,
                           {this, [this, wanted](TKelmaJob&) { OnOrderInfoLoaded(wanted); }}, tltInfoRequest);
}

void TOrderInfoCommands::OnOrderInfoLoaded(const Variant& number) {
  const TVynTable* orders = UlmarManager().Store().Tables().Find("ONEORDER");
  if (const TVynRecord* order = orders ? orders->Records().Find({number}) : nullptr) return ShowOrderInfo(order);
  // Orders and deals are numbered in one series, and a deal is found among the firm's own. Those in the store may
  // not yet hold a deal made a moment ago, or may not have come at all: they are asked for as they stand now.
  if (!UlmarManager().Store().Tables().Find("NEGDEALS")) return ShowNoOrderInfo(number);
  // Where the exchange doesn't give them, the store's deals are all there is to look in.
  UlmarManager().LoadTable("NEGDEALS", {}, true, {this, [this, number](TKelmaJob&) { OnDealsLoaded(number); }},
                           tltInfoRequest);
}

void TOrderInfoCommands::OnDealsLoaded(const Variant& number) {
  const TVynTable* deals = UlmarManager().Store().Tables().Find("NEGDEALS");
  if (const TVynRecord* deal = deals ? deals->Records().Find({number}) : nullptr) return ShowOrderInfo(deal);
  ShowNoOrderInfo(number);
}

void TOrderInfoCommands::ShowNoOrderInfo(const Variant& number) {
  MessageDlg(&Main, NoOrderInfo(VarToStr(number)), mtError, {mrOk});
}

}  // namespace salvent
