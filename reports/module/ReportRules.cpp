#include "reports/module/ReportRules.h"

#include <QSet>

#include "foundation/translation/Texts.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {
namespace {

constexpr TText NotUrgentWarning{"Reports", "NotUrgentWarning",
                                 "Not urgent trades are included in report.|Continue operation?"};
constexpr TText CpReportWarning{"Reports", "CpReportWarning",
                                "You have received counterparty report #%s for chosen %[trade;trades] already.|Your "
                                "report can prevent %[trade;trades;trades] settlement. Continue operation?"};
constexpr TText MultiCpWarning{"Reports", "MultiCpWarning",
                               "Trades with %d %[counterparty;counterparties] are included in report.|Enter reports "
                               "for all counterparties?"};
constexpr TText MultiReportWarning{"Reports", "MultiReportWarning",
                                   "In the \"ordinary report\" mode %d %[report;reports] will be entered, one report "
                                   "per each trade.|Continue operation?"};
constexpr TText ContinueBtn{"Reports", "ContinueBtn", "Enter Report"};
constexpr TText ContinueBtn2{"Reports", "ContinueBtn2", "Enter Reports"};
constexpr char UsTradeRefParam[] = "$ROWPTR$";

/// The part of a question's text before "|", or after it.
QString HalfOf(const QString& text, bool second) {
  const qsizetype bar = text.indexOf(u'|');
  if (bar < 0) return text;
  return second ? text.mid(bar + 1) : text.left(bar);
}

/// A warning whose Yes goes on under `button`; Cancel is the default.
bool AskToGoOn(QWidget* parent, const QString& text, const QString& button) {
  return TaskDialog({.popupParent = parent,
                     .mainInstruction = HalfOf(text, false),
                     .text = HalfOf(text, true),
                     .icon = mtWarning,
                     .buttons = {mrYes, mrCancel},
                     .buttonNames = {button},
                     .activeButton = mrCancel}) == mrYes;
}

bool IsAdministratorUser() {
  return HasShellServices() && ShellServices().IsAdministrator();
}

}  // namespace

bool IsEnhancedReportsMode(const TVynStore& store) {
  const TVynTable* trades = store.Tables().Find("USTRADES");
  return trades && trades->Columns().Find("BANKACCID");
}

std::vector<TVynRecord*> GetUsTradesForReport(const TVynStore& store, const QString& column, const Variant& reportNo) {
  const TVynTable* trades = store.Tables().GetTable("USTRADES");
  const TVynColumn* number = trades->Columns().GetName(column);
  std::vector<TVynRecord*> rows;
  for (TVynRecord* row : trades->Records()) {
    if (VarEqual(row->GetDataC(number), reportNo)) rows.push_back(row);
  }
  return rows;
}

std::vector<TVynRecord*> GetUsTradesForReport(const TVynStore& store, const Variant& reportNo) {
  return GetUsTradesForReport(store, "REPORTNO", reportNo);
}

bool IsConfirmTranType(const TVynRecord& usTrade) {
  const TVynColumn* type = usTrade.Table()->Columns().Find("TRANTYPE");
  return !type || usTrade.AsString(type) == "344";
}

bool AwaitsCustodian(const TVynRecord& usTrade) {
  const TVynColumn* column = usTrade.Table()->Columns().Find("CUSTODIANCONFIRM");
  return column && !usTrade.AsString(column).trimmed().isEmpty();
}

bool CanSendReportForUsTrade(const TVynRecord* usTrade, bool /*simpleClearing*/, bool complex) {
  if (!usTrade) return false;
  const QChar type = usTrade->AsChar("TYPE", QChar());
  if (complex && !IsAdministratorUser()) {
    return type == u'D' || (type == u'r' && usTrade->AsChar("BUYSELL", QChar()) == u'B' && HasShellServices() &&
                            ShellServices().GetInstrumentType(const_cast<TVynRecord*>(usTrade)) == u'Z');
  }
  if (type == u'F') return !IsConfirmTranType(*usTrade) || usTrade->AsChar("BUYSELL", QChar()) == u'S';
  return type != u'H' && type != u'h';
}

bool CanSendReportForUsTrade(const TVynRecord* usTrade) {
  return CanSendReportForUsTrade(usTrade, false, false) || CanSendReportForUsTrade(usTrade, true, false) ||
         CanSendReportForUsTrade(usTrade, false, true);
}

