#pragma once

#include <chrono>
#include <poll.h>
#include <span>
#include <string>
#include <vector>

#include "router/net/Address.h"

namespace router {

using Instant = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

/// A local IPv4 interface that discovery can use.
struct NetworkIface {
  std::string name;
  Address address;
  Address netmask;
  Address broadcast;  ///< The peer's address on a point-to-point interface.
};

/// The machine as a transport sees it: its interfaces and the passing of time. Tests supply their own.
class Host {
public:
  virtual ~Host() = default;

  /// The interfaces that are up and either broadcast or are point-to-point.
  virtual std::vector<NetworkIface> Interfaces() = 0;

  virtual Instant Now() = 0;
  virtual WallTime WallClock() = 0;

  /// As poll(2), until `deadline`; a signal doesn't end the wait. Without sockets it is a pause.
  virtual int Poll(std::span<pollfd> sockets, Instant deadline) = 0;
};

/// The real machine.
class SystemHost final : public Host {
public:
  std::vector<NetworkIface> Interfaces() override;
  Instant Now() override { return std::chrono::steady_clock::now(); }
  WallTime WallClock() override { return std::chrono::system_clock::now(); }
  int Poll(std::span<pollfd> sockets, Instant deadline) override;
};

}  // namespace router
