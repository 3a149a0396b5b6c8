#pragma once

#include <QString>

namespace salvent {

enum class TKelmaTableType {
  kttNone,
  kttOrderbook,
  kttPositions,
  kttPosnDetls,
  kttBCMessages,
  kttOrders,
  kttTrades,
  kttAllTrades,
  kttSecs,
  kttSysTime,
  kttIndexes,
  kttSecUniq,
  kttBoards,
  kttUsers,
  kttHoldings,
  kttExchanges,
  kttValidation,
  kttTransactions,
  kttTransLog,
  kttMarkets,
  kttNegdeals,
  kttUsTrades,
  kttReports,
  kttFirms,
  kttLotSizeHist,
  kttStats,
};
using enum TKelmaTableType;

/// The usual name of a table of each type, by ordinal.
inline constexpr const char* STableTypes[] = {"",
                                              "Orderbook",
                                              "Positions",
                                              "Position_Details",
                                              "BCMessages",
                                              "Orders",
                                              "Trades",
                                              "All_Trades",
                                              "SECURITIES",
                                              "TESYSTIME",
                                              "INDEXES",
                                              "SECUNIQ",
                                              "BOARDS",
                                              "USERS",
                                              "FIRM_HOLDING_TOTAL",
                                              "EXCHANGES",
                                              "SYS_VALIDATION",
                                              "SYS_TRANSACTIONS",
                                              "SYS_TRANSLOG",
                                              "MARKETS",
                                              "NEGDEALS",
                                              "USTRADES",
                                              "REPORTS",
                                              "FIRMS",
                                              "SYS_LOTSIZEHIST",
                                              "STATS"};

TKelmaTableType TableTypeOf(const QString& name);

/// How many rows a table may hold.
struct TRowLimits {
  static TRowLimits Of(TKelmaTableType type);

  int MaxRecords = 0;  ///< For now; it grows by the increment when it is reached.
  int MaxRecordsIncrement = 0;
  int MaxRecordsLimit = 0;  ///< Where growing ends; 0 for never.
};

}  // namespace salvent
