#pragma once

#include <cstdint>

#include <QString>

#include "platform/FlagSet.h"

namespace salvent {

enum class TVynMarketType : std::uint8_t {
  mktAnything,
  mktNone,
  mktEquities,
  mktCurrency,
  mktFO,
  mktCommodity,
  mktGko,
  mktDeposits,
  mktAuction,
  mktClearing,
};
using enum TVynMarketType;
using TVynMarketTypes = FlagSet<TVynMarketType>;

/// The member's name without its prefix, as files store it: "Currency".
QString MarketTypeName(TVynMarketType market);
/// The reverse, ignoring letter case.
TVynMarketType MarketTypeFromName(const QString& name, TVynMarketType fallback);

/// The short name, as the column SYS_MARKETID holds it.
QString NameOfMarket(TVynMarketType market);
/// The market of a short name such as "GKO"; mktAnything for an unknown one.
TVynMarketType MarketByName(const QString& shortName);

}  // namespace salvent
