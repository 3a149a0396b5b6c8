#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/common/PreciseTime.h"
#include "libvandrel/net/Sockets.h"

namespace vandrel {

/// Where the probe of an address stands, from worst to best.
enum class TSocketState { ssDisconnected, ssError, ssConnecting, ssWriting, ssReading, ssNoBalance, ssOK };

/// A gateway's load, as it reports it. Times are in milliseconds.
struct TBalanceInfo {
  uint32_t KelmaTEUp = 0;  ///< Not 0 while the trading engine is up.
  uint32_t ClientNum = 0;
  uint32_t MinRequestTime = 0;
  uint32_t MsPerClient = 0;
};

/// One gateway address and what probing it has shown. Durations are in microseconds.
struct TSockAddrItem {
  sockaddr_in SockAddr{};
  std::string TargetIp;  ///< The text under which it can be named as the preferred host.
  bool Preferred = false;

  TDescriptor Socket;
  TSocketState State = TSocketState::ssDisconnected;
  TPreciseTime ConnectedTicks;  ///< When the connect began.
  TPreciseTime StartTicks;      ///< When the first probe went out.
  int64_t ConnectTime = 0;
  int64_t AvgTripTime = 0;
  int PacketCount = 0;

  TBalanceInfo BalanceInfo;
  uint32_t ServerVer = 0;
  TPreciseTime TEAccessTime;
  std::vector<std::string> CipherList;
};

using TSockAddrList = std::vector<TSockAddrItem>;

/// The distinct addresses of a host list. Entries that can't be resolved are passed over, and so are those that come
/// after maxGatherTime.
TSockAddrList GatherAddresses(std::string_view hosts, std::string_view defaultService, std::string_view preferredIp,
                              size_t maxNumberOfAddr, TMilliseconds maxGatherTime);

/// Starts a connect to every address, moves those that failed at once to the end, and returns the number of the others.
size_t ConnectAll(TSockAddrList& list);

}  // namespace vandrel
