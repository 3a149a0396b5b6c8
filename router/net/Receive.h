#pragma once

#include "router/Host.h"
#include "router/net/Socket.h"
#include "router/packet/Reply.h"

namespace router {

/// What one attempt to read more of a reply came to.
struct Arrival {
  enum class Kind {
    Nothing,    ///< No bytes were there.
    Part,       ///< Bytes came, and the reply is not whole yet.
    Complete,   ///< The reply is whole and waits for `Reply::Open`.
    WrongKind,  ///< What came is not a packet.
    Closed,     ///< The router closed the connection, or filled the area without completing a packet.
    Failed,
  };

  Kind kind;
  int error = 0;  ///< The error number, for `Closed` and `Failed`.

  bool IsLoss() const { return kind == Kind::Closed || kind == Kind::Failed; }
};

/// Adds to `reply` what has arrived on a non-blocking socket.
Arrival ReceiveAvailable(const Socket& socket, Reply& reply);

/// The same, after waiting for input until `deadline`.
Arrival ReceiveUntil(Host& host, const Socket& socket, Reply& reply, Instant deadline);

}  // namespace router
