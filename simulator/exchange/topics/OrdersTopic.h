#pragma once

#include "simulator/exchange/Market.h"

namespace simulator {

/// The active order that the call's ORDERNO names; refuses one that is not the caller's to touch.
Row& ActiveOrder(Market& market, const Call& call);

}  // namespace simulator
