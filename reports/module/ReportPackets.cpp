#include <limits>
#include <optional>

#include "foundation/translation/Texts.h"
#include "reports/module/ReportsModule.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/actions/RowNames.h"
#include "ui/transactions/framework/TransConfirmation.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"

// The actions that send one transaction for each of the marked rows.
namespace salvent {
namespace {

constexpr TText EmptyWdReportPkt{"EmptyWdReportPkt", "No active reports in the selection to withdraw"};
constexpr TText TooManyWdReportPktM{"TooManyWdReportPktM",
                                    "Not more than %d %[report;reports] can be withdrawn at once"};
constexpr TText TooManyWdReportPktT{"TooManyWdReportPktT",
                                    "You've selected %d %[report;reports]. Whould you like to withdraw first %d ones"};
constexpr TText ConfirmWdReportPkt{"ConfirmWdReportPkt", "withdraw %d %[report;reports]"};
constexpr TText EmptyReportAcceptPkt{"EmptyReportAcceptPkt", "No active reports in the selection to accept"};
constexpr TText MixedReportAcceptPkt{"MixedReportAcceptPkt", "Select reports of the same type please"};
constexpr TText TooManyReportAcceptPktM{"TooManyReportAcceptPktM",
                                        "Not more than %d %[report;reports] can be accepted at once"};
constexpr TText TooManyReportAcceptPktT{
    "TooManyReportAcceptPktT", "You've selected %d %[report;reports]. Whould you like to accept first %d ones"};
constexpr TText ConfirmReportAcceptPkt{"ConfirmReportAcceptPkt", "accept %d execution %[report;reports]"};
constexpr TText ConfirmReportCancelPkt{"ConfirmReportCancelPkt", "accept %d cancellation %[report;reports]"};
constexpr TText ConfirmEarlySettlePkt{"ConfirmEarlySettlePkt", "accept %d early settlement %[report;reports]"};
constexpr TText EmptyConfirmTradePkt{"EmptyConfirmTradePkt", "No trades in the selection to confirm/decline"};
constexpr TText ConfirmTradeConfirmPkt{"ConfirmTradeConfirmPkt", "confirm %d %[trade;trades]"};
constexpr TText ConfirmTradeDeclinePkt{"ConfirmTradeDeclinePkt", "decline %d %[trade;trades]"};

/// Those who may withdraw every report of the market send no more than this many at once.
constexpr int MaxReportsAtOnce = 32;

}  // namespace

void TmdlReports::ReportWdPktExecute(const PVynContext& context) {
  const IVynBrowser* window = Window();
  const TVynGridBookmarks* marked = window ? window->GetSelection() : nullptr;
  if (!marked || marked->Count() == 0) return;
  std::optional<TMassExecuteLimit> limit;
  if (IsWdAllMember())
    limit = TMassExecuteLimit{MaxReportsAtOnce, TooManyWdReportPktM(), TooManyWdReportPktT()};
  else
    limit = TMassExecuteLimit{std::numeric_limits<int>::max(), {}, {}};
  TdlgMultipleExecute::MassExecute(
      this, {.transName = "WD_REPORT",
             .params = ReportWdPkt->Params,
             .prompt = ConfirmWdReportPkt(),
             .view = window->GetGridView(),
             .bookmarks = marked,
             .filter = [](TVynRecord* row, const TVynParams*) { return row->AsChar("STATUS", QChar()) == u'O'; },
             .compare = CompareByReportNo,
             .transId =
                 [](const TVynParams& params) {
                   return TdlgMultipleExecute::NumberedId(params.Get("REPORTNO"),
                                                          VarToStr(params.Get("CPFIRMID.TEXT")));
                 },
             .emptyText = EmptyWdReportPkt(),
             .limit = limit});
  Q_UNUSED(context);
}

void TmdlReports::ReportAcceptPktExecute(const PVynContext&) {
  const IVynBrowser* window = Window();
  const TVynGridBookmarks* marked = window ? window->GetSelection() : nullptr;
  if (!marked || marked->Count() == 0 || !fUsTradesTable) return;
  TdlgMultipleExecute packet(this, UlmarManager());
  TVynParams model = ReportAcceptPkt->Params;
  if (IsAdministrator()) GatherAdminParams(model, window->GetCurrent()->GetDataN("CPFIRMID"));
  QChar type;
  bool mixed = false;
  packet.Add(model, *marked, [&](TVynRecord* row, const TVynParams*) {
    const QChar own = row->AsChar("REPORTTYPE", QChar());
    if (type.isNull()) type = own;
    if (row->AsChar("STATUS", QChar()) != u'O') return false;
    if (own != type) mixed = true;
    return true;
  });
  packet.SortTransactions(CompareByReportNo);
  if (mixed) {
    MessageDlg(MixedReportAcceptPkt(), mtWarning, {mrClose});
    return;
  }
  if (packet.Count() == 0) {
    MessageDlg(EmptyReportAcceptPkt(), mtWarning, {mrClose});
    return;
  }
  if (IsWdAllMember() && packet.Count() > MaxReportsAtOnce) {
    const QString message = TooManyReportAcceptPktM.Plural(MaxReportsAtOnce);
    const QString question =
        Format(Pluralize(TooManyReportAcceptPktT(), packet.Count()), packet.Count(), MaxReportsAtOnce);
    if (MessageDlg(message, mtWarning, {mrYes, mrNo}, {.contentText = question, .activeButton = mrNo}) != mrYes) return;
    packet.TransList.resize(MaxReportsAtOnce);
  }
  const QString prefix = type == u'E' ? "EARLYSETTLE" : "";
  for (TVynParams& set : packet.TransList) {
    set.Put(TdlgMultipleExecute::TransIdParam,
            TdlgMultipleExecute::NumberedId(set.Get("REPORTNO"), VarToStr(set.Get("FIRMID.TEXT"))))
        .SetVisible(false);
    if (type == u'S' && VarToStr(set.Get("REPORTKIND")).startsWith(u'S')) set.Put("CLEARINGTYPE", "S");
    set.Put("NUMTRADES", Null).SetVisible(false);
    const TVynColumn* number = fUsTradesTable->Columns().Find(prefix + "CPREPORTNO");
    std::vector<TVynRecord*> trades;
    for (TVynRecord* row : fUsTradesTable->Records()) {
      if (number && VarEqual(row->GetDataC(number), set.Get("REPORTNO"))) trades.push_back(row);
    }
    std::ranges::sort(trades, {}, [](const TVynRecord* row) { return row->AsInt64("TRADENO"); });
    if (trades.size() == 1) {
      set.Put("TRADENO", trades[0]->GetDataN("TRADENO"));
      set.Put("BUYSELL", trades[0]->GetDataN("BUYSELL"));
    } else {
      for (const TVynRecord* trade : trades) {
        set.Need("TRADENO").AddItem(trade->GetDataN("TRADENO"));
        set.Need("BUYSELL").AddItem(trade->GetDataN("BUYSELL"));
      }
    }
  }
  const bool operatorUser = IsAdministrator();
  QString transaction = "REPORT";
  QString prompt = ConfirmReportAcceptPkt.Plural(packet.Count());
  if (type == u'C') {
    transaction = operatorUser ? "OPR_CANCEL_USTRADE" : "CANCEL_TRADE";
    prompt = ConfirmReportCancelPkt.Plural(packet.Count());
  } else if (type == u'E') {
    transaction = operatorUser ? "OPR_EARLY_SETTLE" : "EARLY_SETTLE";
    prompt = ConfirmEarlySettlePkt.Plural(packet.Count());
  } else if (operatorUser) {
    transaction = "OPR_REPORT";
  }
  if (!ConfirmTransaction(nullptr, prompt, transaction, {}, {})) return;
  packet.Execute(transaction, true);
}

void TmdlReports::CustodianConfirmPktExecute(const PVynContext& context, const QString& acceptDecline) {
  const IVynBrowser* window = Window();
  const TVynGridBookmarks* marked = window ? window->GetSelection() : nullptr;
  if (!marked || marked->Count() == 0) return;
  TVynParams params = context->GetParams();
  params.Put("ACCEPTDECLINE", acceptDecline);
  TdlgMultipleExecute::MassExecute(
      this, {.transName = "CONFIRM_TRADE",
             .params = (acceptDecline == "A" ? CustodianConfirmPkt : CustodianDeclinePkt)->Params,
             .prompt = acceptDecline == "A" ? ConfirmTradeConfirmPkt() : ConfirmTradeDeclinePkt(),
             .view = window->GetGridView(),
             .bookmarks = marked,
             .filter = [](TVynRecord* row, const TVynParams*) { return AwaitsCustodian(*row); },
             .compare = CompareByTradeNo,
             .transId =
                 [](const TVynParams& set) {
                   return TdlgMultipleExecute::NumberedId(set.Get("TRADENO"), VarToStr(set.Get("BUYSELL")));
                 },
             .nameRow = NameRow,
             .emptyText = EmptyConfirmTradePkt(),
             .limit = TMassExecuteLimit{std::numeric_limits<int>::max(), {}, {}}});
}

}  // namespace salvent
