#include "ui/shell/commands/TableCommands.h"

#include "foundation/translation/Texts.h"
#include "platform/Text.h"
#include "store/criteria/ParamsXml.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {
namespace {

constexpr QRgb Alarm = 0xFFFF2B05;
constexpr QRgb White = 0xFFFFFFFF;
// A price that has just moved: a pale tint for the few seconds of the change, the direction in the text.
constexpr QRgb RiseTint = 0xFFDDF3E3;
constexpr QRgb RiseText = 0xFF0B6B33;
constexpr QRgb FallTint = 0xFFFBE3E0;
constexpr QRgb FallText = 0xFFA8231A;

constexpr TText CantLocateSecMsg{"CantLocateSecMsg", "Can't locate security"};
constexpr TText CantLocateSecText{"CantLocateSecText",
                                  "Perhaps, the \"Securities\" table is filtered. Remove the filter and repeat your "
                                  "search."};

constexpr TVynActionRoles Supervisors = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apCentralBank};

}  // namespace

TTableCommands::TTableCommands(TfmBaseMain& main) : TShellModule(main) {
  DeclareMarketData();
  DeclareSessionTables();
  ctxTransLog->Items = {{Command(
                             "ViewTransParams", {.caption = "&Details...", .category = "Session", .shortcut = "Return"},
                             [this] { ViewTransParams(); },
                             [this](TAction& action) {
                               const IVynBrowser* browser = Main.GetActiveBrowser();
                               action.setEnabled(browser && browser->GetCurrent() &&
                                                 MatchSource(browser->GetBrowseContext()->GetSource(),
                                                             {Main.FindContextAction("TransLog")}));
                             }),
                         TVynActionOptions{aoRequireRecord, aoDefault}}};
}

void TTableCommands::DeclareMarketData() {
  Browse("Secs",
         {.caption = "&Securities",
          .category = "Tables",
          .image = imgSecurities,
          .params = {{.name = "SYS_EXTERNALSECURITY", .relation = prEN, .visible = false}},
          .onExecute = [this](const PVynContext& context) { OpenSecurities(context); }},
         {.table = "SECURITIES",
          .order = "SECCODE,SECBOARD",
          .options = {boRowHilight, boMultiSelect},
          .actions = ctxSecs,
          .colors = {{.name = "Up", .caption = "Last Up", .back = RiseTint, .fore = RiseText},
                     {.name = "Down", .caption = "Last Down", .back = FallTint, .fore = FallText}}});

  Browse("Boards", {.caption = "Boards", .category = "Tables.MarketData"}, {.table = "BOARDS", .actions = ctxBoards});
  Browse("Firms", {.caption = "&Firms", .category = "Tables.MarketData", .image = imgFirms},
         {.table = "FIRMS", .actions = ctxFirms});
  Browse("RiskFirms", {.caption = "Firms (clear. sys.)", .category = "Tables.Clearing", .roles = Supervisors},
         {.table = "RISK_FIRMS",
          .fields = "FIRMNAME,FIRMID,TYPESTR,TYPE,STATUS,FULLCOVEREDFLAG",
          .order = "FIRMNAME",
          .actions = ctxFirms});
  Browse("AllTrades",
         {.caption = "All Trades",
          .category = "Tables.MarketData",
          .image = imgAllTrades,
          .roles = {apFirmManager, apTrader, apInvestor}},
         {.table = "ALL_TRADES",
          .fields = "TRADENO,TRADETIME,SECCODE,SECBOARD,PERIOD,BUYSELL,PRICE,QUANTITY,VALUE",
          .options = {boKeepOnLast, boRowHilight}});
  Browse("Currs",
         {.caption = "Currency Rates",
          .category = "Tables.MarketData",
          .image = imgMoney,
          .roles = Supervisors + TVynActionRoles{apFirmManager, apTrader, apInvestor, apClearingManager}},
         {.table = "CURRENCY", .fields = "CURRCODE,CURRENCYNAME,CROSSRATE,QUANTITY"});
  Browse("TradingStatuses",
         {.caption = "Trade Time History",
          .category = "Tables.MarketData",
          .roles = Supervisors + TVynActionRoles{apFirmManager, apTrader}},
         {.table = "TRADINGSTATUS",
          .fields = "TIME,SECCODE,SECBOARD,TRADINGSTATUS,EVENTTYPE",
          .order = "TIME,SECCODE,SECBOARD"});
  Browse("TradeTime",
         {.caption = "Trade Time",
          .category = "Tables.MarketData",
          .image = imgClock,
          .helpContext = 10300,
          .params = {{.name = "SYS_MARKETID",
                      .value = "%%MARKETID",
                      .relation = prEE,
                      .options = {poStorable, poCriteria},
                      .visible = false},
                     {.name = "STATUS", .value = "D", .relation = prNE, .visible = false}}},
         {.table = "TRADETIME",
          .fields = "TIME,RECID,GROUPTYPE,TYPE,STATUS,MARKETID,BOARDID,INSTRID,SECCODE",
          .hiddenFields = "CONFIRMATION",
          .order = "TIME,RECID",
          .actions = ctxTradeTime,
          .colors = {{.name = "Confirm", .caption = "Confirmation required", .back = Alarm, .fore = White}}});
}

