#pragma once

#include <functional>
#include <optional>

#include "risk/calculator/orders/OrderHandler.h"

namespace salvent {

/// What the currency market's order handler asks of the session. Any of them may be empty.
struct TUTLMarket {
  std::function<TDateTime()> Today;
  /// Whether orders of the settlement code count towards the limit; all do when empty.
  std::function<bool(const QString& settleCode)> ConsiderSettleCode;
  /// The central rate of an asset, when it is known.
  std::function<std::optional<double>(const QString& asset)> CentralRate;
  std::function<bool(const TRMOrder& order)> CommissionAffects;
  std::function<double(const TRMOrder& order)> Commission;
};

/// Turns a currency-market order into the calculator's operations: a currency leg and a money leg, twice for a swap.
class TUTLOrderHandler : public TRMOrderHandler {
public:
  explicit TUTLOrderHandler(TUTLMarket market) : fMarket(std::move(market)) {}

  bool CommissionAffects(const TRMOrder& order) const override;
  std::int64_t EstimateMaxQty(const TRMOrder& order, double hintPrice) const override;
  double GetCommission(const TRMOrder& order) const override;

protected:
  void DoAlterOrder(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order) const override {
    Alter(calculator, mode, order, false);
  }
  void DoAlterTrade(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order) const override {
    Alter(calculator, mode, order, true);
  }

private:
  void Alter(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order, bool trade) const;

  TUTLMarket fMarket;
};

}  // namespace salvent
