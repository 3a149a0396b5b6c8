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
constexpr std::array<TMarketNames, 10> MarketNames{{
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
  const auto found = std::ranges::find_if(MarketNames, matches);
  return found == MarketNames.end() ? fallback : static_cast<TVynMarketType>(found - MarketNames.begin());
}

}  // namespace

QString MarketTypeName(TVynMarketType market) {
  return MarketNames.at(static_cast<std::size_t>(market)).Stored;
}

TVynMarketType MarketTypeFromName(const QString& name, TVynMarketType fallback) {
  return FindMarket([&](const TMarketNames& names) { return SameText(name, names.Stored); }, fallback);
}

QString NameOfMarket(TVynMarketType market) {
  return MarketNames.at(static_cast<std::size_t>(market)).Short;
}

TVynMarketType MarketByName(const QString& shortName) {
  return FindMarket([&](const TMarketNames& names) { return shortName == names.Short; }, mktAnything);
}

}  // namespace salvent
