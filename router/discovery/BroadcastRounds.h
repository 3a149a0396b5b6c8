#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "router/Context.h"
#include "router/discovery/ConnectBudget.h"
#include "router/discovery/Ranking.h"
#include "router/net/Socket.h"

namespace router {

/// What discovery asks, where, and from which local addresses.
struct Query {
  std::string text;
  std::vector<Address> destinations;
  std::vector<Address> sources;
  std::uint16_t port;
};

/// Sends the query in rounds and collects the answers, until they have been steady for a while or the budget is spent.
/// Throws `ConnException` when a socket can't be set up or nobody answers.
Candidates RunBroadcastRounds(const Context& context, const Query& query, const ConnectBudget& budget);

}  // namespace router
