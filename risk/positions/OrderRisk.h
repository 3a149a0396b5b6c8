#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "risk/calculator/orders/Order.h"
#include "store/VynFwd.h"

class QObject;

namespace salvent {

class TVynParams;

/// The single limit before and after an order.
struct TOrderLimits {
  double Current = 0;
  double Planned = 0;
  bool CommissionAffects = false;  ///< Whether the order's commission is part of the change.
};

/// What an order dialog asks of the firm's single limit. Every answer is worked out afresh from the store as it is at
/// the call. Where risk data is missing or not loaded yet, the lack-of-data message is shown over `popupParent` and the
/// answer is false: it is never taken for the absence of a limit. Main thread only.
class IOrderRisk {
public:
  virtual ~IOrderRisk() = default;

  /// Whether the risk tables have loaded and been refreshed since; until then every answer is the lack-of-data one.
  virtual bool Ready() const = 0;

  /// The order that the dialog's parameters describe (SECBOARD, SECCODE, BUYSELL, QUANTITY, PRICE, FIRMID, ACCOUNT,
  /// BANKACCID, SETTLECODE, and for swaps BASEPRICE); none for an instrument that the store doesn't know.
  virtual std::optional<TRMOrder> CreateOrder(const TVynParams& params) const = 0;

  virtual bool CalculateOrderSingleLimit(QObject* popupParent, const TRMOrder& order, TOrderLimits& limits) = 0;

  /// The largest number of lots that the limit allows; MAX_QTY when it sets none. False with 0 when there is no
  /// answer: an instrument that can't be valued, missing data, or a margin call that the order can't close (each
  /// but the first explained to the user). Under a margin call the answer is the closing quantity.
  virtual bool CalculateMaxOrderQty(QObject* popupParent, TRMOrder& order, std::int64_t& maxQty) = 0;

  /// Whether the single limit of a trading or settlement account's firm can be worked out here, and by this user.
  virtual bool CanCalculateBankAcc(const TVynRecord* account) const = 0;
  /// Whether orders of the settlement code count towards the limit: not those that the engine doesn't settle.
  virtual bool ConsiderSettleCode(const QString& settleCode) const = 0;

  /// Whether the engine takes the order's commission out of the single limit.
  virtual bool AffectsTPlusCommission(const TRMOrder& order) const = 0;

  /// Whether the engine answers commission requests for orders, or for negotiated deals.
  virtual bool CanQueryCommission(bool negdeal) const = 0;
  /// Asks the engine for the commission of the order described by the parameters. The answer (none when the engine
  /// gave no figure) comes back on the main thread, unless the receiver is gone by then. False when nothing was sent.
  virtual bool QueryCommission(TCcpRepoFlag repoFlag, bool negdeal, const TVynParams& params, const QObject* receiver,
                               std::function<void(std::optional<double>)> done) = 0;
};

/// The one that the positions module installs at start-up; null before that.
IOrderRisk* OrderRisk();
/// Returns the one installed before.
IOrderRisk* InstallOrderRisk(IOrderRisk* risk);

}  // namespace salvent
