#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "platform/Variant.h"
#include "store/VynFwd.h"

class QWidget;

namespace salvent {

class TVynParams;
class TVynTable;

/// The kind of a counterparty's report that is being accepted, which decides how it is accepted.
enum class TReportType {
  rtInvalid,
  rtSingleTrade,
  rtMultiTrade,
  rtSimple,
  rtCancelMarginCall,
  rtCancelUsTrade,
  rtEarlySettle,
  rtOpenRepo,
};
using enum TReportType;

/// The unsettled trades carry a settlement account: reports may hold more trades, and the report dialog shows what
/// they do to the firm's holdings.
bool IsEnhancedReportsMode(const TVynStore& store);

/// The rows of USTRADES, in the table's order, whose `column` holds the report number. Throws when the table or the
/// column is missing.
std::vector<TVynRecord*> GetUsTradesForReport(const TVynStore& store, const QString& column, const Variant& reportNo);
std::vector<TVynRecord*> GetUsTradesForReport(const TVynStore& store, const Variant& reportNo);

/// A trade that the central counterparty confirms by a transfer (the sell side only), or any trade of a table that
/// doesn't tell the kind of transaction.
bool IsConfirmTranType(const TVynRecord& usTrade);
/// A trade that its custodian may confirm or decline: one whose CUSTODIANCONFIRM is not blank. A table without the
/// column has none.
bool AwaitsCustodian(const TVynRecord& usTrade);
/// Whether a report of that kind may name the unsettled trade.
bool CanSendReportForUsTrade(const TVynRecord* usTrade, bool simpleClearing, bool complex);
/// Whether a report of any kind may name it.
bool CanSendReportForUsTrade(const TVynRecord* usTrade);

// The questions before a report goes out; each answers whether to go on, and asks nothing where nothing is in doubt.
bool SureToClearNotUrgentTrade(QWidget* parent, const Variant& urgencyFlag, bool checkDates);
bool SureToOverwriteCpReport(QWidget* parent, const Variant& cpReportNo, int tradeCount);
bool SureToMultipleCounterparties(QWidget* parent, int cpCount);
bool SureToSendMultipleOrdinaryReports(QWidget* parent, int reportCount);

/// The order of a packet: by trade number, the sell side first; or by report number.
int CompareByTradeNo(const TVynParams& a, const TVynParams& b);
int CompareByReportNo(const TVynParams& a, const TVynParams& b);

/// Names in the parameters the unsettled trade that a report is started from, by its row id, which stays good when the
/// record has gone meanwhile; the name "$ROWPTR$" goes to no engine.
void PutUsTradeRef(TVynParams& params, const TVynRecord* row);
/// The row of USTRADES that the parameters name in this way, or null.
TVynRecord* FindUsTradeRef(const TVynStore& store, const TVynParams& params);
/// The record of the table with that row id, or null.
TVynRecord* FindByRowId(const TVynTable* table, std::uint32_t id);

/// The report number at the end of the engine's reply: the last run of digits, or Unassigned.
Variant ExtractReportNo(const QString& text);

/// Negates one of the two: a buy gets the balance and pays the amount, a sell the reverse, and an instrument of type
/// "C" turns both round.
void UpdateBalanceAndAmount(const TVynRecord& usTrade, TFixed& balance, double& amount);
/// The shown text of a trade's balance or amount ("BALANCE", "PRECISEBALANCE", "AMOUNT") with the sign that the
/// trade's side gives it; a zero goes without one. Other columns and empty texts as they are.
QString SignedAmountText(const TVynRecord& usTrade, const QString& mapping, const QString& text);

}  // namespace salvent
