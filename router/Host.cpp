#include "router/Host.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>

namespace router {
namespace {

bool IsUsable(const ifaddrs& entry) {
  return entry.ifa_addr && entry.ifa_addr->sa_family == AF_INET && (entry.ifa_flags & IFF_UP) &&
         (entry.ifa_flags & (IFF_BROADCAST | IFF_POINTOPOINT));
}

Address AddressOf(const sockaddr* address) {
  return address ? Address{reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr} : Address{};
}

}  // namespace

std::vector<NetworkIface> SystemHost::Interfaces() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return {};
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, freeifaddrs);

  std::vector<NetworkIface> interfaces;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    if (!IsUsable(*entry)) continue;
    const bool broadcasts = entry->ifa_flags & IFF_BROADCAST;
    interfaces.push_back({.name = entry->ifa_name,
                          .address = AddressOf(entry->ifa_addr),
                          .netmask = broadcasts ? AddressOf(entry->ifa_netmask) : kSingleAddressMask,
                          .broadcast = AddressOf(broadcasts ? entry->ifa_broadaddr : entry->ifa_dstaddr)});
  }
  return interfaces;
}

int SystemHost::Poll(std::span<pollfd> sockets, Instant deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Now()).count();
    const int ready =
        poll(sockets.data(), sockets.size(), static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX)));
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

}  // namespace router
