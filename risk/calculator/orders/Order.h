#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "platform/DateTime.h"
#include "platform/Fixed.h"

namespace salvent {

/// What a question to the calculator is about.
enum class TRMCalculationType { rmMaxQty, rmMaxValue, rmSingleLimit, rmCommission };
using enum TRMCalculationType;

/// Whether a trial order is put in or taken back out.
enum class TUTLAlterMode { uamAppend, uamRewind };
using enum TUTLAlterMode;

/// The kind of a repo order; an ordinary order is rfNormal.
enum class TCcpRepoFlag { rfNormal, rfExtRepo, rfCcpRepo, rfBktRepo, rfCcpLoan };
using enum TCcpRepoFlag;

/// One tried quantity and the single limit that it gave.
struct TSLPoint {
  std::int64_t Qty = 0;
  double Limit = 0;
};

/// A fixing of a floating-rate repo's benchmark as the engine works it out for an order.
struct TBenchmarkPoint {
  TDateTime Date = 0;
  int Days = 0;       ///< Whole days from the trade session date to Date; negative before it.
  double Value1 = 0;  ///< RM_VALUE: the benchmark's value, or the amount paid.
  double Value2 = 0;  ///< REPO2VALUE: the value of the repo's second part.
};
using TBenchmarkPoints = std::vector<TBenchmarkPoint>;

/// An interim payment of a floating-rate repo; it carries the same figures as a fixing.
using TPaymentPoint = TBenchmarkPoint;
using TPaymentPoints = std::vector<TPaymentPoint>;

/// The second and third parts of an open repo, as the engine works them out.
struct TOpenRepoInfo {
  bool HasOpenRepoInfo = false;
  double OpenRepo2Value = 0;
  double OpenRepo3Income = 0;
  TDateTime OpenRepo2Date = 0;
  TDateTime OpenRepo3Date = 0;
};

/// What the single limit needs of an order's instrument.
struct TRMOrderSecurity {
  QString SecBoard;
  QString SecCode;
  QString Asset1;  ///< What the order buys or sells.
  QString Asset2;  ///< What it pays with.
  TFixed LotSize;  ///< Units in a lot.
  double FaceValue = 1;
  int Decimals = 0;
  bool IsSwap = false;
  bool IsFixing = false;
  double BasePrice = 0;        ///< A swap's near-leg price.
  TDateTime FirstLegDate = 0;  ///< A swap's near-leg settlement; 0 when unknown.
};

/// An order or a negotiated deal in the terms of the calculator. Quantities are in lots.
struct TRMOrder {
  /// Units of Asset1: the quantity times the lot size.
  double Amount() const;

  TRMOrderSecurity Security;
  bool IsNegdeal = false;
  TCcpRepoFlag RepoFlag = rfNormal;
  QString FirmID;
  QString Account;
  QString BankAccID;
  QChar BuySell;  ///< 'B' or 'S'.
  std::int64_t Qty = 0;
  double Value = 0;  ///< Stands in for the amount when the quantity is 0.
  double Price = 0;
  double BasePrice = 0;
  double RepoRate = 0;
  double Discount = 0;
  double Commission = 0;  ///< Taken out of the limit with the order.
  QString SettleCode;
  TDateTime SettleDate = 0;
  int RepoTerm = 0;  ///< Days between the legs of a repo.
  int PercentPeriod = 0;
  bool OpenRepo = false;
  QString Benchmark;  ///< Of a floating-rate repo; empty for a fixed rate.
  bool BenchmarkOvernight = false;
  TBenchmarkPoints BenchmarkPoints;
  TPaymentPoints PaymentPoints;
  TOpenRepoInfo OpenRepoInfo;
  QString CpFirmID;
  // As the engine codes them; null when not given.
  QChar MktLimit;
  QChar SplitFlag;
  QChar ImmCancel;
  QChar PriceEnterType;
  QChar MMOrder;
  QChar ActivationType;
};

}  // namespace salvent
