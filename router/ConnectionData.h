#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "router/Context.h"
#include "router/discovery/DiscoveryInfo.h"
#include "router/net/Receive.h"
#include "router/net/Socket.h"
#include "router/params/ConnectionParameters.h"

namespace router {

/// The link to a router: finds one, connects, has the library log on, and then carries packets. After a loss it can
/// be connected again.
class ConnectionData {
public:
  /// Throws `ConnException` when the parameters make no sense on this machine.
  ConnectionData(const Context& context, ConnectionParameters parameters);
  ConnectionData(const ConnectionData&) = delete;
  ConnectionData& operator=(const ConnectionData&) = delete;
  virtual ~ConnectionData() = default;

  /// Tries routers until one accepts the logon or `connecttimeout` is spent. Returns 0, or logs the failure and
  /// returns its result code.
  int Connect(Attempt attempt);
  void Close() { socket_ = Socket(); }
  bool IsConnected() const { return socket_.IsOpen(); }

  /// Sends a whole packet and starts the time-out of its reply. Returns 0 or the error number.
  int Send(std::string_view packet);
  /// Waits for more of the reply, at most until it is overdue.
  Arrival Await(Reply& reply) { return ReceiveUntil(context_.host, socket_, reply, replyDeadline_); }
  bool IsReplyOverdue() const { return context_.host.Now() >= replyDeadline_; }
  std::chrono::seconds ReplyTimeLeft() const;

  /// Takes the credentials of later logons from a classic logon string. False when its length fits no layout.
  bool ChangeLogon(std::string_view logon);

  const ConnectionParameters& Parameters() const { return parameters_; }
  const Socket& Stream() const { return socket_; }
  Endpoint Server() const { return {route_.dest, discovery_.GetTcpPort()}; }
  Address Source() const { return route_.src; }

protected:
  /// Logs on over a freshly connected socket. Throws `ConnException`.
  virtual void DoPostConnection(const Socket& socket, Attempt attempt) = 0;
  virtual void NotifyConnecting(const DiscoveredAddr&) {}

  const Context context_;

private:
  /// The logons that failed in a way that leaves other routers worth trying.
  struct LogonFailures {
    std::optional<int> lastCode;
    std::string text;
  };

  void DoConnect(Attempt attempt);
  bool TryRouter(const DiscoveredAddr& route, Attempt attempt, const ConnectBudget& budget, LogonFailures& failures);
  Socket OpenSocket(const DiscoveredAddr& route) const;
  int ConnectSocket(const Socket& socket, Address router, const ConnectBudget& budget) const;

  ConnectionParameters parameters_;
  DiscoveryInfo discovery_;
  DiscoveredAddr route_;
  Socket socket_;
  Instant replyDeadline_;
};

}  // namespace router
