#include "reports/module/ReportsModule.h"

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaMessage.h"
#include "engine/model/MessageObserver.h"
#include "engine/session/TransactionResult.h"
#include "foundation/translation/Texts.h"
#include "reports/dialogs/ReportDialog.h"
#include "reports/dialogs/UsTradeDialogs.h"
#include "reports/dialogs/ViewReportDialog.h"
#include "settings/access/AccessManager.h"
#include "store/criteria/VynFilter.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/MultiAction.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/actions/RowNames.h"
#include "ui/transactions/framework/TransConfirmation.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"

namespace salvent {
namespace {

constexpr TText ConfirmReportWdAllTE{"ConfirmReportWdAllTE", "WITHDRAW ALL REPORTS ON THE MARKET"};
constexpr TText ConfirmCancelMarginCall{"ConfirmCancelMarginCall", "enter report for margin call #%s cancellation"};
constexpr TText ConfirmAcceptReport{"ConfirmAcceptReport", "accept report for trade #%s"};
constexpr TText ConfirmSimpleReport{"ConfirmSimpleReport", "enter urgent report for trade #%s"};
constexpr TText ConfirmAcceptCancelReport{"ConfirmAcceptCancelReport",
                                          "accept report for margin call #%s cancellation"};
constexpr TText NoUsTradesAndReports{"NoUsTradesAndReports",
                                     "\"Unsettled Trades\" and \"Reports\" tables are not completly downloaded yet"};
constexpr TText RetryLater{"RetryLater", "Try again later."};
constexpr TText ConfirmReportWd{"ConfirmReportWd", "withdraw report #%s"};
constexpr TText ConfirmReportWdOwn{"ConfirmReportWdOwn", "withdraw all own reports"};
constexpr TText ConfirmReportWdAll{"ConfirmReportWdAll", "WITHDRAW REPORTS OF ALL USERS OF THE FIRM"};
constexpr TText CantEditReport{"CantEditReport", "Unable to edit report."};
constexpr TText WdReportNotActive{"WdReportNotActive", "Report #%s is not active and can't be withdrawn."};

/// The report actions are for those who settle the firm's trades.
constexpr TVynActionRoles Settlers = {apFirmManager, apClearingManager};
/// The order methods of the currency market's boards on which the reports are offered.
constexpr std::int64_t ReportOrderMethods = 0x1000200404;

TParamInfo FromRow(const QString& name) {
  return {name, "%" + name};
}

/// The firm of an unsettled trade: the clearing firm where the table tells one.
TParamInfo FirmOfRow() {
  return {.name = "FIRMID", .value = "%CLEARINGFIRMID", .items = {"%CLEARINGFIRMID", "%FIRMID"}};
}

QChar Letter(const TVynRecord* row, const char* column, QChar fallback = {}) {
  return row ? row->AsChar(column, fallback) : QChar();
}

bool OneOf(QChar letter, const char* letters) {
  return !letter.isNull() && QString(letters).contains(letter);
}

TmdlReports* gInstance = nullptr;

}  // namespace

TmdlReports::TmdlReports(TfmBaseMain& main) : TShellModule(main) {
  gInstance = this;
  DeclareActions();
}

bool TmdlReports::IsWdAllMember() {
  return !AccessManager().UserRoleSafe().isEmpty() && AccessManager().MemberOf("WdAllTeOrders");
}

TmdlReports& TmdlReports::Instance() {
  if (!gInstance) throw EInvalidOperation("The reports module is not there");
  return *gInstance;
}

void TmdlReports::DeclareActions() {
  const auto simple = [this](const char* name, TContextInfo info, void (TmdlReports::*update)(TAction&),
                             TVynExecuteEvent execute) {
    if (info.roles.IsEmpty()) info.roles = Settlers;
    if (info.category.isEmpty()) info.category = "Actions";
    info.orderMethods = ReportOrderMethods;
    if (update) info.onUpdate = [this, update](TAction& action) { (this->*update)(action); };
    info.onExecute = std::move(execute);
    return Simple(name, info);
  };
  const auto execute = [this](auto method) {
    return [this, method](const PVynContext& context) { (this->*method)(context); };
  };

  ctxSentReports = Group("ctxSentReports");
  ctxRecvReports = Group("ctxRecvReports");
  ctxReports = Group("ctxReports");
  const std::vector<TParamInfo> reportsCriteria = {
      {.name = "SYS_MARKETID", .value = "GKO", .options = {poStorable, poCriteria}, .visible = false},
      {.name = "FIRMUSE", .value = "U", .relation = prNE, .options = {poStorable, poCriteria}, .visible = false}};
  std::vector<TParamInfo> sent = reportsCriteria;
  sent.push_back({.name = "FIRMID", .value = "%%FIRMID", .visible = false});
  SentReports = Browse("SentReports",
                       {.caption = "Sent &Reports",
                        .category = "Tables",
                        .image = imgSentReports,
                        .helpContext = 10250,
                        .params = sent,
                        .orderMethods = ReportOrderMethods,
                        .onPrepare = [this](const PVynContext&) { Main.PendingTables << GetUsTradesAction()->Table; }},
                       {.table = "REPORTS",
                        .fields = "REPORTNO,REPORTTIME,STATUS,VALUE,TRDACCID,CPFIRMID.TEXT,CPTRDACCID,WITHDRAWTIME,"
                                  "USERID,COMMISSION,REPORTTYPE,REPORTKIND,COMPBS,COMPVAL",
                        .hiddenFields = "COMMISSION",
                        .options = {boKeepOnLast, boRowHilight, boMultiSelect},
                        .actions = ctxSentReports,
                        .colors = {{.name = "OwnOrders", .caption = "Own reports", .back = 0xFFFFFF99}},
                        .onFormat = [this](const TVynCell& cell) {
                          const TVynRecord* row = cell.Record();
                          if (row && fReportsUserColumn && row->Table() == fReportsUserColumn->Table() &&
                              row->AsString(fReportsUserColumn) == UlmarManager().UserID())
                            cell.ApplyColors("OwnOrders");
                        }});
  std::vector<TParamInfo> received = reportsCriteria;
  received.push_back({.name = "CPFIRMID", .value = "%%FIRMID", .visible = false});
  received.push_back({.name = "STATUS", .value = "O", .visible = false});
  ReceivedReports =
      Browse("ReceivedReports",
             {.caption = "Recei&ved Reports",
              .category = "Tables",
              .image = imgReceivedReports,
              .helpContext = 10260,
              .params = received,
              .orderMethods = ReportOrderMethods,
              .onPrepare = [this](const PVynContext&) { Main.PendingTables << GetUsTradesAction()->Table; }},
             {.table = "REPORTS",
              .fields = "REPORTNO,REPORTTIME,VALUE,CPTRDACCID,FIRMID.TEXT,TRDACCID,COMMISSION,REPORTTYPE,"
                        "REPORTKIND,COMPBS,COMPVAL",
              .hiddenFields = "CPFIRMID,CPFIRMID.TEXT,WITHDRAWTIME,STATUS,USERID,USERID.TEXT,COMMISSION,"
                              "ACCURATE",
              .options = {boKeepOnLast, boRowHilight, boMultiSelect},
              .actions = ctxRecvReports});
  Reports = Browse("Reports",
                   {.caption = "&Reports",
                    .category = "Tables",
                    .image = imgReports,
                    .params = reportsCriteria,
                    .roles = {apTechAdmin, apClearingAdmin, apRegDavuzi, apFfmsInspector},
                    .orderMethods = ReportOrderMethods},
                   {.table = "REPORTS",
                    .hiddenFields = "COMMISSION",
                    .options = {boKeepOnLast, boRowHilight, boMultiSelect},
                    .actions = ctxReports});

  const std::vector<TParamInfo> reportOfRow = {FirmOfRow(), FromRow("TRDACCID"), FromRow("CPFIRMID"),
                                               FromRow("CPTRDACCID")};
  Report = simple("Report", {.caption = "Execution Report...", .image = imgEnterOrder, .params = reportOfRow}, nullptr,
                  [this](const PVynContext& context) { ReportExecute(context, false); });
  Report->OnUpdate = [this](TAction& action) { ReportUpdate(action, false); };
  ReportComplex = simple("ReportComplex", {.caption = "Co&mplex Execution Report...", .params = reportOfRow}, nullptr,
                         [this](const PVynContext& context) { ReportExecute(context, true); });
  ReportComplex->OnUpdate = [this](TAction& action) { ReportUpdate(action, true); };
  std::vector<TParamInfo> urgent = reportOfRow;
  urgent.insert(urgent.begin(), {"CLEARINGTYPE", "S"});
  SimpleReportIntermidiate =
      simple("SimpleReportIntermidiate", {.caption = "Urgent Report...", .params = urgent},
             &TmdlReports::SimpleReportUpdate, [this](const PVynContext& context) { ReportExecute(context, false); });
  SimpleReport = simple("SimpleReport",
                        {.caption = "Urgent Report",
                         .params = {FirmOfRow(),
                                    {"NUMTRADES", "1"},
                                    {"CLEARINGTYPE", "S"},
                                    FromRow("TRADENO"),
                                    FromRow("BUYSELL"),
                                    FromRow("URGENCYFLAG"),
                                    FromRow("CPREPORTNO"),
                                    FromRow("TYPE")}},
                        &TmdlReports::SimpleReportUpdate, execute(&TmdlReports::SimpleReportExecute));
  CancelMarginCall = simple(
      "CancelMarginCall",
      {.caption = "&Cancellation Report",
       .params = {FirmOfRow(), {"NUMTRADES", "1"}, FromRow("TRADENO"), FromRow("BUYSELL"), FromRow("CPREPORTNO")}},
      &TmdlReports::CancelMarginCallUpdate, execute(&TmdlReports::CancelMarginCallExecute));
  const auto special = [this](const char* name, const char* caption, std::function<bool(const TVynRecord&)> allows,
                              std::function<void(TVynRecord*, TVynParams&)> open, std::int64_t methods) {
    return Simple(name, {.caption = caption,
                         .category = "Actions",
                         .params = {FromRow("TRADENO"), FromRow("BUYSELL")},
                         .roles = Settlers,
                         .orderMethods = methods,
                         .onUpdate = [this, allows](TAction& action) { action.setEnabled(SpecialReportRow(allows)); },
                         .onExecute =
                             [this, allows, open](const PVynContext& context) {
                               if (TVynRecord* row = SpecialReportRow(allows)) open(row, context->GetParams());
                             }});
  };
  const auto letter = [](const TVynRecord& row, const char* column) { return row.AsChar(column, u' '); };
  CancelUsTrade = special(
      "CancelUsTrade", "Trade &Rejection Report...",
      [letter](const TVynRecord& row) { return letter(row, "STATUS") == u'U' && OneOf(letter(row, "TYPE"), "JNRX"); },
      [this](TVynRecord* row, TVynParams& params) { DoCancelUsTrade(row, params, dmEnter); }, ReportOrderMethods);
  CancelUsTrade->Params.Clear();
  EarlySettleUsTrade = special(
      "EarlySettleUsTrade", "Trade Early Settlement Report...",
      [letter](const TVynRecord& row) {
        return letter(row, "URGENCYFLAG") != u'Y' && letter(row, "STATUS") == u'U' && OneOf(letter(row, "TYPE"), "jx");
      },
      [this](TVynRecord* row, TVynParams& params) { DoEarlySettleUsTrade(row, params, dmEnter); }, ReportOrderMethods);
  OpenRepoSettleUsTrade = special(
      "OpenRepoSettleUsTrade", "Open Date REPO Trade Finalization Report...",
      [letter](const TVynRecord& row) {
        return letter(row, "STATUS") == u'U' && letter(row, "OPENREPOSTATUS") == u'Y' &&
               OneOf(letter(row, "TYPE"), "jrx");
      },
      [this](TVynRecord* row, TVynParams& params) {
        PutUsTradeRef(params, row);
        Main.ShowDialog(&ClassOf<TdlgTransOpenRepoSettleUsTrade>(), params, dmEnter);
      },
      0x1000200400);
  TransferSettleUsTrade = special(
      "TransferSettleUsTrade", "Confirmation Trade Settlement Report...",
      [letter](const TVynRecord& row) {
        return letter(row, "BUYSELL") == u'S' && letter(row, "STATUS") == u'U' && letter(row, "TYPE") == u'F' &&
               IsConfirmTranType(row);
      },
      [this](TVynRecord* row, TVynParams& params) {
        PutUsTradeRef(params, row);
        Main.ShowDialog(&ClassOf<TdlgTransTransferSettleUsTrade>(), params, dmEnter);
      },
      0x8);
  TransferSettleUsTrade->Roles = {};
  TransferSettleUsTrade->Params.Put("NUMTRADES", "1");
  ReportEdit =
      simple("ReportEdit",
             {.caption = "&Edit...",
              .image = imgEditOrder,
              .params = {FromRow("REPORTNO"), FromRow("SECBOARD"), FirmOfRow(), FromRow("TRDACCID"),
                         FromRow("CPFIRMID"), FromRow("CPTRDACCID"), FromRow("CLEARINGTYPE"), FromRow("REPORTKIND")}},
             &TmdlReports::ReportEditUpdate, execute(&TmdlReports::ReportEditExecute));
  ReportWd = simple("ReportWd",
                    {.caption = "&Withdraw",
                     .image = imgWithdraw,
                     .shortcut = "Del",
                     .params = {FromRow("REPORTNO"), FromRow("EARLYSETTLEREPORTNO")}},
                    &TmdlReports::ReportWdUpdate, execute(&TmdlReports::ReportWdExecute));
  ReportWdPkt =
      simple("ReportWdPkt",
             {.caption = "&Withdraw",
              .image = imgWithdraw,
              .shortcut = "Del",
              .params = {FromRow("REPORTNO"), {.name = "CPFIRMID.TEXT", .value = "%CPFIRMID.TEXT", .visible = false}}},
             nullptr, execute(&TmdlReports::ReportWdPktExecute));
  ReportWdPkt->OnUpdate = [this](TAction& action) { action.setEnabled(SeveralRows(fReportWdAllUpdateSet)); };
  ReportWdOwn = simple(
      "ReportWdOwn",
      {.caption = "Withdraw All &Own",
       .params = {{"TRADERID", "%%USERID"}},
       .roles = {apFirmManager},
       .onPrepare =
           [this](const PVynContext& context) { Main.PrepareTraderWithdrawParams(context->GetParams(), "TRADERID"); }},
      &TmdlReports::ReportWdAllUpdate, execute(&TmdlReports::ReportWdOwnExecute));
  ReportWdAll = simple("ReportWdAll", {.caption = "Withdraw A&ll...", .roles = {apTechAdmin, apFirmManager}},
                       &TmdlReports::ReportWdAllUpdate, execute(&TmdlReports::ReportWdAllExecute));
  AdminWdFirmReports = Transact("AdminWdFirmReports",
                                {.caption = "Withdraw Firm Reports...",
                                 .category = "AdminActions",
                                 .params = {FromRow("FIRMID")},
                                 .roles = {apTechAdmin},
                                 .orderMethods = ReportOrderMethods,
                                 .onUpdate = VynExecuteActionUpdate()},
                                {.transaction = "WD_REPORT",
                                 .confirmation = "withdraw all firm reports",
                                 .browsers = {{Reports, aoRequireRecord}, SentReports}});

  const auto viewParams = [](bool sent) {
    std::vector<TParamInfo> params = {FromRow("REPORTNO"), FromRow("SECCODE"),  FromRow("FIRMID"),
                                      FromRow("TRDACCID"), FromRow("CPFIRMID"), FromRow("CPTRDACCID")};
    if (sent) params.erase(params.begin() + 1);
    if (sent) params.insert(params.end(), {FromRow("CLEARINGTYPE"), FromRow("REPORTKIND")});
    return params;
  };
  const auto viewable = [this](const TActionSet* set) {
    return [this, set](TAction& action) {
      const TVynRecord* row = SingleRow(*set);
      action.setEnabled(row && OneOf(Letter(row, "STATUS"), "MO"));
    };
  };
  ReportView = simple("ReportView",
                      {.caption = "&View Trades...",
                       .params = viewParams(false),
                       .roles = {apTechAdmin, apDavuzi, apRegDavuzi},
                       .onUpdate = viewable(&fReportsSet)},
                      nullptr, [this](const PVynContext& context) { ReportViewExecute(context, true); });
  ReportViewSent =
      simple("ReportViewSent",
             {.caption = "&View Report Trades...", .params = viewParams(true), .onUpdate = viewable(&fSentReportsSet)},
             nullptr, [this](const PVynContext& context) { ReportViewExecute(context, true); });
  const std::vector<TParamInfo> counterparts = {{"CPREPORTNO", "%REPORTNO"},
                                                {"FIRMID", "%CPFIRMID"},
                                                {"TRDACCID", "%CPTRDACCID"},
                                                {"CPFIRMID", "%FIRMID"},
                                                {"CPTRDACCID", "%TRDACCID"}};
  ReportViewRecv = simple("ReportViewRecv", {.caption = "&View Report Trades...", .params = counterparts}, nullptr,
                          [this](const PVynContext& context) { ReportViewExecute(context, false); });
  ReportViewRecv->OnUpdate = [this](TAction& action) { action.setEnabled(SingleRow(fReceivedReportsSet)); };
  ReportAccept = simple("ReportAccept", {.caption = "&Accept...", .image = imgAccept, .params = counterparts},
                        &TmdlReports::ReportAcceptUpdate, execute(&TmdlReports::ReportAcceptExecute));
  const auto hidden = [](const QString& name, const QString& value) {
    return TParamInfo{.name = name, .value = value, .visible = false};
  };
  ReportAcceptPkt = simple("ReportAcceptPkt",
                           {.caption = "&Accept...",
                            .image = imgAccept,
                            .params = {hidden("REPORTNO", "%REPORTNO"), hidden("FIRMID.TEXT", "%FIRMID.TEXT"),
                                       hidden("REPORTTYPE", "%REPORTTYPE"), hidden("REPORTKIND", "%REPORTKIND"),
                                       hidden("COMPBS", "%!COMPBS"), hidden("COMPVAL", "%COMPVAL")}},
                           nullptr, execute(&TmdlReports::ReportAcceptPktExecute));
  ReportAcceptPkt->OnUpdate = [this](TAction& action) {
    const TVynStore* store = GetMainStore();
    action.setEnabled(store && IsEnhancedReportsMode(*store) && SeveralRows(fReceivedReportsSet));
  };
  UsTradesAccept = simple("UsTradesAccept",
                          {.caption = "Accept...",
                           .image = imgAccept,
                           .params = {FromRow("CPREPORTNO"), FirmOfRow(), FromRow("TRDACCID"), FromRow("CPFIRMID"),
                                      FromRow("CPTRDACCID"), FromRow("EARLYSETTLECPREPORTNO")}},
                          &TmdlReports::UsTradesAcceptUpdate, execute(&TmdlReports::ReportAcceptExecute));

  const auto custodian = [this](const char* name, const char* confirmation, const char* letter) {
    return Transact(name,
                    {.category = "Actions",
                     .params = {FromRow("TRADENO"), FromRow("BUYSELL"), {"ACCEPTDECLINE", letter}},
                     .roles = Settlers,
                     .orderMethods = ReportOrderMethods,
                     .onUpdate =
                         [this](TAction& action) {
                           const TVynRecord* row = SingleRow({GetUsTradesAction()});
                           action.setEnabled(row && AwaitsCustodian(*row));
                         }},
                    {.transaction = "CONFIRM_TRADE", .confirmation = confirmation, .options = eoHideParams});
  };
  CustodianConfirm = custodian("CustodianConfirm", "confirm the trade #<TRADENO>", "A");
  CustodianDecline = custodian("CustodianDecline", "decline the trade #<TRADENO>", "D");
  const auto custodianPkt = [this](const char* name, const char* letter) {
    TVynSimpleAction* action = Simple(
        name,
        {.caption = name,
         .category = "Actions",
         .params = {FromRow("TRADENO"), FromRow("BUYSELL"), {"ACCEPTDECLINE", letter}},
         .roles = Settlers,
         .orderMethods = ReportOrderMethods,
         .onUpdate = [this](TAction& action) { action.setEnabled(SeveralRows({GetUsTradesAction()})); },
         .onExecute = [this, letter](const PVynContext& context) { CustodianConfirmPktExecute(context, letter); }});
    return action;
  };
  CustodianConfirmPkt = custodianPkt("CustodianConfirmPkt", "A");
  CustodianDeclinePkt = custodianPkt("CustodianDeclinePkt", "D");

  TVynMultiAction* wdGroup = ReportWdGroup = Multi("ReportWdGroup", {.caption = "ReportWdGroup", .image = imgWithdraw},
                                                   {.items = {ReportWd, ReportWdPkt}, .defaultAction = ReportWd});
  TVynMultiAction* acceptGroup =
      Multi("ReportAcceptGroup", {.caption = "Accept...", .image = imgAccept},
            {.items = {ReportAccept, ReportAcceptPkt, UsTradesAccept}, .options = maCaption});
  Multi("ReportViewGroup", {.caption = "View Report Trades..."},
        {.items = {ReportViewRecv, ReportViewSent, ReportView}});
  CancelTradeGroup =
      Multi("CancelTradeGroup", {.caption = "CancelTradeGroup"}, {.items = {CancelMarginCall, CancelUsTrade}});
  CustodianConfirmGroup = Multi(
      "CustodianConfirmGroup", {.caption = "Confirm the Trade"},
      {.items = {CustodianConfirm, CustodianConfirmPkt}, .options = maCaption, .defaultAction = CustodianConfirm});
  CustodianDeclineGroup = Multi(
      "CustodianDeclineGroup", {.caption = "Decline the Trade"},
      {.items = {CustodianDecline, CustodianDeclinePkt}, .options = maCaption, .defaultAction = CustodianDecline});

  ctxSentReports->Items = {ReportEdit, wdGroup, AdminWdFirmReports, ReportWdOwn, nullptr, ReportViewSent};
  ctxRecvReports->Items = {{acceptGroup, aoDefault}, nullptr, ReportViewRecv};
  ctxReports->Items = {ReportEdit, wdGroup, AdminWdFirmReports, ReportWdOwn, nullptr, ReportView};
}

void TmdlReports::FormCreate() {
  SetupSets();
}

void RegisterReportDialogs() {
  RegisterClasses<TdlgTransReport, TdlgTransCancelUsTrade, TdlgTransEarlySettleUsTrade, TdlgTransOpenRepoSettleUsTrade,
                  TdlgTransTransferSettleUsTrade>();
  RegisterNonModalDialogs<TdlgTransReport>();
}

void TmdlReports::SetupSets() {
  fReportsSet = {Reports};
  fReceivedReportsSet = {ReceivedReports};
  fSentReportsSet = {SentReports};
  fReportEditUpdateSet = {GetUsTradesAction()};
  fReportUpdateSet = {GetUsTradesAction(), GetMarginCalls()};
  fReportWdAllUpdateSet = {SentReports, Reports};
}

void TmdlReports::SetupReportsAvailability() {
  TActionHost& host = Main.Module<TActionHost>();
  const bool firmView = !IsAdministrator() || GetSeparateAdminReports();
  host.CheckActionPresence(SentReports, firmView);
  host.CheckActionPresence(ReceivedReports, firmView);
  host.CheckActionPresence(Reports, !firmView);
}

void TmdlReports::InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) {
  TActionHost& host = Main.Module<TActionHost>();
  const bool reportsThere = store.Tables().Find("REPORTS") != nullptr;
  for (TVynBrowseAction* window : {SentReports, ReceivedReports, Reports}) {
    if (!reportsThere) host.CheckActionPresence(window, false);
  }
  if (reportsThere) SetupReportsAvailability();
  TVynMarketTypes markets = manager.MarketType();
  markets.Set(mktClearing, false);
  const bool trading = !markets.IsEmpty() && reportsThere;
  for (TVynContextAction* action : std::initializer_list<TVynContextAction*>{
           ReportView, ReportViewSent, ReportViewRecv, Report, ReportComplex, SimpleReport, CancelMarginCall,
           ReportEdit, ReportAccept, UsTradesAccept, SimpleReportIntermidiate, ReportAcceptPkt, ReportWd, ReportWdOwn,
           ReportWdAll, ReportWdPkt}) {
    host.CheckActionPresence(action, trading);
  }
  host.CheckActionPresence(CancelUsTrade, trading);
  host.CheckActionPresence(AdminWdFirmReports, true);
  // A special report exists where the engine takes the transaction that its dialog sends.
  const auto offers = [&manager](const QString& transaction) {
    return manager.FindTransaction(transaction) != nullptr;
  };
  host.CheckActionPresence(EarlySettleUsTrade, offers(TdlgTransEarlySettleUsTrade::DefaultTransName()));
  host.CheckActionPresence(OpenRepoSettleUsTrade, offers(TdlgTransOpenRepoSettleUsTrade::DefaultTransName()));
  host.CheckActionPresence(TransferSettleUsTrade, offers(TdlgTransTransferSettleUsTrade::DefaultTransName()));
  const bool custodian = IsAdministrator() || (AccessManager().FirmType() & 0x4) != 0;
  host.CheckActionPresence(CustodianConfirm, custodian);
  host.CheckActionPresence(CustodianConfirmPkt, CustodianConfirm->Market() != mktNone);
  host.CheckActionPresence(CustodianDecline, custodian);
  host.CheckActionPresence(CustodianDeclinePkt, CustodianDecline->Market() != mktNone);
  fUsTradesTable = store.Tables().Find(GetUsTradesAction()->Table);
  // The reports stay current while a window shows the unsettled trades, whose reports they are.
  TKelmaMessage* reports = ActionAccessible(ReceivedReports) ? manager.FindTable(ReceivedReports->Table) : nullptr;
  if (reports) {
    reports->AppendObserver(std::make_shared<TMessageObserver>(
        TUpdateEvent{}, [this](TKelmaMessage*, std::int64_t) { return GetSignalReportsEnabled() || UsTradesShown(); }));
  }
  // Several unsettled trades are marked only for the custodian's packets.
  GetUsTradesAction()->Options.Set(boMultiSelect, CustodianConfirm->Market() != mktNone);
}

