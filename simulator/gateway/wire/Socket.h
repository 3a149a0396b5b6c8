#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace simulator {

/// A connected, blocking TCP socket.
class Socket {
public:
  explicit Socket(int descriptor);
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  /// Exactly that many bytes, or nothing when the link ends first. They stay valid until the next call.
  std::optional<std::string_view> Receive(size_t count);
  bool Send(std::string_view bytes);
  /// Ends the link. Another thread may call it to wake the one that is blocked on the socket.
  void Shutdown();

private:
  const int descriptor_;
  /// What has arrived and not been taken lies between `taken_` and `filled_`.
  std::string received_;
  size_t taken_ = 0;
  size_t filled_ = 0;
};

/// A listening socket on a loopback address.
class Listener {
public:
  Listener(const std::string& address, uint16_t port);

  uint16_t Port() const { return port_; }
  /// Waits for a client; null after `Shutdown`.
  std::unique_ptr<Socket> Accept();
  void Shutdown() { owner_.Shutdown(); }

private:
  const int descriptor_;
  Socket owner_;
  uint16_t port_ = 0;
};

}  // namespace simulator
