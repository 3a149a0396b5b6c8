#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "router/Host.h"
#include "simulator/router/Router.h"
#include "tests/support/Sandbox.h"

namespace test {

using simulator::routing::Fault;

/// A machine with loopback as its broadcast network. While a client waits, the stand-in routers work; when they have
/// nothing left to do, the clock jumps to the end of the wait, or to the next thing planned with `At`.
class SimulatedHost final : public router::Host {
public:
  SimulatedHost();

  std::vector<router::NetworkIface> Interfaces() override { return interfaces; }
  router::Instant Now() override { return router::Instant(elapsed); }
  /// Always 1700000000.123456.
  router::WallTime WallClock() override;
  int Poll(std::span<pollfd> sockets, router::Instant deadline) override;
  /// Does `action` when the clock reaches `when`.
  void At(std::chrono::milliseconds when, std::function<void()> action) { planned.emplace(when, std::move(action)); }

  std::vector<router::NetworkIface> interfaces;
  std::list<simulator::routing::Router> routers;
  std::chrono::milliseconds elapsed{};
  std::multimap<std::chrono::milliseconds, std::function<void()>> planned;
};

/// A simulated machine with one router, at 127.0.0.1.
class RouterFixture : public testing::Test {
protected:
  /// Adds a router on the same ports.
  simulator::routing::Router& AddRouter(simulator::routing::RouterOptions options);

  /// A connection string that reaches the routers and logs to `LogText`. Lines of `extra` override it.
  std::string Settings(const std::string& extra = "") const;
  std::string LogText() const;

  SimulatedHost host;
  simulator::routing::Router& server = host.routers.emplace_back();
  std::filesystem::path folder = NewFolder();
};

router::Address Ip(std::string_view dotted);

/// Bytes written as hexadecimal pairs and 'quoted text', with any blanks between them.
std::string Bytes(std::string_view script);

/// A packet with the client's socket number, which no test can know, set to 0.
std::string WithoutSocket(std::string packet);

/// Bytes that zlib can't shorten.
std::string Noise(std::size_t size);

}  // namespace test