void TmdlReports::OnKelmaStoreCreate(TVynStore& store) {
  if (!IsEnhancedReportsMode(store)) return;
  TVynTable* reports = store.Tables().Find(Reports->Table);
  if (!reports) return;
  for (const char* name : {"TRDACCID", "CPTRDACCID", "VALUE"}) {
    if (TVynColumn* column = reports->Columns().Find(name)) column->SetVisibility(viNothing);
  }
}

void TmdlReports::PrepareDrawing() {
  const TVynStore* store = GetMainStore();
  const TVynTable* sent = store ? store->Tables().Find(SentReports->Table) : nullptr;
  fReportsUserColumn = sent ? sent->Columns().Find("USERID") : nullptr;
}

void TmdlReports::SetupActionOptions() {}

void TmdlReports::GatherAdminParams(TVynParams&, const Variant&) const {}

bool TmdlReports::UsTradesShown() const {
  return fUsTradesTable &&
         std::ranges::any_of(fUsTradesTable->Views(), [](const TVynView* view) { return view->Info() != 0; });
}

IVynBrowser* TmdlReports::Window() const {
  return Main.GetActiveBrowser();
}

TVynRecord* TmdlReports::SingleRow(const TActionSet& set) const {
  const IVynBrowser* window = Window();
  if (!window || !SingleRecOpEnabled(window) || !MatchSource(window->GetBrowseContext()->GetSource(), set))
    return nullptr;
  return window->GetCurrent();
}

