#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "simulator/router/Router.h"

namespace simulator::routing {
namespace {

/// The error of binding, or else of connecting, a new socket to `port` on loopback; 0 when both work.
int TryPort(std::uint16_t port, bool connecting) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  const auto* to = reinterpret_cast<const sockaddr*>(&address);
  const int result = connecting ? connect(socket, to, sizeof address) : bind(socket, to, sizeof address);
  const int error = result == 0 ? 0 : errno;
  close(socket);
  return error;
}

TEST(StandInRouter, HoldsItsPortWhileAwaySoThatNoOneElseListensThere) {
  Router router;
  const std::uint16_t port = router.Options().tcpPort;
  router.Leave();
  EXPECT_EQ(TryPort(port, false), EADDRINUSE);
  EXPECT_EQ(TryPort(port, true), ECONNREFUSED);
  router.Return();
  EXPECT_EQ(TryPort(port, true), 0);
}

}  // namespace
}  // namespace simulator::routing
