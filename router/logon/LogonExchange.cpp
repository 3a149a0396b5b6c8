#include "router/logon/LogonExchange.h"

#include "router/net/Receive.h"
#include "router/packet/Request.h"

namespace router {
namespace {

using enum LogonAnswer::Outcome;

constexpr std::chrono::seconds kLogonTimeout{3};
constexpr std::uint32_t kReconnectRef = 0xFFFFFFFF;

int SendLogon(Host& host, const Socket& socket, const LogonRequest& logon) {
  PacketHeader header = logon.header;
  header.sd = socket.Descriptor();
  header.bufsize = kStandardPacketLimit;
  Request request(kStandardPacketLimit);
  request.Start(header);
  request.Add({.type = kLogonRequest, .ref = logon.attempt == Attempt::First ? 0 : kReconnectRef}, logon.logon);
  request.Finish(logon.offersCompaction ? CompactionMark::Offered : CompactionMark::Plain);
  InstallBrokenPipeHandler();
  return socket.SendAll(host, request.Bytes(), host.Now() + kLogonTimeout);
}

LogonAnswer Interpret(Reply& reply) {
  LogonAnswer answer{.outcome = Invalid, .text = "Invalid reply type from host for logon"};
  answer.inflateError = reply.Open();
  answer.version = reply.Header().version;
  answer.compacted = reply.Trailer().c == CompactionMark::Compacted;
  const auto message = MessageAt(reply.Body(), 0);
  if (message) answer.messageType = message->header.type;
  if (answer.messageType == kLogonAccepted || answer.messageType == kLogonRefused) {
    answer.outcome = answer.messageType == kLogonAccepted ? Accepted : Refused;
    answer.text = message->data;
  }
  return answer;
}

}  // namespace

LogonAnswer DoLogon(const Context& context, const Socket& socket, const LogonRequest& request) {
  Host& host = context.host;
  if (const int error = SendLogon(host, socket, request)) {
    return {SendFailed, "Unable to send to host for logon", error};
  }

  // An answer that has begun to arrive in time gets one more full wait.
  Reply reply(context.dialect, kStandardPacketLimit, kStandardPacketLimit);
  for (const Instant deadline = host.Now() + kLogonTimeout; host.Now() < deadline;) {
    const Arrival arrival = ReceiveUntil(host, socket, reply, host.Now() + kLogonTimeout);
    if (arrival.kind == Arrival::Kind::Complete) return Interpret(reply);
    if (arrival.IsLoss()) return {ReceiveFailed, "Unable to recv from host for logon", arrival.error};
  }
  return {TimedOut, "Timed out waiting for host for logon"};
}

}  // namespace router
