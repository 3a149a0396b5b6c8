#include "libvandrel/net/ZSocket.h"

#include <algorithm>
#include <cerrno>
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

void DisableNagle(const TDescriptor& socket) {
  const int on = 1;
  setsockopt(socket.Handle(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void AwaitOrThrow(const TDescriptor& socket, short events, TMilliseconds timeout, std::string_view whereFormat) {
  if (WaitFor(socket, events, timeout)) return;
  const int error = errno;
  throw ESocketError(error, Format(whereFormat, timeout.count()));
}

bool ShouldRetry() {
  return errno == EAGAIN || errno == EINTR;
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
  DisableNagle(fSocket);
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
  while (true) {
    AwaitOrThrow(fSocket, POLLIN, fTimeout, "select(recv). Can't read data within %d ms");
    const ssize_t received = recv(fSocket.Handle(), buffer, capacity, 0);
    if (received >= 0) return static_cast<size_t>(received);
    if (!ShouldRetry()) throw ESocketError(errno, "recv");
  }
}

void TZSocket::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fSocket.Handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) {
      bytes.remove_prefix(static_cast<size_t>(sent));
    } else if (ShouldRetry()) {
      AwaitOrThrow(fSocket, POLLOUT, fTimeout, "select(send). Can't write data within %d ms");
    } else {
      throw ESocketError(errno, "send");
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
  DisableNagle(fSocket);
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
