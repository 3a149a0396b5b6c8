#pragma once

#include <string_view>

#include "engine/model/KelmaFwd.h"
#include "engine/securities/SecurityAttributes.h"

// An edition that serves both government bonds and deposits tells their rows apart. In any other these give null.
namespace salvent {

/// The attributes that stand for the whole market of the key.
PSecurityAttributes GetMarketAttributes(const TKelmaSecurity& security);
/// The same for the market of an instrument.
PSecurityAttributes TryInstrIdToMarketId(const TKelmaIface& iface, std::string_view instrId);

}  // namespace salvent