bool TmdlReports::SeveralRows(const TActionSet& set) const {
  const IVynBrowser* window = Window();
  return window && MatchSource(window->GetBrowseContext()->GetSource(), set) && MultiRecOpEnabled(window, false) &&
         !SingleRecOpEnabled(window);
}

bool TmdlReports::InMarginCalls() const {
  return SingleRow({GetMarginCalls()}) != nullptr;
}

TVynRecord* TmdlReports::FindReportRow(const Variant& reportNo) const {
  const TVynStore* store = GetMainStore();
  if (!store) return nullptr;
  return store->Tables().GetTable(ReceivedReports->Table)->Records().Find({reportNo});
}

TReportType TmdlReports::GetReportType(IVynContext& context, TVynRecord*& usTrade, TVynRecord*& report) {
  const IVynBrowser* window = Window();
  const TVynParams& params = context.GetParams();
  usTrade = report = nullptr;
  if (context.GetSource() != UsTradesAccept->Code()) {
    report = window ? window->GetCurrent() : nullptr;
    if (fUsTradesTable) {
      const Variant number = params.Get("CPREPORTNO");
      for (const char* column : {"CPREPORTNO", "EARLYSETTLECPREPORTNO"}) {
        const TVynColumn* found = fUsTradesTable->Columns().Find(column);
        if (!found || usTrade) continue;
        for (TVynRecord* row : fUsTradesTable->Records()) {
          if (VarEqual(row->GetDataC(found), number)) {
            usTrade = row;
            break;
          }
        }
      }
    }
  } else {
    usTrade = window ? window->GetCurrent() : nullptr;
    report = FindReportRow(params.Get("CPREPORTNO"));
    if (!report) report = FindReportRow(params.Get("EARLYSETTLECPREPORTNO"));
  }
  if (!usTrade || !report) {
    MessageDlg(NoUsTradesAndReports(), mtError, {mrCancel}, {.contentText = RetryLater()});
    return rtInvalid;
  }
  switch (report->AsChar("REPORTTYPE", QChar()).unicode()) {
    case u'C': return usTrade->AsChar("TYPE", QChar()) == u'D' ? rtCancelMarginCall : rtCancelUsTrade;
    case u'E': return rtEarlySettle;
    case u'O': return rtOpenRepo;
  }
  switch (report->AsChar("REPORTKIND", u'N').unicode()) {
    case u'1': return rtSingleTrade;
    case u'S': return rtSimple;
  }
  return rtMultiTrade;
}

