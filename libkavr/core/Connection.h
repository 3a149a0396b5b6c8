#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "libkavr/core/ConnectionDataLogon.h"
#include "libkavr/kavr.h"
#include "router/log/Log.h"
#include "router/packet/Reply.h"
#include "router/packet/Request.h"
#include "router/params/ConnectionString.h"

namespace kavr {

/// A message as the caller passes it.
struct OutgoingMessage {
  int type;
  const char* data;
  int length;
  int ref = -1;
  router::Address clientIp = {};
};

/// One connection: the state of its packet exchange and its recovery from a lost link. Results are `KAVRResult`s; after
/// `KAVR_ERR_NWUNAVAILABLE` the connection has been given up.
class Connection {
public:
  Connection(int index, const router::Log& systemLog, const router::ConnectionParameters& parameters);

  /// Connects and logs on. `text` receives what the caller is to be told.
  int Open(router::Host& host, const router::ParsedConnectionString& settings, std::string& text);

  int LogonChange(std::string_view logon);
  unsigned ServerIp() const;
  router::Endpoint SocketAddress() const;

  int StartPacket(const OutgoingMessage& first);
  int AddMessage(const OutgoingMessage& message);
  int EndPacket();
  int ResetPacket();
  int Recv(int blockflag);

  unsigned NumMessages() const;
  int Message(int number, TKAVRMsg* message, int* userref);

  const router::Log& Log() const { return log_; }

private:
  enum class Status { IDLE, REPLYEXPECTED, PKTINPROGRESS };

  int WrongStatus(int code, const char* function, const char* expected) const;
  void FinishPacket();
  int Transmit();
  bool TrySend();
  bool RecoveryConnection();
  bool CheckLink(const router::Arrival& arrival) const;
  int Resend();
  int AcceptReply();

  int index_;
  router::Log log_;
  std::optional<ConnectionDataLogon> link_;
  router::Request request_;
  router::Reply reply_;
  Status status_ = Status::IDLE;
  std::uint32_t seqnum_ = 0;
  int failures_ = 0;  ///< Of the packet in flight. A lost reply counts twice: once itself, once for the missing link.
};

}  // namespace kavr
