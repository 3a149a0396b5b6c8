#include "router/discovery/DiscoveryInfo.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <functional>
#include <string>

#include "router/ConnException.h"
#include "router/discovery/BroadcastRounds.h"

namespace router {
namespace {

/// Keeps the given order among equal masks, and drops an entry that repeats the one before it.
AddressList LongestMaskFirst(const AddressList& list) {
  const auto maskLength = [](const IpMask& entry) { return std::popcount(entry.mask.value); };
  AddressList sorted;
  for (const IpMask& entry : list) {
    sorted.insert(std::ranges::upper_bound(sorted, maskLength(entry), std::greater{}, maskLength), entry);
  }
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

AddressList SingleAddresses(AddressList list) {
  std::erase_if(list, [](const IpMask& entry) { return !entry.IsSingle(); });
  return list;
}

void LogList(const Log& log, const char* title, const AddressList& list) {
  log.Write(Level::Event, "%s:\n", title);
  for (int number = 0; const IpMask& entry : list) {
    log.Write(Level::Event, "   %d: IP%16s Mask%16s\n", number++, entry.address.Text().c_str(),
              entry.mask.Text().c_str());
  }
}

void LogInterfaces(const Log& log, const std::vector<NetworkIface>& interfaces) {
  log.Write(Level::Event, "   Found %zu Interfaces\n", interfaces.size());
  for (int number = 0; const NetworkIface& each : interfaces) {
    log.Write(Level::Event, "   %d: %16s: IP %16s Netmask %16s\n", number++, each.name.c_str(),
              each.address.Text().c_str(), each.netmask.Text().c_str());
  }
}

void LogCandidates(const Log& log, const Candidates& candidates) {
  log.Write(Level::Event, "Sorted replies:\n");
  for (int number = 0; const DiscoveredAddr& each : candidates) {
    log.Write(Level::Event, "   %2d: IP Dest%16s IP Src %16s weight %4d reps %2d flag %16" PRIx64 "\n", number++,
              each.dest.Text().c_str(), each.src.Text().c_str(), each.weight, each.reps, each.flag);
  }
}

}  // namespace

DiscoveryInfo::DiscoveryInfo(const Context& context, const ConnectionParameters& parameters)
    : context_(context), parameters_(parameters) {
  const ResultCodes& codes = context.dialect.codes;
  broadcast_ = ParseIpMaskList(parameters.broadcast, Classful::Yes, codes.badBroadcastList);
  preferred_ = LongestMaskFirst(ParseIpMaskList(parameters.prefbroadcast, Classful::Yes, codes.badPreferredList));
  sources_ = SingleAddresses(ParseIpMaskList(parameters.ipsrcorder, Classful::No, codes.badSourceList));
  ports_ = ResolveService(parameters.service, context.dialect);
  interfaces_ = context.host.Interfaces();
  if (interfaces_.empty()) {
    throw ConnException(codes.noInterface, "LOCAL_ADAPTERS: Can't find any local network adapter");
  }
  CheckSourcesAreLocal();
}

void DiscoveryInfo::CheckSourcesAreLocal() const {
  for (const IpMask& source : sources_) {
    if (std::ranges::find(interfaces_, source.address, &NetworkIface::address) == interfaces_.end()) {
      throw ConnException(context_.dialect.codes.sourceNotLocal,
                          "NO_LOCAL_ADDR: Address " + source.address.Text() + " isn't found on local adapters\n");
    }
  }
}

Candidates DiscoveryInfo::Lookup(const ConnectBudget& budget) const {
  const Log& log = context_.log;
  log.Write(Level::Event, "Timeout: %ld ms\n", budget.Remaining().count());
  LogList(log, "Broadcast", broadcast_);
  LogList(log, "Preferred", preferred_);
  LogList(log, "SrcList", sources_);
  Candidates candidates = parameters_.directconnect ? ListedCandidates() : DoLookup(budget);
  LogCandidates(log, candidates);
  return candidates;
}

Candidates DiscoveryInfo::ListedCandidates() const {
  Candidates candidates;
  for (const AddressList* list : {&preferred_, &broadcast_}) {
    for (const IpMask& entry : SingleAddresses(*list)) {
      if (candidates.empty() || candidates.back().dest != entry.address) candidates.push_back({.dest = entry.address});
    }
  }
  return candidates;
}

Candidates DiscoveryInfo::DoLookup(const ConnectBudget& budget) const {
  LogInterfaces(context_.log, interfaces_);
  const Query query{.text = parameters_.server + "," + std::to_string(parameters_.bufsize),
                    .destinations = Destinations(),
                    .sources = Sources(),
                    .port = ports_.udp};
  Candidates candidates = RunBroadcastRounds(context_, query, budget);
  Rank(candidates, parameters_.restrictlist ? AddressList{} : sources_, preferred_);
  return candidates;
}

std::vector<Address> DiscoveryInfo::Destinations() const {
  std::vector<Address> destinations;
  const auto add = [&](Address address) {
    if (std::ranges::find(destinations, address) == destinations.end()) destinations.push_back(address);
  };
  for (const IpMask& entry : broadcast_) add(entry.address);
  if (parameters_.bcasttoallifaces) {
    for (const NetworkIface& each : interfaces_) add(each.broadcast);
  }
  return destinations;
}

std::vector<Address> DiscoveryInfo::Sources() const {
  std::vector<Address> sources;
  if (!parameters_.restrictlist) {
    for (const NetworkIface& each : interfaces_) sources.push_back(each.address);
    return sources;
  }
  const ResultCodes& codes = context_.dialect.codes;
  if (!parameters_.socketpernet) {
    throw ConnException(codes.parametersConflict,
                        "PARAMS_CONFLICT: SocketPerNet cannot be switched if RestrictList is on");
  }
  if (sources_.empty()) {
    throw ConnException(codes.noSourceList, "NO_SRCLIST: RestrictList is set and SrcOrderList is empty");
  }
  for (const IpMask& entry : sources_) sources.push_back(entry.address);
  return sources;
}

}  // namespace router
