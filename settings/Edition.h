#pragma once

#include "store/criteria/MarketType.h"

// What the edition, the main window and the principal session tell the whole terminal about itself.
namespace salvent {

/// The markets whose rules this edition knows.
inline TVynMarketTypes KnownMarketTypes{mktCurrency, mktClearing};
/// The markets that its interface trades on.
inline TVynMarketTypes SupportedMarketTypes{mktCurrency};
/// A clearing session connects beside the trading one.
inline bool MultiConnectSupport = false;
/// The connected engine is a test system.
inline bool TestVersionSystem = false;
/// The connected engine's data are test data.
inline bool TestVersionData = false;

}  // namespace salvent
