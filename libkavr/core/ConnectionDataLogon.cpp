#include "libkavr/core/ConnectionDataLogon.h"

#include <algorithm>

#include "libkavr/core/Dialect.h"
#include "libkavr/kavr.h"
#include "router/ConnException.h"
#include "router/Text.h"
#include "router/log/Secrets.h"
#include "router/logon/LogonExchange.h"

namespace kavr {
namespace {

using router::Level;

constexpr std::size_t kMaxReplyText = 397;

/// Logs a failed logon and returns its result code.
int ResultOf(const router::LogonAnswer& answer, const std::string& text, const router::Log& log) {
  using enum router::LogonAnswer::Outcome;
  const std::string reason = router::GetErrorMessage(answer.error);
  switch (answer.outcome) {
    case Accepted: break;
    case Refused: return log.Report(Level::Error, KAVR_ERR_LOGON, "From KAVRLogon: %60s\n", text.c_str());
    case SendFailed:
      log.Write(Level::Event, "KAVRLogon: send error: %d (%s)\n", answer.error, reason.c_str());
      return log.Report(Level::Error, KAVR_ERR_LOGON_EXCHANGE, "From KAVRLogon:Unable to send to host for logon.\n");
    case ReceiveFailed:
      log.Report(Level::Event, KAVR_ERR_LOGON, "KAVRLogon: recv error: %d (%s)\n", answer.error, reason.c_str());
      return log.Report(Level::Error, KAVR_ERR_LOGON, "From KAVRLogon:Unable to recv from host for logon.\n");
    case TimedOut:
      return log.Report(Level::Event, KAVR_ERR_LOGON_EXCHANGE,
                        "From KAVRLogon: Timed out waiting for host for logon.\n");
    case Invalid:
      if (answer.inflateError) PrintInflateError(*answer.inflateError);
      return log.Report(Level::Error, KAVR_ERR_LOGON_EXCHANGE,
                        "From KAVRLogon:Invalid reply type from host for logon: msg->type = 0x%2.2x.\n",
                        answer.messageType);
  }
  return KAVR_OK;
}

}  // namespace

void ConnectionDataLogon::DoPostConnection(const router::Socket& socket, router::Attempt attempt) {
  const router::Credentials& credentials = Parameters().credentials;
  const std::string logon = router::BuildLogonString(credentials, attempt, kDialect);
  context_.log.Write(Level::Setup, "Logon '%s' len=%zu",
                     router::MaskLogonString(logon, credentials.password.size()).c_str(), logon.size());

  const router::LogonAnswer answer = router::DoLogon(context_, socket,
                                                     {.header = {.pri = kPriority},
                                                      .logon = logon,
                                                      .attempt = attempt,
                                                      .offersCompaction = Parameters().compressionmode != 0});
  replyText_ = answer.text.substr(0, std::min(answer.text.find('\0'), kMaxReplyText));
  if (const int code = ResultOf(answer, replyText_, context_.log)) throw router::ConnException(code, replyText_);
  compacting_ = answer.compacted;
}

}  // namespace kavr
