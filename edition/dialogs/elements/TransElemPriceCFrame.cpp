#include "edition/dialogs/elements/TransElemPriceCFrame.h"

#include "market/rules/Boards.h"

namespace salvent {
namespace {

/// What the price of an order or a deal must hold, by whether the security is a fixing and whether it has a price of
/// its own: a fixing's margin over the fixing price may be zero.
constexpr TRequireValue PriceRequired[2][2] = {{rvNotNullOrZero, rvNotNullOrZero}, {rvAny, rvNotNull}};

}  // namespace

void ApplyFixingRules(TfrmTransElemPriceC& price, const TVynRecord* secRow) {
  const auto [fixing, wapv] = IsFixingSecurity(secRow);
  price.SetFrameEnabled(!fixing || wapv);
  price.RequireValue = PriceRequired[fixing][wapv];
  price.SetNegativeAllowed(fixing && wapv);
}

}  // namespace salvent
