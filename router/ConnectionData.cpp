#include "router/ConnectionData.h"

#include <algorithm>
#include <cerrno>
#include <netinet/tcp.h>
#include <utility>

#include "router/ConnException.h"
#include "router/Text.h"

namespace router {
namespace {

constexpr std::chrono::milliseconds kConnectWait{2000};
constexpr std::chrono::milliseconds kPauseBetweenPasses{250};
constexpr int kSendBufferSize = 60000;

/// Logs a failed system call and returns the line.
std::string LogOsError(const Log& log, const std::string& what, int error) {
  std::string line = Format("%s: OSError(%d): %s\n", what.c_str(), error, GetErrorMessage(error).c_str());
  log.Write(Level::Event, "%s", line.c_str());
  return line;
}

}  // namespace

ConnectionData::ConnectionData(const Context& context, ConnectionParameters parameters)
    : context_(context), parameters_(std::move(parameters)), discovery_(context, parameters_) {}

int ConnectionData::Connect(Attempt attempt) {
  try {
    DoConnect(attempt);
    return 0;
  } catch (const ConnException& failure) {
    return context_.log.Report(Level::Event, failure.errcode(), "%s\n", failure.what());
  }
}

void ConnectionData::DoConnect(Attempt attempt) {
  Host& host = context_.host;
  ConnectBudget budget(host, std::chrono::seconds(parameters_.connecttimeout));
  LogonFailures failures;
  do {
    for (const DiscoveredAddr& route : discovery_.Lookup(budget)) {
      if (TryRouter(route, attempt, budget, failures)) return;
      if (budget.IsOverdue()) break;
    }
    if (!budget.IsOverdue()) host.Poll({}, std::min(host.Now() + kPauseBetweenPasses, budget.Deadline()));
  } while (!budget.IsOverdue());

  if (failures.lastCode) throw ConnException(*failures.lastCode, failures.text);
  throw ConnException(context_.dialect.codes.unavailable, "Got UDP replies but none are available\n");
}

bool ConnectionData::TryRouter(const DiscoveredAddr& route, Attempt attempt, const ConnectBudget& budget,
                               LogonFailures& failures) {
  const Log& log = context_.log;
  const std::string dest = route.dest.Text();
  const std::string src = route.src.Text();

  NotifyConnecting(route);
  Socket socket = OpenSocket(route);
  if (const int error = ConnectSocket(socket, route.dest, budget)) {
    LogOsError(log, "CONN_TCP: Unable to connect '" + dest + "' from source address '" + src + "'", error);
    return false;
  }

  try {
    DoPostConnection(socket, attempt);
  } catch (const ConnException& failure) {
    const int code = failure.errcode();
    if (code == context_.dialect.codes.logonRefused || code == context_.dialect.codes.badLogonString) throw;
    log.Write(Level::Event, "Failed to connect to '%s' with source '%s':Error:%d %s\n", dest.c_str(), src.c_str(), code,
              failure.what());
    failures.lastCode = code;
    failures.text += Format("%d: %s\n", code, failure.what());
    return false;
  }

  log.Write(Level::Event, "Connected to '%s' with source '%s'\n", dest.c_str(), src.c_str());
  route_ = route;
  socket_ = std::move(socket);
  return true;
}

Socket ConnectionData::OpenSocket(const DiscoveredAddr& route) const {
  const ResultCodes& codes = context_.dialect.codes;
  const auto fail = [&](int code, int error, const std::string& what) {
    const std::string whole = what + " while connecting to '" + route.dest.Text() + "'";
    throw ConnException(code, LogOsError(context_.log, whole, error));
  };

  Socket socket(SOCK_STREAM);
  if (!socket.IsOpen()) throw ConnException(codes.tcpSocket, "TCP_SOCKCR: Unable to create TCP socket\n");
  if (!socket.Bind(route.src)) {
    fail(codes.tcpBind, errno, "CONN_BIND_TCP: Unable to bind to source addr '" + route.src.Text() + "'");
  }
  socket.SetOption(SOL_SOCKET, SO_SNDBUF, kSendBufferSize);
  socket.SetOption(SOL_SOCKET, SO_RCVBUF, parameters_.bufsize);
  socket.SetOption(SOL_SOCKET, SO_LINGER, linger{.l_onoff = 1, .l_linger = 0});
  if (parameters_.tcpnowait) socket.SetOption(IPPROTO_TCP, TCP_NODELAY, 1);
  if (!socket.MakeNonBlocking()) fail(codes.tcpNonBlocking, errno, "CONN_IOCTL_TCP: Unable to set NONBLOCK mode");
  return socket;
}

int ConnectionData::ConnectSocket(const Socket& socket, Address router, const ConnectBudget& budget) const {
  const sockaddr_in to = Endpoint{router, discovery_.GetTcpPort()}.Native();
  if (connect(socket.Descriptor(), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
  if (errno != EINPROGRESS) return errno;

  int error = socket.Await(context_.host, POLLOUT, std::min(context_.host.Now() + kConnectWait, budget.Deadline()));
  socklen_t size = sizeof error;
  if (error == 0 && getsockopt(socket.Descriptor(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

int ConnectionData::Send(std::string_view packet) {
  const std::chrono::seconds timeout(parameters_.timeout);
  const int error = socket_.SendAll(context_.host, packet, context_.host.Now() + timeout);
  replyDeadline_ = context_.host.Now() + timeout;
  return error;
}

std::chrono::seconds ConnectionData::ReplyTimeLeft() const {
  return std::max(std::chrono::ceil<std::chrono::seconds>(replyDeadline_ - context_.host.Now()), {});
}

bool ConnectionData::ChangeLogon(std::string_view logon) {
  auto credentials = SplitClassicLogon(logon, parameters_.cryptmode, context_.host.WallClock());
  if (credentials) parameters_.credentials = std::move(*credentials);
  return credentials.has_value();
}

}  // namespace router