void TmdlReports::PrepareReport(TVynParams& params, const TVynContextAction* action) const {
  if (!action) return;
  if (action == GetMarginCalls()) params.Put("$TYPE$", "D");
  if (MatchSource(action->Code(), fReportEditUpdateSet) || action == GetMarginCalls()) {
    for (const TVynParam& own : action->Params) params.Put(own.Name(), Null).Assign(own);
    const IVynBrowser* window = Window();
    if (window && MatchSource(window->GetBrowseContext()->GetSource(), fReportEditUpdateSet, {GetMarginCalls()}))
      PutUsTradeRef(params, window->GetCurrent());
  }
  if (!IsAdministrator()) params.Delete("FIRMID");
}

void TmdlReports::SetupReportFilter(const IVynBrowser* from) const {
  if (!from || !MatchSource(from->GetBrowseContext()->GetSource(), fReportEditUpdateSet)) {
    TdlgTransReport::SetDefaultCallerFilter(nullptr);
    return;
  }
  TVynParams criteria;
  const_cast<IVynBrowser*>(from)->CopyParams(criteria);
  for (int index = criteria.Count() - 1; index >= 0; --index) {
    const QString name = criteria[index].Name();
    if (name.compare("FIRMID", Qt::CaseInsensitive) != 0 && name.compare("BANKACCID", Qt::CaseInsensitive) != 0)
      criteria.Delete(index);
  }
  TVynFilter& filter = from->GetBrowseContext()->GetFilter();
  if (filter.Active()) {
    for (const TVynParam& own : filter.Params()) {
      if (own.Enabled()) criteria.Add().Assign(own);
    }
  }
  TdlgTransReport::SetDefaultCallerFilter(&criteria);
}

