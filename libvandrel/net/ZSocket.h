#pragma once

#include <array>
#include <string_view>

#include "libvandrel/net/Sockets.h"

namespace vandrel {

/// A connected TCP socket on which every wait has a time-out. Failures and time-outs throw ESocketError.
class TZSocket {
public:
  /// Tries the host's addresses in turn, each for at most maxConnectTime.
  static TZSocket Connect(const THostEntry& entry, TMilliseconds maxConnectTime);

  /// Adopts a non-blocking socket that is connected to the address, and makes it block for at most the time-out.
  TZSocket(TDescriptor socket, const sockaddr_in& address);

  const sockaddr_in& SockAddr() const { return fSockAddr; }
  /// For each read and each write.
  void SetTimeout(TMilliseconds timeout);

  /// Returns fewer bytes than asked for only when the peer has closed.
  size_t Read(char* buffer, size_t count);
  void Write(std::string_view bytes);

  /// Whether a read would return at once.
  bool ReadyToRead() const;

  /// Replaces the connection by a new one to the same address.
  void Reconnect(TMilliseconds maxConnectTime);

  /// Tells the peer that nothing more will be sent.
  void ShutdownWrite();

  /// Resets the connection instead of closing it in order.
  void Abort();

private:
  size_t Receive(char* buffer, size_t capacity);

  TDescriptor fSocket;
  sockaddr_in fSockAddr;
  TMilliseconds fTimeout{30'000};

  /// Lets a header and a short payload arrive in one system call.
  std::array<char, 4096> fReadAhead{};
  size_t fReadPos = 0;
  size_t fReadEnd = 0;
};

}  // namespace vandrel
