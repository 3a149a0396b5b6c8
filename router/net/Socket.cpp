#include "router/net/Socket.h"

#include <cerrno>
#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

namespace router {
namespace {

void IgnoreBrokenPipe(int) {}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

Socket::~Socket() {
  if (IsOpen()) close(descriptor_);
}

Endpoint Socket::Local() const {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  getsockname(descriptor_, reinterpret_cast<sockaddr*>(&local), &size);
  return Endpoint::From(local);
}

bool Socket::Bind(Address source) const {
  const sockaddr_in local = Endpoint{source}.Native();
  return bind(descriptor_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool Socket::MakeNonBlocking() const {
  int on = 1;
  return ioctl(descriptor_, FIONBIO, &on) == 0;
}

int Socket::Await(Host& host, short events, Instant deadline) const {
  pollfd entry{descriptor_, events, 0};
  const int ready = host.Poll({&entry, 1}, deadline);
  if (ready < 0) return errno;
  return ready == 0 ? ETIMEDOUT : 0;
}

int Socket::SendAll(Host& host, std::string_view bytes, Instant deadline) const {
  while (!bytes.empty()) {
    const ssize_t sent = send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) {
      bytes.remove_prefix(sent);
    } else if (errno != EAGAIN && errno != EINTR) {
      return errno;
    } else if (const int error = Await(host, POLLOUT, deadline)) {
      return error;
    }
  }
  return 0;
}

void InstallBrokenPipeHandler() {
  struct sigaction action{};
  if (sigaction(SIGPIPE, nullptr, &action) != 0 || action.sa_handler == IgnoreBrokenPipe) return;
  action.sa_handler = IgnoreBrokenPipe;
  action.sa_flags &= ~(SA_RESTART | SA_RESETHAND | SA_SIGINFO);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace router