// Entering a report.

void TmdlReports::ReportUpdate(TAction& action, bool complex) {
  const TVynRecord* row = SingleRow(fReportUpdateSet);
  action.setEnabled(row && OneOf(Letter(row, "STATUS"), "GNU") && Letter(row, "TYPE") != u'F' &&
                    CanSendReportForUsTrade(row, false, complex || InMarginCalls()));
}

void TmdlReports::SimpleReportUpdate(TAction& action) {
  const TVynRecord* row = SingleRow(fReportEditUpdateSet);
  action.setEnabled(row && OneOf(Letter(row, "STATUS"), "GU") && Letter(row, "TYPE") != u'F' &&
                    CanSendReportForUsTrade(row, true, false));
}

void TmdlReports::ReportExecute(const PVynContext& context, bool complex) {
  TVynParams& params = context->GetParams();
  if (const IVynBrowser* window = Window()) {
    // The window's action may be the main window's or any module's, such as the margin calls of this one.
    PrepareReport(params, Main.FindContextAction(window->GetBrowseContext()->GetSource()));
    if (complex) params.Put("$COMPLEX$", true);
    SetupReportFilter(window);
  } else {
    TdlgTransReport::SetDefaultCallerFilter(nullptr);
  }
  Main.ShowDialog(&ClassOf<TdlgTransReport>(), params, dmEnter);
}

