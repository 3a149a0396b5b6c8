#include "libvandrel/connection/Connection.h"
#include "libvandrel/connection/SecureSetup.h"

namespace vandrel {

TQELResult TConnection::Reconnect() {
  const TEnvironment& environment = fContext.Environment;
  const int attempts = fContext.Params.RetryCount;
  const auto deadline = environment.Now() + fContext.Params.MaxConnectTime;
  fReconnecting = true;
  ++fReconnectCount;

  TAttempt attempt{QEL_NOTCONNECTED, true};
  for (int done = 0; done < attempts && attempt.MayRepeat && environment.Now() <= deadline; ++done) {
    Log().Log(LogErrors, "Reconnecting to ULMARBridge, attempt %d/%d...", done + 1, attempts);
    environment.Sleep(std::chrono::seconds(done));
    attempt = ReopenChannel() ? Relogon() : TAttempt{QEL_CONNREJECTED, true};
  }

  if (attempt.Result == QEL_OK) Log().Log(LogErrors, "Reconnected OK.");
  fReconnecting = false;
  return attempt.Result;
}

bool TConnection::ReopenChannel() try {
  fChannel->Close();
  fChannel->Open();
  const std::optional<TSetupFailure> failure = InitSecureConnection(fContext, *fChannel);
  if (failure && !failure->Text.empty()) LogReconnectError(failure->Text + failure->Details);
  return !failure;
} catch (const std::exception& error) {
  LogReconnectError(error.what());
  return false;
}

TConnection::TAttempt TConnection::Relogon() try {
  // A stream of its own, since the interrupted request is still to be sent.
  TOutStream body;
  if (IsBridge()) {
    WriteSessionCommand(body, "RELOGON", fLogonString);
  } else {
    body.Write(BytesOf(TReconnectData{ProtocolVersion, fServerTime}));
  }
  TRequest request{TRequestType::Relogon, body, {IsBridge(), IsBridge(), IsBridge()}};
  const TQELResult sent = fChannel->Exchange(request, fChannel->Timings().LastTripTime, fReply);
  if (sent != QEL_OK) return {sent, true};

  if (fReply.Status != TReplyStatus::Ok) {
    LogReconnectError(fReply.Text());
    return {fReply.Status == TReplyStatus::Unavailable ? QEL_TSUNAVAIL : QEL_CONNREJECTED,
            fReply.Status == TReplyStatus::TryLater};
  }
  if (IsBridge()) TakeServerTime(fReply.Data);
  // A server that doesn't name itself must not pass for the one before.
  fServerGuid.clear();
  TakeServerIdentity(fReply.Data);
  return {QEL_OK, false};
} catch (const EBadReplyHeader& error) {
  LogReconnectError(error.what());
  return {QEL_CONNREJECTED, false};
} catch (const std::exception& error) {
  fContext.LastError = error.what();
  LogReconnectError(error.what());
  return {QEL_CRITICAL, false};
}

void TConnection::LogReconnectError(std::string_view text) {
  Log().Log(LogErrors, "Reconnect error: %s", text);
}

}  // namespace vandrel
