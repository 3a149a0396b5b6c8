#include "tests/router/support/RouterFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace test {

using namespace std::chrono_literals;
using simulator::routing::Router;

SimulatedHost::SimulatedHost() : interfaces{{"lo", Ip("127.0.0.1"), Ip("255.0.0.0"), Ip("127.255.255.255")}} {}

router::WallTime SimulatedHost::WallClock() {
  return router::WallTime(1700000000s + 123456us);
}

int SimulatedHost::Poll(std::span<pollfd> sockets, router::Instant deadline) {
  const auto end = std::chrono::ceil<std::chrono::milliseconds>(deadline.time_since_epoch());
  for (;;) {
    // A little real time must pass in silence, in case the kernel has yet to deliver something.
    constexpr int kQuietPasses = 3;
    for (int quiet = 0; quiet < kQuietPasses;) {
      bool busy = false;
      for (Router& each : routers) busy |= each.Step();
      quiet = busy ? 0 : quiet + 1;
      if (const int ready = poll(sockets.data(), sockets.size(), quiet)) {
        elapsed += 1ms;
        return ready;
      }
    }
    if (planned.empty() || planned.begin()->first > end) break;
    elapsed = std::max(elapsed, planned.begin()->first);
    const auto action = std::move(planned.begin()->second);
    planned.erase(planned.begin());
    action();
  }
  elapsed = std::max(elapsed, end);
  return 0;
}

Router& RouterFixture::AddRouter(simulator::routing::RouterOptions options) {
  options.tcpPort = server.Options().tcpPort;
  options.udpPort = server.Options().udpPort;
  return host.routers.emplace_back(options);
}

std::string RouterFixture::Settings(const std::string& extra) const {
  const std::string defaults[] = {
      "server=ROUTER",   "service=" + server.Service(),           "userid=TRADER", "broadcast=127.255.255.255",
      "password=secret", "writelogpath=" + folder.string() + "/", "writeuserlog=1"};
  std::string settings = "\n" + extra;
  for (const std::string& line : defaults) {
    if (settings.find("\n" + line.substr(0, line.find('=') + 1)) == settings.npos) settings += "\n" + line;
  }
  return settings;
}

std::string RouterFixture::LogText() const {
  std::ostringstream text;
  std::fflush(nullptr);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) text << std::ifstream(entry.path()).rdbuf();
  return text.str();
}

router::Address Ip(std::string_view dotted) {
  return router::Address::Parse(dotted).value();
}

std::string Bytes(std::string_view script) {
  std::string bytes;
  for (std::size_t at = 0; (at = script.find_first_not_of(' ', at)) != script.npos;) {
    if (script[at] == '\'') {
      const std::size_t end = script.find('\'', at + 1);
      bytes += script.substr(at + 1, end - at - 1);
      at = end + 1;
    } else {
      bytes += static_cast<char>(std::stoi(std::string(script.substr(at, 2)), nullptr, 16));
      at += 2;
    }
  }
  return bytes;
}

std::string WithoutSocket(std::string packet) {
  return packet.replace(8, 4, 4, '\0');
}

std::string Noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::ranges::generate(bytes, std::mt19937());
  return bytes;
}

}  // namespace test
