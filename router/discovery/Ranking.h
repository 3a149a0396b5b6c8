#pragma once

#include <cstdint>
#include <vector>

#include "router/discovery/AddressList.h"

namespace router {

/// A router to try, and the local address to reach it from.
struct DiscoveredAddr {
  Address src = {};
  Address dest = {};
  int weight = 0;         ///< The router's load; less is better.
  std::int64_t flag = 0;  ///< The rank; more is better.
  int reps = 0;           ///< How many times it answered.

  bool SameRoute(const DiscoveredAddr& other) const { return src == other.src && dest == other.dest; }
};

using Candidates = std::vector<DiscoveredAddr>;

/// Puts the best first: those heard on one of the `sources`, then `preferred` addresses, then `preferred` networks,
/// and among equals the least loaded.
void Rank(Candidates& candidates, const AddressList& sources, const AddressList& preferred);

}  // namespace router
