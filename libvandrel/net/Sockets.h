#pragma once

#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/util/Descriptor.h"

namespace vandrel {

using TSteadyClock = std::chrono::steady_clock;
using TMilliseconds = std::chrono::milliseconds;

struct ESocketError : std::runtime_error {
  using std::runtime_error::runtime_error;

  /// Words an errno value and names the operation that failed.
  ESocketError(int code, std::string_view where);

  int Code = 0;
};

/// An entry "host" or "host:port" of a host list.
struct THostEntry {
  THostEntry(std::string_view entry, std::string_view defaultService);

  std::string Host;
  std::string Service;
};

/// The TCP port of a number or a service name, in network byte order; 0 when there is none.
uint16_t IpPort(const std::string& service);

bool IsDottedAddress(const std::string& host);

/// The IPv4 addresses of a host, in the resolver's order. A dotted address never reaches the resolver.
std::vector<sockaddr_in> ResolveHost(const std::string& host, uint16_t port);

/// Begins to connect a new non-blocking socket. On failure the descriptor is closed and errno tells why.
TDescriptor StartConnect(const sockaddr_in& address);

/// How a connect ended once its socket has become writable: 0, or an errno value.
int ConnectResult(const TDescriptor& socket);

/// As poll, except that a signal doesn't end the wait.
int Poll(std::span<pollfd> sockets, TMilliseconds timeout);

/// Waits for one socket. When it returns false errno tells why: ETIMEDOUT if nothing happened in time.
bool WaitFor(const TDescriptor& socket, short events, TMilliseconds timeout);

}  // namespace vandrel
