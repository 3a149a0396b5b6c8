#include "edition/tables/MarketTables.h"

#include "edition/tables/RowColors.h"
#include "platform/Text.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"

namespace salvent {
namespace {

constexpr char OrderFields[] = "ORDERNO,ORDERTIME,SECCODE,BUYSELL,PRICE,QUANTITY,BALANCE,STATUS,VALUE,ACCOUNT,USERID";
/// A received deal names the offering firm in FIRMID and the receiving one in CPFIRMID; both are shown by name.
constexpr char NegdealFields[] =
    "DEALNO,DEALTIME,SECCODE,BUYSELL,PRICE,QUANTITY,STATUS,VALUE,FIRMID.TEXT,CPFIRMID.TEXT,SETTLECODE,ACCOUNT,USERID";
/// The dealers' standing quotes, each by the name of the dealer's firm.
constexpr char QuoteFields[] = "QUOTENO,QUOTETIME,SECCODE,BUYSELL,PRICE,QUANTITY,STATUS,FIRMID.TEXT";
/// A cancelled trade stays in the table, marked, on both sides.
constexpr char TradeFields[] =
    "TRADENO,TRADETIME,SECCODE,BUYSELL,PRICE,QUANTITY,VALUE,SETTLEDATE,ORDERNO,ACCOUNT,USERID,CANCELLED";

/// The windows that show one firm's rows of a reference table; each follows the firm chosen in a firms window.
const struct {
  const char *code, *caption, *category, *table;
  int image = imgNone;
} FirmTables[] = {
    {"FirmUsers", "Firm Users", "Tables", "USERS", imgUsers},
    {"FirmBankAcc", "Firm Settlement Accounts", "Tables", "BANKACC", imgMoney},
    {"FirmTrdAcc", "Firm Trading Accounts", "Tables", "TRDACC", imgAccounts},
    {"RiskFirmUsers", "Firm Users (clear. sys.)", "Tables.Clearing", "RISK_USERS"},
};

std::vector<TParamInfo> SecurityParams() {
  return {{"SECCODE", "%SECCODE"}, {"SECBOARD", "%SECBOARD"}};
}

/// The firm's orders, or the rows of another table of orders, deals or quotes, by their number.
TBrowseInfo OrdersOf(TVynActionGroup* actions, const char* table = "ORDERS", const char* fields = OrderFields,
                     const char* order = "ORDERNO") {
  return {.table = table,
          .fields = fields,
          .order = order,
          .options = {boRowHilight, boMultiSelect, boKeepOnLast},
          .actions = actions,
          .colors = OrderColors(),
          .onFormat = FormatOrder};
}

/// The trades of the trading system, or those that its clearing system keeps.
TBrowseInfo TradesOf(TVynActionGroup* actions, const char* table = "TRADES") {
  return {.table = table,
          .fields = TradeFields,
          .order = "TRADENO",
          .options = {boRowHilight, boMultiSelect, boKeepOnLast},
          .actions = actions,
          .colors = TradeColors(),
          .onFormat = FormatTrade};
}

/// The rows of a reference table, coloured by their status.
TBrowseInfo StatusRowsOf(const char* table) {
  return {.table = table, .options = {boRowHilight, boMultiSelect}, .colors = StatusColors(), .onFormat = FormatStatus};
}

}  // namespace

TMarketTables::TMarketTables(TfmBaseMain& main) : TShellModule(main) {
  DeclareOrderBook();
  DeclareOwnTables();
  DeclareReferenceTables();
}

TContextInfo TMarketTables::OfSecurity(const char* caption, int image) const {
  return {.caption = caption,
          .category = "Tables",
          .image = image,
          .params = SecurityParams(),
          .onUpdate = [this](TAction& action) { Main.EnableForChosenSecurity(action); }};
}

void TMarketTables::DeclareOrderBook() {
  TContextInfo orderBook = OfSecurity("Order &Book", imgOrderBook);
  orderBook.shortcut = "F4";
  Browse("Orderbook", orderBook,
         {.table = "EXT_ORDERBOOK",
          .fields = "BUYSELL,PRICE,QUANTITY,NUMORDERS,MYORDERS",
          .order = "PRICE desc",
          .actions = ctxOrderbook,
          .colors = BookColors(),
          .onFormat = FormatSide,
          .onGetText = BookSideText});
  Browse("Negdealbook", OfSecurity("Negotiated Deal Boo&k", imgDeals),
         {.table = "NEGDEALBOOK",
          .fields = "BUYSELL,PRICE,QUANTITY,SETTLECODE,SETTLEDATE,FIRMID.TEXT,ORDERNO",
          .order = "PRICE desc",
          .colors = BookColors(),
          .onFormat = FormatSide,
          .onGetText = BookSideText});
}

void TMarketTables::DeclareOwnTables() {
  Browse("Orders", {.caption = "&Orders", .category = "Tables", .image = imgOrders}, OrdersOf(ctxOrders));
  Browse("Negdeals", {.caption = "&Negotiated Deals", .category = "Tables", .image = imgDeals},
         OrdersOf(ctxNegdeals, "NEGDEALS", NegdealFields, "DEALNO"));
  Browse("Quotes", {.caption = "Dealers' &Quotes", .category = "Tables", .image = imgDeals},
         OrdersOf(ctxQuotes, "QUOTES", QuoteFields, "QUOTENO"));
  Browse("Trades", {.caption = "&Trades", .category = "Tables", .image = imgTrades}, TradesOf(ctxTrades));
  Browse("Positions", {.caption = "&Positions", .category = "Tables", .image = imgPositions},
         {.table = "POSITIONS",
          .fields = "CURRCODE,TAG,BANKACCID,OPENBAL,CURRENTPOS,PLANNEDPOS,ORDERBUY,ORDERSELL,NETOBL",
          .order = "CURRCODE,TAG,BANKACCID",
          .actions = ctxPositions});
  Browse("SecOrders", OfSecurity("Orders by Security", imgOrders), OrdersOf(ctxOrders));
  Browse("SecTrades", OfSecurity("Trades by Security", imgTrades), TradesOf(ctxTrades));
  Browse("RiskTrades", {.caption = "Trades (clear. sys.)", .category = "Tables.Clearing", .image = imgTrades},
         TradesOf(ctxTrades, "RISK_TRADES"));
}

void TMarketTables::DeclareReferenceTables() {
  const struct {
    const char *code, *caption, *category, *table;
    int image = imgNone;
  } tables[] = {
      {"Markets", "&Markets", "Tables.MarketData", "MARKETS"},
      {"Instruments", "&Groups of Instruments", "Tables.MarketData", "INSTRUMENTS"},
      {"SettleCodes", "&Settlement Codes", "Tables.MarketData", "SETTLECODES"},
      {"Users", "&Users", "Tables", "USERS", imgUsers},
      {"BankAcc", "Settlement &Accounts", "Tables", "BANKACC", imgMoney},
      {"TrdAcc", "T&rading Accounts", "Tables", "TRDACC", imgAccounts},
      {"RiskUsers", "Users (clear. sys.)", "Tables.Clearing", "RISK_USERS"},
      {"RiskBankAcc", "Settlement Accounts (clear. sys.)", "Tables.Clearing", "RISK_BANKACC"},
      {"RiskTrdAcc", "Trading Accounts (clear. sys.)", "Tables.Clearing", "RISK_TRDACC"},
  };
  for (const auto& table : tables) {
    Browse(table.code, {.caption = table.caption, .category = table.category, .image = table.image},
           StatusRowsOf(table.table));
  }
  for (const auto& table : FirmTables) {
    Browse(table.code,
           {.caption = table.caption,
            .category = table.category,
            .image = table.image,
            .params = {{.name = "FIRMID", .value = "%FIRMID", .options = {poStorable, poFirmId}}},
            .onUpdate = &TmdlTEBaseActions::FirmPositionsUpdate},
           StatusRowsOf(table.table));
  }
}

void TMarketTables::FormCreate() {
  TVynBrowseAction& securities = Main.BrowseAction("Secs");
  // The board beside the code, as an instrument trades on several boards: its rows would read alike without it.
  securities.Fields = SplitCommaText(
      u"SECCODE,SECBOARD,BIDDEPTH,BID,OFFER,OFFERDEPTH,LAST,CHANGE,QTY,TIME,LOW,HIGH,WAPRICE,NUMTRADES,VOLTODAY");
  TVynActionItems& offered = securities.Actions->Items;
  offered.insert(offered.begin(), {{Main.FindAction("Orderbook"), {aoRequireRecord, aoDefault}},
                                   {Main.FindAction("Negdealbook"), aoRequireRecord},
                                   {Main.FindAction("SecOrders"), aoRequireRecord},
                                   {Main.FindAction("SecTrades"), aoRequireRecord},
                                   nullptr});

  TVynBrowseAction& allTrades = Main.BrowseAction("AllTrades");
  for (const TKelmaColorsInfo& colors : SideColors()) allTrades.Colors().Add(colors);
  allTrades.OnFormat = FormatSide;
}

void TMarketTables::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

void TMarketTables::HandleBroadcast(TBroadcast& broadcast) {
  TShellModule::HandleBroadcast(broadcast);
  if (broadcast.Reason() != irRegisterRelations) return;
  if (TMasterPeer* firms = broadcast.As<TRegisterRelationsBroadcast>().FirmMaster) {
    for (const auto& table : FirmTables) firms->Add(FindContextAction(this, table.code), "FIRMID", rkExplicit);
  }
}

}  // namespace salvent
