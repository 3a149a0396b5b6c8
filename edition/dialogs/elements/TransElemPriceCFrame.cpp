#include "edition/dialogs/elements/TransElemPriceCFrame.h"

#include "market/rules/Boards.h"

namespace salvent {

void ApplyFixingRules(TfrmTransElemPriceC& price, const TVynRecord* secRow) {
  const auto [fixing, wapv] = IsFixingSecurity(secRow);
  price.SetEnabled(!fixing || wapv);
  price.RequireValue = !fixing ? rvNotNullOrZero : wapv ? rvNotNull : rvAny;
  price.SetNegativeAllowed(fixing && wapv);
}

}  // namespace salvent
