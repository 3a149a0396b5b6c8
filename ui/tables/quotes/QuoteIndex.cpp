#include "ui/tables/quotes/QuoteIndex.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>

namespace salvent {
namespace {

/// A side of more lots than 64 bits hold, as only damaged rows can make it, stays at the largest number rather than
/// wrap round to a figure below its levels.
std::int64_t AddLots(std::int64_t sum, std::int64_t lots) {
  std::int64_t result = 0;
  if (!__builtin_add_overflow(sum, lots, &result)) return result;
  return lots > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

TQuoteIndices BuildQuoteIndex(const std::vector<TQuoteLevel>& levels) {
  std::vector<std::int32_t> order;
  order.reserve(levels.size());
  for (std::int32_t row = 0; row < std::ssize(levels); ++row) {
    const QChar side = levels[row].Direction;
    if (side == u'B' || side == u'S') order.push_back(row);
  }
  // Buys first; within a side by price, then activation, then the further keys; equal rows keep the view's order.
  std::ranges::sort(order, [&](std::int32_t a, std::int32_t b) {
    const TQuoteLevel& x = levels[a];
    const TQuoteLevel& y = levels[b];
    if (x.Direction != y.Direction) return x.Direction == u'B';
    if (x.Price != y.Price) return x.Price < y.Price;
    if (x.Activation != y.Activation) return x.Activation < y.Activation;
    if (x.Keys != y.Keys) return x.Keys < y.Keys;
    return a < b;
  });

  TQuoteIndices index(order.size());
  for (std::size_t place = 0; place < order.size(); ++place) {
    const TQuoteLevel& level = levels[order[place]];
    index[place] = {.Direction = level.Direction,
                    .Price = level.Price,
                    .Activation = level.Activation,
                    .RecNo = order[place],
                    .HasValue = level.HasValue};
  }
  // From the best of each side outwards: down from the highest buy, up from the lowest sell.
  const auto buys = std::ranges::count_if(index, [](const TQuoteIndex& entry) { return entry.Direction == u'B'; });
  std::int64_t sum = 0;
  double value = 0;
  const auto addUp = [&](std::ptrdiff_t place) {
    sum = AddLots(sum, levels[index[place].RecNo].Quantity);
    value += levels[index[place].RecNo].Value;
    index[place].RunningSum = sum;
    index[place].RunningVal = value;
  };
  for (auto place = buys - 1; place >= 0; --place) addUp(place);
  sum = 0;
  value = 0;
  for (auto place = buys; place < std::ssize(index); ++place) addUp(place);
  return index;
}

}  // namespace salvent