void TmdlReports::SimpleReportExecute(const PVynContext& context) {
  const TVynParams& params = context->GetParams();
  if (!SureToOverwriteCpReport(nullptr, params.Get("CPREPORTNO"), 1) ||
      !SureToClearNotUrgentTrade(nullptr, params.Get("URGENCYFLAG"), GetCheckUsTradeDates()))
    return;
  if (!ConfirmTransaction(nullptr, ConfirmSimpleReport(VarToStr(params.Get("TRADENO"))), "REPORT", {}, {})) return;
  Main.ExecuteNoUI("REPORT", params);
}

void TmdlReports::CancelMarginCallUpdate(TAction& action) {
  const TVynRecord* row = SingleRow({GetMarginCalls()});
  action.setEnabled(row && Letter(row, "STATUS") == u'U');
}

void TmdlReports::CancelMarginCallExecute(const PVynContext& context) {
  TVynParams& params = context->GetParams();
  QString transaction = "CANCEL_TRADE";
  if (IsAdministrator()) {
    transaction = "OPR_CANCEL_USTRADE";
    GatherAdminParams(params, params.Get("FIRMID"));
  }
  params.Delete("FIRMID");
  if (!SureToOverwriteCpReport(nullptr, params.Get("CPREPORTNO"), 1)) return;
  if (!ConfirmTransaction(nullptr, ConfirmCancelMarginCall(VarToStr(params.Get("TRADENO"))), "CANCEL_TRADE", {}, {}))
    return;
  Main.ExecuteNoUI(transaction, params);
}

