#include "libvandrel/net/ZSocket.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <utility>

#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

/// Returns 0 or an errno value.
int ConnectWithin(const sockaddr_in& address, TMilliseconds timeout, TDescriptor& socket) {
  socket = StartConnect(address);
  return socket.IsOpen() && WaitFor(socket, POLLOUT, timeout) ? ConnectResult(socket) : errno;
}

/// A limit of zero would be none at all, so the shortest is a millisecond.
void LimitWaits(const TDescriptor& socket, TMilliseconds timeout) {
  const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(std::max(timeout, TMilliseconds(1)));
  const timeval limit{.tv_sec = static_cast<time_t>(micro.count() / 1'000'000),
                      .tv_usec = static_cast<suseconds_t>(micro.count() % 1'000'000)};
  for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    setsockopt(socket.Handle(), SOL_SOCKET, option, &limit, sizeof limit);
  }
}

/// Makes a connected socket wait in its own reads and writes, each for at most the time-out, so that a read needs no
/// poll before it.
void PrepareForExchanges(const TDescriptor& socket, TMilliseconds timeout) {
  const int on = 1;
  setsockopt(socket.Handle(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  const int flags = fcntl(socket.Handle(), F_GETFL);
  if (flags >= 0) fcntl(socket.Handle(), F_SETFL, flags & ~O_NONBLOCK);
  LimitWaits(socket, timeout);
}

[[noreturn]] void ThrowTimeout(TMilliseconds timeout, std::string_view whereFormat) {
  throw ESocketError(ETIMEDOUT, Format(whereFormat, timeout.count()));
}

bool TimedOut() {
  return errno == EAGAIN || errno == EWOULDBLOCK;
}

/// A signal cuts a socket's wait short, and the socket would wait its whole time-out again: the rest of the time is
/// waited for here instead, so that a program whose signals come often still sees a silent gateway time out.
void AwaitRest(const TDescriptor& socket, short events, TSteadyClock::time_point deadline, TMilliseconds timeout,
               std::string_view whereFormat) {
  if (WaitFor(socket, events, std::chrono::ceil<TMilliseconds>(deadline - TSteadyClock::now()))) return;
  if (errno == ETIMEDOUT) ThrowTimeout(timeout, whereFormat);
  throw ESocketError(errno, "poll");
}

}  // namespace

TZSocket TZSocket::Connect(const THostEntry& entry, TMilliseconds maxConnectTime) {
  const uint16_t port = IpPort(entry.Service);
  if (port == 0) throw ESocketError(ENOENT, Format("getservbyname('%s', '%s')", entry.Service, "tcp"));
  const std::vector<sockaddr_in> addresses = ResolveHost(entry.Host, port);
  if (addresses.empty()) throw ESocketError(EADDRNOTAVAIL, Format("gethostbyname('%s')", entry.Host));

  int error = 0;
  for (const sockaddr_in& address : addresses) {
    TDescriptor socket;
    error = ConnectWithin(address, maxConnectTime, socket);
    if (error == 0) return {std::move(socket), address};
  }
  throw ESocketError(error, Format("connect('%s', '%s')", entry.Host, entry.Service));
}

TZSocket::TZSocket(TDescriptor socket, const sockaddr_in& address) : fSocket(std::move(socket)), fSockAddr(address) {
  PrepareForExchanges(fSocket, fTimeout);
}

void TZSocket::SetTimeout(TMilliseconds timeout) {
  fTimeout = timeout;
  LimitWaits(fSocket, fTimeout);
}

size_t TZSocket::Read(char* buffer, size_t count) {
  size_t total = 0;
  while (total < count) {
    const size_t wanted = count - total;
    size_t received = 0;
    if (fReadPos == fReadEnd && wanted >= fReadAhead.size()) {
      received = Receive(buffer + total, wanted);
    } else {
      if (fReadPos == fReadEnd) {
        fReadEnd = Receive(fReadAhead.data(), fReadAhead.size());
        fReadPos = 0;
      }
      received = std::min(wanted, fReadEnd - fReadPos);
      std::copy_n(fReadAhead.data() + fReadPos, received, buffer + total);
      fReadPos += received;
    }
    if (received == 0) break;
    total += received;
  }
  return total;
}

size_t TZSocket::Receive(char* buffer, size_t capacity) {
  static constexpr std::string_view Where = "select(recv). Can't read data within %d ms";
  const auto deadline = TSteadyClock::now() + fTimeout;
  while (true) {
    const ssize_t received = recv(fSocket.Handle(), buffer, capacity, 0);
    if (received >= 0) return static_cast<size_t>(received);
    if (TimedOut()) ThrowTimeout(fTimeout, Where);
    if (errno != EINTR) throw ESocketError(errno, "recv");
    AwaitRest(fSocket, POLLIN, deadline, fTimeout, Where);
  }
}

void TZSocket::Write(std::string_view bytes) {
  static constexpr std::string_view Where = "select(send). Can't write data within %d ms";
  auto deadline = TSteadyClock::now() + fTimeout;
  while (!bytes.empty()) {
    const ssize_t sent = send(fSocket.Handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) {
      // Each part that goes has the whole time-out, as the socket gives it; after the last one no clock is read.
      bytes.remove_prefix(static_cast<size_t>(sent));
      if (!bytes.empty()) deadline = TSteadyClock::now() + fTimeout;
    } else if (TimedOut()) {
      ThrowTimeout(fTimeout, Where);
    } else if (errno != EINTR) {
      throw ESocketError(errno, "send");
    } else {
      AwaitRest(fSocket, POLLOUT, deadline, fTimeout, Where);
    }
  }
}

bool TZSocket::ReadyToRead() const {
  return fReadPos < fReadEnd || WaitFor(fSocket, POLLIN, {});
}

void TZSocket::Reconnect(TMilliseconds maxConnectTime) {
  fSocket = {};
  fReadPos = fReadEnd = 0;
  if (const int error = ConnectWithin(fSockAddr, maxConnectTime, fSocket)) throw ESocketError(error, "Reconnect");
  PrepareForExchanges(fSocket, fTimeout);
}

void TZSocket::ShutdownWrite() {
  shutdown(fSocket.Handle(), SHUT_WR);
}

void TZSocket::Abort() {
  const linger reset{.l_onoff = 1, .l_linger = 0};
  setsockopt(fSocket.Handle(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  fSocket = {};
}

}  // namespace vandrel