bool SureToClearNotUrgentTrade(QWidget* parent, const Variant& urgencyFlag, bool checkDates) {
  if (!checkDates || VarToStr(urgencyFlag).startsWith(u'Y')) return true;
  return AskToGoOn(parent, NotUrgentWarning(), ContinueBtn());
}

bool SureToOverwriteCpReport(QWidget* parent, const Variant& cpReportNo, int tradeCount) {
  bool number = false;
  if (cpReportNo.IsNull() || VarToStr(cpReportNo).toLongLong(&number) == 0 || !number) return true;
  const QString text = Format(Pluralize(CpReportWarning(), {tradeCount, tradeCount}), VarToStr(cpReportNo));
  return AskToGoOn(parent, text, ContinueBtn());
}

bool SureToMultipleCounterparties(QWidget* parent, int cpCount) {
  return AskToGoOn(parent, MultiCpWarning.Plural(cpCount), ContinueBtn2());
}

bool SureToSendMultipleOrdinaryReports(QWidget* parent, int reportCount) {
  return AskToGoOn(parent, MultiReportWarning.Plural(reportCount), ContinueBtn2());
}

int CompareByTradeNo(const TVynParams& a, const TVynParams& b) {
  const std::int64_t first = a.Get("TRADENO").ToInt64();
  const std::int64_t second = b.Get("TRADENO").ToInt64();
  if (first != second) return first < second ? -1 : 1;
  const bool firstBuys = VarToStr(a.Get("BUYSELL")) == "B";
  const bool secondBuys = VarToStr(b.Get("BUYSELL")) == "B";
  return firstBuys == secondBuys ? 0 : firstBuys ? 1 : -1;
}

int CompareByReportNo(const TVynParams& a, const TVynParams& b) {
  const std::int64_t first = a.Get("REPORTNO").ToInt64();
  const std::int64_t second = b.Get("REPORTNO").ToInt64();
  return first == second ? 0 : first < second ? -1 : 1;
}

void PutUsTradeRef(TVynParams& params, const TVynRecord* row) {
  if (row) params.Put(UsTradeRefParam, static_cast<std::int64_t>(row->RowID())).SetVisible(false);
}

TVynRecord* FindUsTradeRef(const TVynStore& store, const TVynParams& params) {
  bool number = false;
  const std::uint32_t id = VarToStr(params.Get(UsTradeRefParam)).toUInt(&number);
  return number ? FindByRowId(store.Tables().Find("USTRADES"), id) : nullptr;
}

TVynRecord* FindByRowId(const TVynTable* table, std::uint32_t id) {
  if (!table) return nullptr;
  for (TVynRecord* row : table->Records()) {
    if (row->RowID() == id) return row;
  }
  return nullptr;
}

Variant ExtractReportNo(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && !text[end - 1].isDigit()) --end;
  qsizetype start = end;
  while (start > 0 && text[start - 1].isDigit()) --start;
  if (start == end) return {};
  return Variant(text.mid(start, end - start).toLongLong());
}

void UpdateBalanceAndAmount(const TVynRecord& usTrade, TFixed& balance, double& amount) {
  const bool buy = usTrade.AsChar("BUYSELL", QChar()) == u'B';
  if ((usTrade.AsChar("INSTRTYPE", QChar()) == u'C') != buy) {
    amount = -amount;
  } else {
    balance = -balance;
  }
}

QString SignedAmountText(const TVynRecord& usTrade, const QString& mapping, const QString& text) {
  const bool isAmount = mapping == "AMOUNT";
  if (text.isEmpty() || (!isAmount && mapping != "BALANCE" && mapping != "PRECISEBALANCE")) return text;
  // The sign comes from the value: the text is written in the marks of the user's language.
  const double value = usTrade.GetDataN(mapping).ToDouble();
  if (value == 0) return text;
  TFixed balance(1, 0);
  double amount = 1;
  UpdateBalanceAndAmount(usTrade, balance, amount);
  const bool negative = (isAmount ? amount < 0 : balance < TFixed()) != (value < 0);
  const QString magnitude = text.startsWith(u'-') ? text.mid(1) : text;
  return negative ? u'-' + magnitude : magnitude;
}

}  // namespace salvent