// Editing: the report is withdrawn, and entered again with the same trades.

void TmdlReports::ReportEditUpdate(TAction& action) {
  const TVynRecord* row = SingleRow(fReportEditUpdateSet);
  bool enabled = row && Letter(row, "STATUS") == u'P';
  if (!enabled && (row = SingleRow({SentReports, Reports})))
    enabled = Letter(row, "STATUS") == u'O' && Letter(row, "REPORTTYPE") == u'S';
  if (!enabled && (row = SingleRow({GetMarginCalls()}))) enabled = Letter(row, "STATUS") == u'P';
  action.setEnabled(enabled);
}

void TmdlReports::ReportEditExecute(const PVynContext& context) {
  TVynParams params = context->GetParams();
  const std::vector<TVynRecord*> trades = GetUsTradesForReport(*GetMainStore(), params.Get("REPORTNO"));
  if (!trades.empty()) {
    PrepareReport(params, GetUsTradesAction());
    if (const TVynRecord* report = FindReportRow(params.Get("REPORTNO")))
      params.Put("REPORTKIND", QString(report->AsChar("REPORTKIND", QChar())));
  }
  if (TVynParam* firm = params.Find("FIRMID")) firm->SetEnabled(false);
  // The trades are kept by their row ids, since the withdrawal's answer comes after the store has moved on.
  std::vector<std::uint32_t> keys;
  for (const TVynRecord* trade : trades) keys.push_back(trade->RowID());
  Main.ExecuteNoUI("WD_REPORT", params, {this, [this, params, keys](TKelmaJob& job) {
                                           if (!job.Success) {
                                             ShowTransactionResult(&Main, job, CantEditReport());
                                             return;
                                           }
                                           SetupReportFilter(Window());
                                           auto* dialog = OpenDialog<TdlgTransReport>(DialogArgs(dmEdit));
                                           std::vector<TVynRecord*> rows;
                                           if (fUsTradesTable) {
                                             for (TVynRecord* row : fUsTradesTable->Records()) {
                                               if (std::ranges::find(keys, row->RowID()) != keys.end())
                                                 rows.push_back(row);
                                             }
                                           }
                                           dialog->SetOriginalTrades(rows);
                                           dialog->RestoreParams(params);
                                           dialog->ShowModal();
                                         }});
}

// Withdrawing.

void TmdlReports::ReportWdUpdate(TAction& action) {
  const TVynRecord* row = SingleRow(fReportUpdateSet);
  if (row && (OneOf(Letter(row, "STATUS", u'C'), "NP") || Letter(row, "EARLYSETTLESTATUS", u'N') == u'P')) {
    return action.setEnabled(true);
  }
  const TVynRecord* report = SingleRow(fSentReportsSet);
  if (!report) report = SingleRow(fReportsSet);
  if (!report) return action.setEnabled(false);
  if (Letter(report, "STATUS", u'C') == u'O') return action.setEnabled(true);
  action.Refuse([&] { return WdReportNotActive(report->AsString("REPORTNO")); });
}

void TmdlReports::ReportWdExecute(const PVynContext& context) {
  TVynParams& params = context->GetParams();
  Variant number = params.Get("REPORTNO");
  if (number.IsNull() || number.IsEmpty() || VarToStr(number) == "0") number = params.Get("EARLYSETTLEREPORTNO");
  params.Put("REPORTNO", number);
  if (!ConfirmTransaction(nullptr, ConfirmReportWd(VarToStr(number)), "WD_REPORT", {}, {})) return;
  Main.ExecuteNoUI("WD_REPORT", params);
}

void TmdlReports::ReportWdAllUpdate(TAction& action) {
  const IVynDisplay* display = Main.GetActiveDisplay();
  const PVynContext context = display ? display->GetContext() : nullptr;
  action.setEnabled(context && MatchSource(context->GetSource(), fReportWdAllUpdateSet));
}

void TmdlReports::ReportWdOwnExecute(const PVynContext& context) {
  if (!ConfirmTransaction(nullptr, ConfirmReportWdOwn(), "WD_REPORT", {}, {})) return;
  Main.ExecuteNoUI("WD_REPORT", context->GetParams());
}

void TmdlReports::ReportWdAllExecute(const PVynContext&) {
  const bool operatorUser = IsWdAllMember();
  const QString prompt = operatorUser ? ConfirmReportWdAllTE() : ConfirmReportWdAll();
  if (!ConfirmTransaction(nullptr, prompt, "WD_REPORT", {}, operatorUser ? TConfirmFlags{cfForce} : TConfirmFlags{}))
    return;
  Main.ExecuteNoUI("WD_REPORT", {});
}

// Accepting a counterparty's report.

