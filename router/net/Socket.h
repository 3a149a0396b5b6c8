#pragma once

#include <string_view>
#include <sys/socket.h>
#include <utility>

#include "router/Host.h"
#include "router/net/Address.h"

namespace router {

/// Owns an IPv4 socket. Calls that return `bool` leave the reason for a failure in `errno`; those that return `int`
/// return 0 or the error number.
class Socket {
public:
  Socket() = default;
  /// Opens a socket of `type`; `IsOpen` tells whether that worked.
  explicit Socket(int type) : descriptor_(socket(AF_INET, type | SOCK_CLOEXEC, 0)) {}
  Socket(Socket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Socket& operator=(Socket&& other) noexcept;
  ~Socket();

  bool IsOpen() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }
  Endpoint Local() const;

  template <class Value>
  bool SetOption(int level, int name, const Value& value) const {
    return setsockopt(descriptor_, level, name, &value, sizeof value) == 0;
  }
  bool Bind(Address source) const;
  bool MakeNonBlocking() const;

  /// Waits for the poll `events` or an error condition; `ETIMEDOUT` at the deadline.
  int Await(Host& host, short events, Instant deadline) const;

  /// Writes all of `bytes`, in as many pieces as it takes.
  int SendAll(Host& host, std::string_view bytes, Instant deadline) const;

private:
  int descriptor_ = -1;
};

/// Makes `SIGPIPE` harmless for the whole process, by a handler that does nothing.
void InstallBrokenPipeHandler();

}  // namespace router
