#include "risk/calculator/orders/OrderHandler.h"

#include <algorithm>
#include <cmath>

#include "foundation/utils/BaseCurrency.h"
#include "platform/Exceptions.h"
#include "risk/calculator/LackOfData.h"
#include "risk/calculator/Money.h"

namespace salvent {

/// Tries quantities of one order on copies of a calculator.
class TRMOrderHandler::TTrials {
public:
  TTrials(const TRMOrderHandler& handler, const TRMCalculator& calculator, TRMOrder& order, bool trade)
      : fHandler(handler),
        fCalculator(calculator),
        fOrder(order),
        fTrade(trade),
        fCommission(handler.CommissionAffects(order)) {}

  TSLPoint Try(std::int64_t qty) {
    fOrder.Qty = qty;
    fOrder.Value = 0;
    fOrder.Commission = fCommission && qty > 0 ? fHandler.GetCommission(fOrder) : 0;
    ++fCount;
    const double limit = fCalculator.CalculateWith([&](TRMCalculator& trial) {
      if (fTrade) {
        fHandler.AlterTrade(trial, uamAppend, fOrder);
      } else {
        fHandler.AlterOrder(trial, uamAppend, fOrder);
      }
    });
    return {qty, limit};
  }

  int Count() const { return fCount; }

private:
  const TRMOrderHandler& fHandler;
  const TRMCalculator& fCalculator;
  TRMOrder& fOrder;
  const bool fTrade;
  const bool fCommission;
  int fCount = 0;
};

namespace {

/// The whole lots in that many units.
std::int64_t LotsIn(std::int64_t units, TFixed lotSize) {
  if (lotSize <= TFixed::Zero()) throw EDivByZero("Division by zero");
  return FixedDiv(ToFixed(units), lotSize);
}

}  // namespace

std::int64_t TRMOrderHandler::EstimateMaxQty(const TRMOrder& /*order*/, double hintPrice) const {
  const double price = std::abs(hintPrice);
  if (!(price > 0) || !(MAX_VALUE / price < static_cast<double>(MAX_QTY))) return MAX_QTY;
  return std::llround(MAX_VALUE / price);
}

double TRMOrderHandler::GetCommission(const TRMOrder& /*order*/) const {
  return 0;
}

void TRMOrderHandler::AlterCollateral(TRMCalculator& calculator, TUTLAlterMode mode, const QString& account,
                                      const QString& asset, double amount) {
  calculator.AddCollateral(account, asset, mode == uamRewind ? -amount : amount);
}

std::int64_t TRMOrderHandler::CalculateMaxQty(const TRMCalculator& calculator, TRMOrder order, double hintPrice,
                                              std::int64_t upper) const {
  const std::int64_t limitQty = LotsIn(EstimateMaxQty(order, hintPrice), order.Security.LotSize);
  std::int64_t found = limitQty;
  if (calculator.UTSLMaxLimitSet) {
    TTrials trials(*this, calculator, order, false);
    found = Search(trials, limitQty);
  }
  if (upper >= 0 && upper < found) return upper;
  return found == limitQty ? MAX_QTY : found;
}

std::int64_t TRMOrderHandler::Search(TTrials& trials, std::int64_t maxQty) const {
  TSLPoint high = trials.Try(maxQty);
  if (high.Limit >= 0) return maxQty;
  // No quantity at all is what the limit stands at now; an order of any size only takes from it.
  TSLPoint low{0, trials.Try(0).Limit};
  if (low.Limit < 0) return 0;

  // False position along the secant towards a limit of 0, keeping the answer bracketed: `low` fits, `high` does not.
  // When the secant keeps moving the same end, the limit bends, and a halving step makes sure that the bracket
  // shrinks. A limit that stops falling past the last price level is thus searched as well as any other.
  int sameEnd = 0;
  bool movedLow = false;
  while (high.Qty - low.Qty > 1) {
    std::int64_t qty;
    if (sameEnd >= 2) {
      qty = low.Qty + (high.Qty - low.Qty) / 2;
      sameEnd = 0;
    } else {
      const long double span = static_cast<long double>(high.Qty) - low.Qty;
      const long double step = low.Limit * span / (static_cast<long double>(low.Limit) - high.Limit);
      qty = std::clamp(low.Qty + static_cast<std::int64_t>(std::llround(std::isfinite(step) ? step : span / 2)),
                       low.Qty + 1, high.Qty - 1);
    }
    const TSLPoint test = trials.Try(qty);
    const bool fits = test.Limit >= 0;
    sameEnd = fits == movedLow ? sameEnd + 1 : 1;
    movedLow = fits;
    (fits ? low : high) = test;
  }
  return low.Qty;
}

std::int64_t TRMOrderHandler::CalculateClosePositionQty(const TRMCalculator& calculator, TRMOrder order,
                                                        double hintPrice, double& limit, std::int64_t upper) const {
  std::int64_t maxQty = LotsIn(EstimateMaxQty(order, hintPrice), order.Security.LotSize);
  if (upper >= 0 && upper < maxQty) maxQty = upper;
  std::int64_t minQty = 0;
  const double cap = calculator.UTSLMaxLimit;
  TTrials trials(*this, calculator, order, true);
  const auto capped = [&](std::int64_t qty) { return std::min(trials.Try(qty).Limit, cap); };
  while (minQty < maxQty) {
    const std::int64_t leftThird = minQty + (maxQty - minQty) / 3;
    std::int64_t rightThird = maxQty - (maxQty - minQty) / 3;
    if (rightThird == leftThird) ++rightThird;
    if (capped(leftThird) < capped(rightThird)) {
      minQty = leftThird + 1;
    } else {
      maxQty = rightThird - 1;
    }
  }
  limit = trials.Try(minQty).Limit;
  return minQty;
}

TRMOrderHandler::TProvision TRMOrderHandler::CalculateProvision(const TRMCalculator& calculator,
                                                                const QString& asset) const {
  const double maxLimit = calculator.UTSLMaxLimit;
  const double current = calculator.Calculate();
  const auto limitWith = [&](double amount) {
    return calculator.CalculateWith(
        [&](TRMCalculator& trial) { AlterCollateral(trial, uamAppend, DefaultRiskAccount, asset, amount); });
  };

  TProvision result{.Reached = true};
  double lowest = 0;
  if (maxLimit <= current) {
    // A withdrawal, down to what the firm holds of the asset today.
    if (const TRMWealth* wealth = calculator.Wealth()) {
      TRMHandlingParams params = calculator.Params();
      params.SkipIncomeTransfer = true;
      params.SkipProfileTransfer = true;
      const auto held = wealth->GetT0Position(DefaultRiskAccount, asset, params, calculator.Domain());
      lowest = -std::max(held.SettleBal, held.Planned);
    }
  }
  double highest = 0;
  if (current < maxLimit) {
    // A first guess at what is missing, at the asset's worst price, widened until the limit gets there.
    const double missing = maxLimit - current;
    highest = missing;
    if (asset != BASE_CURR) {
      const TRMAsset& found = calculator.Domain().Assets.Get(asset);
      const double lowRate = found.PriceRanges.Count() ? (*found.PriceRanges.Items().begin()).RtL : 0;
      if (lowRate > 0) highest = DivideMoneyByPrice(missing, lowRate, 2, drRndUp);
    }
    while (limitWith(highest) < maxLimit) {
      if (highest >= MAX_VALUE) {
        result.Reached = false;
        break;
      }
      highest = std::min(highest * 2, MAX_VALUE);
    }
  }

  std::int64_t lower = MoneyToCents(lowest, drHalfDown);
  std::int64_t upperCents = MoneyToCents(highest, drHalfDown);
  std::int64_t found = upperCents;
  while (lower <= upperCents) {
    const std::int64_t mid = lower + (upperCents - lower) / 2;
    if (maxLimit > limitWith(static_cast<double>(mid) / 100)) {
      lower = mid + 1;
    } else {
      found = mid;
      upperCents = mid - 1;
    }
  }
  result.Amount = static_cast<double>(found) / 100;
  return result;
}

}  // namespace salvent
