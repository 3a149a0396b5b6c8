#include "libvandrel/net/SockAddrList.h"

#include <algorithm>

#include "libvandrel/common/ExtUtils.h"

namespace vandrel {
namespace {

bool Contains(const TSockAddrList& list, const sockaddr_in& address) {
  return std::ranges::any_of(list, [&address](const TSockAddrItem& item) {
    return item.SockAddr.sin_port == address.sin_port && item.SockAddr.sin_addr.s_addr == address.sin_addr.s_addr;
  });
}

}  // namespace

TSockAddrList GatherAddresses(std::string_view hosts, std::string_view defaultService, std::string_view preferredIp,
                              size_t maxNumberOfAddr, TMilliseconds maxGatherTime) {
  const auto deadline = TSteadyClock::now() + maxGatherTime;
  TSockAddrList list;
  for (const std::string_view field : Split(hosts, ",;")) {
    const std::string_view item = Trim(field);
    const THostEntry entry(item, defaultService);
    const uint16_t port = IpPort(entry.Service);
    if (port == 0) continue;
    for (const sockaddr_in& address : ResolveHost(entry.Host, port)) {
      if (Contains(list, address)) continue;
      const std::string target = IsDottedAddress(entry.Host) ? std::string(item) : Einet_ntoa(address.sin_addr.s_addr);
      list.push_back({address, target, SameText(item, preferredIp) || SameText(target, preferredIp)});
      if (list.size() == maxNumberOfAddr) return list;
    }
    if (TSteadyClock::now() > deadline) break;
  }
  return list;
}

size_t ConnectAll(TSockAddrList& list) {
  size_t started = 0;
  for (auto item = list.end(); item != list.begin();) {
    --item;
    item->ConnectedTicks = PreciseGetTickCount();
    item->Socket = StartConnect(item->SockAddr);
    if (item->Socket.IsOpen()) {
      item->State = TSocketState::ssConnecting;
      ++started;
    } else {
      std::rotate(item, item + 1, list.end());
    }
  }
  return started;
}

}  // namespace vandrel
