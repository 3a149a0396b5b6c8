#include "router/discovery/Ranking.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace router {
namespace {

template <class Predicate>
std::optional<std::int64_t> PositionIn(const AddressList& list, Predicate matches) {
  const auto entry = std::ranges::find_if(list, matches);
  return entry == list.end() ? std::nullopt : std::optional(entry - list.begin());
}

std::int64_t Tier(int bit, std::int64_t position) {
  return ((std::int64_t{1} << bit) - position) * 256;
}

std::int64_t Preference(const DiscoveredAddr& candidate, const AddressList& sources, const AddressList& preferred) {
  const auto source = PositionIn(sources, [&](const IpMask& entry) { return entry.Contains(candidate.src); });
  const auto address = PositionIn(preferred, [&](const IpMask& entry) { return entry.address == candidate.dest; });
  const auto network = PositionIn(preferred, [&](const IpMask& entry) { return entry.Contains(candidate.dest); });
  if (address) return Tier(source ? 50 : 20, *address);
  if (network) return Tier(source ? 40 : 10, *network);
  return source ? Tier(30, *source) : 0;
}

}  // namespace

void Rank(Candidates& candidates, const AddressList& sources, const AddressList& preferred) {
  for (DiscoveredAddr& candidate : candidates) {
    candidate.flag = Preference(candidate, sources, preferred) + 100 - candidate.weight;
  }
  std::ranges::sort(candidates, std::greater{}, &DiscoveredAddr::flag);
}

}  // namespace router