void TTableCommands::DeclareSessionTables() {
  Browse("TransLog", {.caption = "&Transaction Log", .category = "Session", .image = imgTransactionLog},
         {.table = "SYS_TRANSLOG",
          .hiddenFields = "TIMESTAMP",
          .options = {boKeepOnLast, boRowHilight},
          .actions = ctxTransLog,
          .colors = {{.name = "Errors", .back = Alarm, .fore = White}}});
  Browse("BCMessages", {.caption = "&Messages", .category = "Tables", .image = imgMessages},
         {.table = "BCMESSAGES",
          .options = {boKeepOnLast, boRowHilight},
          .actions = ctxBCMessages,
          .colors = {{.name = "SentMessages", .caption = "Sent Messages", .back = 0xFFFFFF99}}});
}

void TTableCommands::OpenSecurities(const PVynContext& context) {
  TVynParams shown;
  const IVynDisplay* from = Main.GetActiveDisplay();
  if (from && from->GetContext() && !SameText(from->GetContext()->GetSource(), context->GetSource())) {
    shown = MakeParams({{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}});
    Main.GetActiveDisplay()->FillParams(shown);
    Main.Module<TActionHost>().MergeParams(shown, Main.GlobalParams);
  }
  Main.Execute(context);

  const TVynParam* board = shown.Find("SECBOARD");
  const TVynParam* code = shown.Find("SECCODE");
  auto* securities = dynamic_cast<IVynBrowser*>(Main.GetActiveDisplay());
  if (!board || !code || !securities || !SameText(securities->GetContext()->GetSource(), context->GetSource())) return;
  const Variant key[] = {board->Value(), code->Value()};
  if (const int row = securities->GetGridView()->Find(key, "SECBOARD,SECCODE"); row >= 0) {
    if (TVynGridBookmarks* selection = securities->GetSelection()) {
      selection->Clear();
      selection->Append(securities->GetGridView()->Records()[row]);
    }
    securities->SetFocused({securities->GetFocused().x(), row});
  } else if (SecMustBeShown) {
    MessageDlg(&Main, CantLocateSecMsg(), mtInformation, {mrClose}, {.contentText = CantLocateSecText()});
  }
}

void TTableCommands::ViewTransParams() {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  if (!row) return;
  TVynParams params;
  if (!row->GetIsNullN("PARAMS")) StrToParams(row->AsString("PARAMS"), params);
  const TDateTime time = row->GetIsNullN("TIME") ? TDateTime() : row->GetDataN("TIME").ToDateTime();
  const QString status = row->AsString("STATUS");
  ShowTransaction(&Main, time, row->AsString("TRANSACTION"), params,
                  status == "N"   ? tsError
                  : status == "Y" ? tsSuccess
                                  : tsUnknown,
                  row->AsString("MESSAGE"));
}

void TTableCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

}  // namespace salvent
