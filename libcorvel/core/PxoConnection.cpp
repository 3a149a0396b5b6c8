#include "libcorvel/core/PxoConnection.h"

#include "libcorvel/core/Dialect.h"
#include "router/ConnException.h"
#include "router/Text.h"
#include "router/log/Secrets.h"
#include "router/logon/LogonExchange.h"

namespace corvel {
namespace {

using router::Level;

constexpr std::size_t kMaxReplyText = 499;

void LogReply(const router::Log& log, int type, const std::string& text) {
  const std::size_t nul = text.find('\0');
  const bool twoParts = nul != text.npos && nul + 1 < text.size();
  log.Write(Level::Error, "DoLogon: reply 0x%02x  `%s%s%s`\n", type, text.c_str(), twoParts ? "`:`" : "",
            twoParts ? &text[nul + 1] : "");
}

/// Logs the end of a logon and returns its result code.
int ResultOf(const router::LogonAnswer& answer, const std::string& text, const router::Log& log) {
  using enum router::LogonAnswer::Outcome;
  const std::string reason = router::GetErrorMessage(answer.error);
  switch (answer.outcome) {
    case Accepted:
    case Refused: break;
    case SendFailed:
      return log.Report(Level::Error, PXO_ERR_LOGON_TIMEOUT,
                        "DoLogon: Unable to send to host for logon: error %d `%s`\n", answer.error, reason.c_str());
    case ReceiveFailed:
      return log.Report(Level::Error, PXO_ERR_LOGON_REFUSED,
                        "DoLogon: Unable to recv from host for logon: error %d `%s`\n", answer.error, reason.c_str());
    case TimedOut:
      return log.Report(Level::Event, PXO_ERR_LOGON_TIMEOUT, "DoLogon: Timed out waiting for host for logon.\n");
    case Invalid:
      if (answer.inflateError) ReportInflateError(log, *answer.inflateError);
      return log.Report(Level::Error, PXO_ERR_LOGON_REPLY,
                        "DoLogon: Invalid reply type from host for logon: msg->type = 0x%2.2x.\n", answer.messageType);
  }
  LogReply(log, answer.messageType, text);
  return answer.outcome == Accepted ? PXO_OK : PXO_ERR_LOGON_REFUSED;
}

}  // namespace

PxoConnection::PxoConnection(const router::Context& context, const router::ConnectionParameters& parameters, int index,
                             Listener listener)
    : ConnectionData(context, parameters), index_(index), listener_(listener) {}

void PxoConnection::DoPostConnection(const router::Socket& socket, router::Attempt attempt) {
  const router::ConnectionParameters& parameters = Parameters();
  const std::string logon = router::BuildLogonString(parameters.credentials, attempt, kDialect);
  context_.log.Write(Level::Setup, "Logon '%s' len=%zu\n",
                     router::MaskLogonString(logon, parameters.credentials.password.size()).c_str(), logon.size());

  const bool asksForJumbo = parameters.jumbosize != 0;
  router::PacketHeader header{.version = kProtocolVersion,
                              .countHigh = static_cast<std::uint8_t>(parameters.jumbosize)};
  if (asksForJumbo) header.version |= kJumboCapable;
  const router::LogonAnswer answer = router::DoLogon(
      context_, socket,
      {.header = header, .logon = logon, .attempt = attempt, .offersCompaction = parameters.compressionmode != 0});

  replyText_ = answer.text.substr(0, kMaxReplyText);
  if (const int code = ResultOf(answer, replyText_, context_.log)) throw router::ConnException(code, replyText_);
  compressionGranted_ = answer.compacted;
  jumboGranted_ = asksForJumbo && (answer.version & kProtocolBits) == kProtocolVersion && (answer.version & kJumboBits);
}

void PxoConnection::NotifyConnecting(const router::DiscoveredAddr& route) {
  Notify(PXO_EVENT_CONNECTING, {route.dest}, {route.src}, "connecting...");
}

void PxoConnection::ReportConnected() const {
  const router::Endpoint server = Server();
  const router::Endpoint local = Stream().Local();
  Notify(PXO_EVENT_CONNECTED, server, local, replyText_);
  context_.log.Write(Level::Event, "Connected idx=%d: server=%s:%d local=%s:%d (msg=%*s)\n", index_,
                     server.address.Text().c_str(), server.port, local.address.Text().c_str(), local.port,
                     static_cast<int>(replyText_.size()), replyText_.c_str());
}

void PxoConnection::Drop(const char* function, int error) {
  Close();
  const std::string reason = router::GetErrorMessage(error);
  Notify(PXO_EVENT_LOST, {Server().address}, {Source()}, reason, error);
  context_.log.Write(Level::Event, "Connection lost on idx=%d: func %s returned %d `%s`\n", index_, function, error,
                     reason.c_str());
}

void PxoConnection::Notify(PXOEvent event, router::Endpoint server, router::Endpoint local, const std::string& text,
                           int error) const {
  if (!listener_.callback) return;
  const TPXOConnEvent record{.event = event,
                             .error = static_cast<std::uint32_t>(error),
                             .server_ip = server.address.value,
                             .local_ip = local.address.value,
                             .server_port = server.port,
                             .local_port = local.port,
                             .cidx = static_cast<std::uint32_t>(index_),
                             .text_len = static_cast<std::uint32_t>(text.size()),
                             .text = text.c_str()};
  listener_.callback(listener_.context, 0, &record);
}

}  // namespace corvel