void TmdlReports::ReportAcceptUpdate(TAction& action) {
  action.setEnabled(SingleRow(fReceivedReportsSet) != nullptr);
}

void TmdlReports::UsTradesAcceptUpdate(TAction& action) {
  const TVynRecord* row = SingleRow(fReportUpdateSet);
  bool enabled = false;
  if (row && Letter(row, "STATUS") == u'U') {
    for (const char* column : {"CPREPORTNO", "EARLYSETTLECPREPORTNO"}) {
      const TVynColumn* found = row->Table()->Columns().Find(column);
      if (!found) continue;
      const Variant value = row->GetDataC(found);
      enabled = VarAssigned(value) && VarToStr(value) != "0";
      break;
    }
  }
  action.setEnabled(enabled);
}

void TmdlReports::ReportAcceptExecute(const PVynContext& context) {
  TVynRecord* usTrade = nullptr;
  TVynRecord* report = nullptr;
  TReportType type = GetReportType(*context, usTrade, report);
  if (type == rtInvalid) return;
  if (type == rtSingleTrade && (AccessManager().AmI("ClearAdmin") || AccessManager().AmI("TechAdmin")))
    type = rtMultiTrade;
  TVynParams& params = context->GetParams();
  if (type == rtSingleTrade || type == rtCancelMarginCall) {
    const bool single = type == rtSingleTrade;
    if (single && !SureToClearNotUrgentTrade(nullptr, usTrade->GetDataN("URGENCYFLAG"), GetCheckUsTradeDates())) return;
    const QString transaction = single ? "REPORT" : "CANCEL_TRADE";
    const QString number = usTrade->AsString("TRADENO");
    const QString prompt = single ? ConfirmAcceptReport(number) : ConfirmAcceptCancelReport(number);
    if (!ConfirmTransaction(nullptr, prompt, transaction, {}, {})) return;
    params.Clear();
    params.Put("NUMTRADES", 1);
    params.Put("TRADENO", usTrade->GetDataN("TRADENO"));
    params.Put("BUYSELL", usTrade->GetDataN("BUYSELL"));
    Main.ExecuteNoUI(transaction, params);
    return;
  }
  if (type == rtCancelUsTrade) {
    for (const char* column : {"COMPBS", "COMPVAL"}) {
      if (report->Table()->Columns().Find(column)) params.Put(column, report->GetDataN(column));
    }
    DoCancelUsTrade(usTrade, params, dmAccept);
    return;
  }
  if (type == rtEarlySettle) {
    DoEarlySettleUsTrade(usTrade, params, dmAccept);
    return;
  }
  PrepareReport(params, GetUsTradesAction());
  if (type == rtSimple) params.Put("CLEARINGTYPE", "S");
  TVynParams copy = params;
  const std::vector<TVynRecord*> original =
      GetUsTradesForReport(*GetMainStore(), "CPREPORTNO", params.Get("CPREPORTNO"));
  auto* dialog = OpenDialog<TdlgTransReport>(DialogArgs(dmAccept));
  dialog->SetOriginalTrades(original);
  dialog->RestoreParams(params);
  if (dialog->ShowModal() != TdlgTransReport::CreateOwnReportResult) return;
  copy.Delete("CPREPORTNO");
  auto* own = OpenDialog<TdlgTransReport>(DialogArgs(dmEnter));
  own->SetOriginalTrades(GetUsTradesForReport(*GetMainStore(), "CPREPORTNO", params.Get("CPREPORTNO")));
  own->RestoreParams(copy);
  own->ShowModal();
}

// The special reports on one unsettled trade.

TVynRecord* TmdlReports::SpecialReportRow(const std::function<bool(const TVynRecord&)>& allows) const {
  TVynRecord* row = SingleRow({GetUsTradesAction()});
  return row && allows(*row) ? row : nullptr;
}

void TmdlReports::DoCancelUsTrade(const TVynRecord* usTrade, TVynParams params, TDialogMode mode) {
  if (mode != dmAccept && usTrade && !SureToOverwriteCpReport(nullptr, usTrade->GetDataN("CPREPORTNO"), 1)) return;
  PutUsTradeRef(params, usTrade);
  Main.ShowDialog(&ClassOf<TdlgTransCancelUsTrade>(), params, mode);
}

void TmdlReports::DoEarlySettleUsTrade(const TVynRecord* usTrade, TVynParams params, TDialogMode mode) {
  if (mode != dmAccept && usTrade) {
    const TVynColumn* number = usTrade->Table()->Columns().Find("EARLYSETTLECPREPORTNO");
    if (number && !SureToOverwriteCpReport(nullptr, usTrade->GetDataC(number), 1)) return;
  }
  PutUsTradeRef(params, usTrade);
  Main.ShowDialog(&ClassOf<TdlgTransEarlySettleUsTrade>(), params, mode);
}

// Viewing the trades of a report.

void TmdlReports::ReportViewExecute(const PVynContext& context, bool fromSent) {
  const IVynBrowser* window = Window();
  const TVynRecord* row = window ? window->GetCurrent() : nullptr;
  if (!row) return;
  const TModalResult result = TdlgViewReport::Execute({.fromSentReports = fromSent,
                                                       .active = Letter(row, "STATUS") == u'O',
                                                       .reportType = Letter(row, "REPORTTYPE"),
                                                       .store = *GetMainStore(),
                                                       .params = context->GetParams()});
  if (result == TdlgViewReport::EditResult) {
    ReportEditExecute(context);
  } else if (result == TdlgViewReport::AcceptResult) {
    ReportAcceptExecute(context);
  } else if (result == TdlgViewReport::WithdrawResult) {
    context->GetParams().Delete("FIRMID");
    ReportWdExecute(context);
  }
}

}  // namespace salvent
