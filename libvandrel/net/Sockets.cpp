#include "libvandrel/net/Sockets.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <memory>
#include <netdb.h>
#include <sys/socket.h>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {

ESocketError::ESocketError(int code, std::string_view where)
    : runtime_error(
          Format("Socket error %d (%s): '%s' in %s", code, std::to_string(code), SysErrorMessage(code), where)),
      Code(code) {}

THostEntry::THostEntry(std::string_view entry, std::string_view defaultService)
    : Host(Trim(EWordNum(':', entry, 1))), Service(Trim(EWordNum(':', entry, 2))) {
  if (Service.empty()) Service = defaultService;
}

uint16_t IpPort(const std::string& service) {
  // A number beyond the ports names none: its low bits would be the port of some other server.
  const int32_t number = EStrToIntPChar(service, 0);
  if (number > 0 && number <= UINT16_MAX) return htons(static_cast<uint16_t>(number));
  if (number != 0) return 0;
  servent entry{};
  servent* found = nullptr;
  char names[1024];
  getservbyname_r(service.c_str(), "tcp", &entry, names, sizeof names, &found);
  return found ? static_cast<uint16_t>(found->s_port) : 0;
}

bool IsDottedAddress(const std::string& host) {
  in_addr address{};
  return inet_aton(host.c_str(), &address) != 0;
}

std::vector<sockaddr_in> ResolveHost(const std::string& host, uint16_t port) {
  if (in_addr address{}; inet_aton(host.c_str(), &address)) return {{AF_INET, port, address}};

  const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
  addrinfo* found = nullptr;
  if (host.empty() || getaddrinfo(ToUtf8(host).c_str(), nullptr, &wanted, &found) != 0) return {};
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);
  std::vector<sockaddr_in> addresses;
  for (; found; found = found->ai_next) {
    addresses.push_back({AF_INET, port, reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr});
  }
  return addresses;
}

TDescriptor StartConnect(const sockaddr_in& address) {
  TDescriptor result(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
  if (!result.IsOpen()) return result;
  const bool connected = connect(result.Handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (connected || errno == EINPROGRESS) return result;
  return {};
}

int ConnectResult(const TDescriptor& socket) {
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(socket.Handle(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : errno;
}

int Poll(std::span<pollfd> sockets, TMilliseconds timeout) {
  const auto deadline = TSteadyClock::now() + timeout;
  while (true) {
    const int ready = poll(sockets.data(), sockets.size(), static_cast<int>(std::max(timeout, {}).count()));
    if (ready >= 0 || errno != EINTR) return ready;
    timeout = std::chrono::ceil<TMilliseconds>(deadline - TSteadyClock::now());
  }
}

bool WaitFor(const TDescriptor& socket, short events, TMilliseconds timeout) {
  pollfd entry{.fd = socket.Handle(), .events = events};
  const int ready = Poll({&entry, 1}, timeout);
  if (ready == 0) errno = ETIMEDOUT;
  return ready > 0;
}

}  // namespace vandrel
