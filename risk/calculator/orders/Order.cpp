#include "risk/calculator/orders/Order.h"

namespace salvent {

double TRMOrder::Amount() const {
  return FixedToDouble(ToFixed(Qty) * Security.LotSize);
}

}  // namespace salvent
