#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "router/Context.h"
#include "router/logon/Credentials.h"
#include "router/net/Socket.h"
#include "router/packet/Reply.h"

namespace router {

struct LogonRequest {
  PacketHeader header;  ///< With the library's own version bytes and priority.
  std::string_view logon;
  Attempt attempt;
  bool offersCompaction;
};

/// How a logon ended. Each library has its own codes and log lines for it.
struct LogonAnswer {
  enum class Outcome { Accepted, Refused, SendFailed, ReceiveFailed, TimedOut, Invalid };

  Outcome outcome;
  std::string text;  ///< The router's own bytes, or else a description of the failure.
  int error = 0;     ///< The error number of a failed send or receive.
  std::uint16_t messageType = 0;
  std::uint8_t version = 0;
  bool compacted = false;  ///< A router agrees to compaction by compacting its answer.
  std::optional<InflateError> inflateError = std::nullopt;
};

/// Sends the logon on a freshly connected, non-blocking socket and waits for the router's answer.
LogonAnswer DoLogon(const Context& context, const Socket& socket, const LogonRequest& request);

}  // namespace router
