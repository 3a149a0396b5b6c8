#include "risk/calculator/orders/UTLOrderHandler.h"

#include <cmath>

#include "risk/calculator/LackOfData.h"
#include "risk/calculator/Money.h"

namespace salvent {
namespace {

int WholeDaysBetween(TDateTime from, TDateTime to) {
  return static_cast<int>(std::abs(std::floor(to) - std::floor(from)));
}

}  // namespace

bool TUTLOrderHandler::CommissionAffects(const TRMOrder& order) const {
  return fMarket.CommissionAffects && fMarket.CommissionAffects(order);
}

double TUTLOrderHandler::GetCommission(const TRMOrder& order) const {
  return fMarket.Commission ? fMarket.Commission(order) : 0;
}

std::int64_t TUTLOrderHandler::EstimateMaxQty(const TRMOrder& order, double hintPrice) const {
  const auto rate = [&](const QString& asset) {
    return fMarket.CentralRate ? fMarket.CentralRate(asset) : std::nullopt;
  };
  double bound = 0;
  if (!order.Security.IsSwap) bound = rate(order.Security.Asset1).value_or(0);
  if (const auto payment = rate(order.Security.Asset2)) bound = std::max(bound, *payment * std::abs(hintPrice));
  const double value = bound / order.Security.FaceValue;
  if (!(value > 0)) return MAX_QTY;
  const double estimate = MAX_VALUE / value;
  return estimate < static_cast<double>(MAX_QTY) ? static_cast<std::int64_t>(std::nearbyint(estimate)) : MAX_QTY;
}

void TUTLOrderHandler::Alter(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order, bool trade) const {
  if (fMarket.ConsiderSettleCode && !fMarket.ConsiderSettleCode(order.SettleCode)) return;
  // Day 0 stands for a settlement date that isn't known yet, which would make a term of some 46,000 days.
  if (order.SettleDate == 0) throw ELackOfData("The settlement date of the order is unknown");
  const TRMOrderSecurity& security = order.Security;
  // Money is reckoned per unit of face value, which the exchange may leave at 0 for a security it lists.
  if (!(security.FaceValue > 0)) {
    throw ELackOfData(QString("Security %1 has a face value of %2").arg(security.SecCode).arg(security.FaceValue));
  }
  double units = order.Qty >= 1 ? order.Amount() : order.Value;
  if (order.BuySell == u'S') units = -units;
  const TDateTime today = std::floor(fMarket.Today ? fMarket.Today() : 0);
  const int days = WholeDaysBetween(today, order.SettleDate);

  double price = order.Price;
  if (security.IsFixing) {
    const double corrected = calculator.GetCorrectedPrice(security.Asset1, days, 1.0);
    price = trade ? corrected : price + corrected;
  }
  const double basePrice = !security.IsSwap ? 0 : order.BasePrice != 0 ? order.BasePrice : security.BasePrice;
  const double nearPrice = security.IsSwap ? basePrice : price;
  const double perUnit = 1 / security.FaceValue;
  const double nearMoney = MultiplyMoneyByPrice(units, nearPrice * perUnit, 2);

  const bool append = mode == uamAppend;
  TRMOperation operation{
      .Command = trade ? (append ? cmRegisterTrade : cmWithdrawTrade) : (append ? cmRegisterOrder : cmWithdrawOrder),
      .Subject = security.Asset1,
      .Payment = security.Asset2};
  TRMTransaction transaction;
  if (!security.IsSwap) {
    operation.Shift = days;
    operation.Units = units;
    operation.Money = -nearMoney;
    transaction.push_back(operation);
  } else if (security.FirstLegDate != 0) {
    operation.Shift = WholeDaysBetween(today, security.FirstLegDate);
    operation.Units = -units;
    operation.Money = nearMoney;
    transaction.push_back(operation);
    operation.Shift = days;
    operation.Units = units;
    operation.Money = -MultiplyMoneyByPrice(units, (price + basePrice) * perUnit, 2);
    transaction.push_back(operation);
  }
  if (!transaction.empty()) calculator.HandleTransaction(transaction);
  // Appending takes the commission out of the limit, rewinding gives it back.
  calculator.UpdateComputedUL(append ? -order.Commission : order.Commission);
}

}  // namespace salvent
