#pragma once

#include <cstdint>
#include <optional>

#include "risk/positions/OrderRisk.h"

namespace salvent {

/// The order that a dialog is entering, as the single-limit calculator sees it. The quantity element of an order or
/// deal dialog implements it for the other elements, such as the one that shows the commission and the limit.
class IRMOrderCalculator {
public:
  virtual bool CanCalculate(TRMCalculationType kind) const = 0;
  /// The order as the dialog stands. Without `raiseErrors` missing risk data is shown to the user and the answer is
  /// none; with it, the error is thrown.
  virtual std::optional<TRMOrder> CreateOrder(bool raiseErrors) const = 0;
  /// The largest quantity in lots, MAX_QTY for no limit; false when there is no answer.
  virtual bool CalculateMaxQtyAndValue(TRMOrder* order, std::int64_t& quantity, double& value) = 0;
  virtual bool CalculateSingleLimit(const TRMOrder* order, TOrderLimits& limits) = 0;

protected:
  ~IRMOrderCalculator() = default;
};

}  // namespace salvent
