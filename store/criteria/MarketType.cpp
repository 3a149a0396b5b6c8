#include "store/criteria/MarketType.h"

#include <algorithm>
#include <array>

#include "platform/Text.h"

namespace salvent {
namespace {

struct TMarketNames {
  const char* Stored;
  const char* Short;
};

/// In the order of the enumeration.
constexpr std::array<TMarketNames, 10> NameOfMarket{{
    {"Anything", ""},
    {"None", ""},
    {"Equities", "???"},
    {"Currency", "???"},
    {"FO", "???"},
    {"Commodity", "???"},
    {"Gko", "GKO"},
    {"Deposits", "DEPZ"},
    {"Auction", "???"},
    {"Clearing", "???"},
}};

template <class Predicate>
TVynMarketType FindMarket(Predicate matches, TVynMarketType fallback) {
  const auto found = std::ranges::find_if(NameOfMarket, matches);
  return found == NameOfMarket.end() ? fallback : static_cast<TVynMarketType>(found - NameOfMarket.begin());
}

}  // namespace

QString MarketTypeName(TVynMarketType market) {
  return NameOfMarket.at(static_cast<std::size_t>(market)).Stored;
}

TVynMarketType MarketTypeFromName(const QString& name, TVynMarketType fallback) {
  return FindMarket([&](const TMarketNames& names) { return SameText(name, names.Stored); }, fallback);
}

TVynMarketType MarketByName(const QString& shortName) {
  return FindMarket([&](const TMarketNames& names) { return shortName == names.Short; }, mktAnything);
}

}  // namespace salvent
