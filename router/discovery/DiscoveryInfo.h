#pragma once

#include <cstdint>
#include <vector>

#include "router/Context.h"
#include "router/discovery/AddressList.h"
#include "router/discovery/ConnectBudget.h"
#include "router/discovery/Ranking.h"
#include "router/discovery/ServicePorts.h"
#include "router/params/ConnectionParameters.h"

namespace router {

/// Where a connection looks for routers. The lists, ports and interfaces are settled once and serve every reconnection.
class DiscoveryInfo {
public:
  /// Throws `ConnException` when the parameters make no sense on this machine.
  DiscoveryInfo(const Context& context, const ConnectionParameters& parameters);

  /// The routers to try, best first. Throws `ConnException`.
  Candidates Lookup(const ConnectBudget& budget) const;

  std::uint16_t GetTcpPort() const { return ports_.tcp; }

private:
  void CheckSourcesAreLocal() const;
  Candidates ListedCandidates() const;
  Candidates DoLookup(const ConnectBudget& budget) const;
  std::vector<Address> Destinations() const;
  std::vector<Address> Sources() const;

  Context context_;
  const ConnectionParameters& parameters_;
  AddressList broadcast_;
  AddressList preferred_;  ///< Longest mask first.
  AddressList sources_;    ///< Single addresses only.
  ServicePorts ports_;
  std::vector<NetworkIface> interfaces_;
};

}  // namespace router
