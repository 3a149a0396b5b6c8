#include "simulator/gateway/wire/Socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace simulator {
namespace {

void Enable(int descriptor, int level, int option) {
  const int on = 1;
  setsockopt(descriptor, level, option, &on, sizeof on);
}

}  // namespace

Socket::Socket(int descriptor) : descriptor_(descriptor) {
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "Cannot create a socket");
  Enable(descriptor, IPPROTO_TCP, TCP_NODELAY);
}

Socket::~Socket() {
  close(descriptor_);
}

std::optional<std::string_view> Socket::Receive(size_t count) {
  constexpr size_t kLeastRoom = 16384;
  if (filled_ - taken_ < count) {
    // The rest of what came moves to the front, and the kernel writes what follows straight behind it.
    if (taken_ > 0) {
      std::copy(received_.begin() + taken_, received_.begin() + filled_, received_.begin());
      filled_ -= std::exchange(taken_, 0);
    }
    if (received_.size() < std::max(count, kLeastRoom)) received_.resize(std::max(count, kLeastRoom));
    while (filled_ < count) {
      const ssize_t size = recv(descriptor_, received_.data() + filled_, received_.size() - filled_, 0);
      if (size < 0 && errno == EINTR) continue;
      if (size <= 0) return {};
      filled_ += size;
    }
  }
  const std::string_view bytes(received_.data() + taken_, count);
  taken_ += count;
  return bytes;
}

bool Socket::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t size = send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (size < 0 && errno == EINTR) continue;
    if (size <= 0) return false;
    bytes.remove_prefix(size);
  }
  return true;
}

void Socket::Shutdown() {
  shutdown(descriptor_, SHUT_RDWR);
}

Listener::Listener(const std::string& address, uint16_t port)
    : descriptor_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), owner_(descriptor_) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
      ntohl(local.sin_addr.s_addr) >> 24 != IN_LOOPBACKNET) {
    throw std::invalid_argument(address + " is not a loopback address");
  }
  Enable(descriptor_, SOL_SOCKET, SO_REUSEADDR);
  auto* name = reinterpret_cast<sockaddr*>(&local);
  socklen_t size = sizeof local;
  if (bind(descriptor_, name, size) != 0 || listen(descriptor_, SOMAXCONN) != 0 ||
      getsockname(descriptor_, name, &size) != 0) {
    const int error = errno;
    throw std::system_error(error, std::generic_category(), "Cannot listen on " + address + ":" + std::to_string(port));
  }
  port_ = ntohs(local.sin_port);
}

std::unique_ptr<Socket> Listener::Accept() {
  while (true) {
    const int descriptor = accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC);
    if (descriptor >= 0) return std::make_unique<Socket>(descriptor);
    if (errno != EINTR && errno != ECONNABORTED) return nullptr;
  }
}

}  // namespace simulator
