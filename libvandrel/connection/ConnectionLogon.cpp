#include <utility>
#include <uuid/uuid.h>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Win1251.h"
#include "libvandrel/connection/Connection.h"
#include "libvandrel/connection/SecureSetup.h"
#include "libvandrel/log/LogFolder.h"

namespace vandrel {
namespace {

std::string CreateGUID() {
  uuid_t guid;
  uuid_generate_random(guid);
  char text[UUID_STR_LEN];
  uuid_unparse_upper(guid, text);
  return Format("{%s}", text);
}

TQELResult ConnectErrorResult(const std::exception& error) {
  if (dynamic_cast<const EFileCreateError*>(&error)) return QEL_LOGERROR;
  if (dynamic_cast<const std::bad_alloc*>(&error)) return QEL_NOMEMORY;
  return dynamic_cast<const ESocketError*>(&error) ? QEL_CONNREJECTED : QEL_CRITICAL;
}

TConnectResult SetupResult(const TSetupFailure& failure, const TVocabulary& texts) {
  if (failure.Text.empty()) return {QEL_CONNREJECTED, texts.Localize("vandrel_RefusedErr")};
  TQELResult result = QEL_CONFIG;
  if (failure.InitErrorCode == TReplyStatus::BadVersion) result = QEL_BADVERSION;
  if (failure.InitErrorCode == TReplyStatus::RegisterError) result = QEL_REGISTER;
  return {result, failure.Text, failure.Details};
}

}  // namespace

TConnectResult TConnection::Connect(std::string_view paramText, std::string_view caller) try {
  if (paramText.empty()) return {QEL_INVALIDARG, Texts().Localize("vandrel_LongParamsArg")};
  return Establish(TParamList(paramText), caller);
} catch (const std::exception& error) {
  TConnectResult failure;
  const bool fromProvider = fContext.DescribeError(error, failure.Text, failure.Details);
  failure.Result = fromProvider ? QEL_CRYPTO : ConnectErrorResult(error);
  return failure;
}

TConnectResult TConnection::Establish(TParamList list, std::string_view caller) {
  list.DeleteCommentedParams();
  fContext.Texts = TVocabulary(list.GetStrParam("Language"));
  const TConnectionParams& params = fContext.Params = TConnectionParams(list, Texts());
  fCookies.SetIfaceName(params.IfaceName);
  list.DeleteParam("LOGFOLDER");
  list.DeleteParam("LogPrefix");

  const TLogFolder folder(params.LogFolder, params.LogPrefix + (IsBridge() ? params.UserID : params.Host));
  folder.ClearLogHistory(params.KeepLogs);
  Log().Open(params.LogLevel, folder.FileName());
  LogConnectCall(list, caller);

  fChannel.emplace(fContext).Open();
  CreateProviders(list);
  if (const auto failure = InitSecureConnection(fContext, *fChannel)) return SetupResult(*failure, Texts());

  TConnectResult outcome = Logon(list);
  if (outcome.Result != QEL_OK) return outcome;
  if (params.StatisticsLevel > 0) fStatsLog.emplace(folder.FileName("_stats"), params.StatisticsLevel, fContext.Clock);
  fState = QEL_OK;
  return outcome;
}

void TConnection::LogConnectCall(const TParamList& list, std::string_view caller) {
  const TConnectionParams& params = fContext.Params;
  Log().Log(LogErrors,
            "--> vandrel.%s invoked, connecting to ULMAR...\n\t\t\tvandrel: v%s%s, proto: v%d.%d (%s)\n"
            "\t\t\tconnect: %s at %s (read timeout = %d)\n\t\t\tuser: %s\n\t\t\targs: %s",
            caller, LibraryVersion, " x64", ProtocolMajor, ProtocolMinor, "QEL gateway client for Linux", params.Host,
            params.Service, params.ReadTimeout.count(), FromUtf8(GetCurrentUser()), list.ToDisplayString());
}

void TConnection::CreateProviders(const TParamList& list) {
  const auto logger = [this](std::string_view line) { Log().Log(LogErrors, "%s", line); };
  fContext.Providers =
      fContext.Environment.Ciphers.InitiateCipherProviders({list, fContext.Params.CipherList, logger, Log().Level()});

  const std::string signing = list.GetStrParam("Signing");
  if (!fContext.Providers.Signing && !signing.empty()) {
    throw EConfigError(Texts().Localize("vandrel_SigningNotFound", signing));
  }
  const std::string encrypt = list.GetStrParam("Encrypt");
  if (!fContext.Providers.Encrypt && !encrypt.empty() && !SameText(encrypt, "Any")) {
    throw EConfigError(Texts().Localize("vandrel_EncryptNotFound", encrypt));
  }
}

TConnectResult TConnection::Logon(const TParamList& list) {
  const auto& [signing, encrypt] = fContext.Providers;
  TOutStream& body = NewBody();
  if (IsBridge()) {
    fLogonString = Format("VERSION=$%.8x\n%sCONNECTID=%s", ProtocolVersion, list.Text(), CreateGUID());
    WriteSessionCommand(body, "LOGON", fLogonString);
  } else {
    body.WriteInt(ProtocolVersion);
    body.WriteStr(encrypt ? encrypt->Subject() : std::string());
    if (!Texts().Language().empty()) body.WriteStr("LANGUAGE=" + Texts().Language());
  }

  const auto failure = [this](TQELResult result, const std::string& text) {
    return TConnectResult{result, text.empty() ? Texts().GetQELErrorMsg(result) : text};
  };
  const TQELResult sent = SendPacket(TRequestType::Logon, {.Signing = IsBridge()}).Result;
  if (sent != QEL_OK) return failure(sent, fContext.LastError);
  const TQELResult result = fReply.Result({{TReplyStatus::Ok, QEL_OK},
                                           {TReplyStatus::IfaceLoadError, QEL_IFACELOAD},
                                           {TReplyStatus::BadVersion, QEL_BADVERSION},
                                           {TReplyStatus::ConfigError, QEL_CONFIG},
                                           {TReplyStatus::RegisterError, QEL_REGISTER}});
  if (result != QEL_OK) return failure(result, fReply.Text());

  TakeServerTime(fReply.Data);
  std::string message = TakeServerIdentity(fReply.Data);
  if (signing) signing->Logon(fContext.Params.UserID, fCookies.IfaceName(), message);
  return {QEL_OK, std::move(message)};
}

TQELResult TConnection::Disconnect() {
  TOutStream& body = NewBody();
  fRefreshEntries.Rewind();
  if (IsBridge()) WriteSessionCommand(body, "LOGOFF", {});
  const TQELResult result = SendPacket(TRequestType::Logoff, {.Signing = IsBridge()}).Result;
  fState = QEL_NOTCONNECTED;
  return result;
}

void TConnection::WriteSessionCommand(TOutStream& body, std::string_view command, std::string_view text) const {
  fChannel->WriteClientTime(body);
  body.WriteInt(0);
  body.WriteStr(command);
  body.WriteStr(text);
}

void TConnection::TakeServerTime(std::string_view data) {
  // A secure channel has taken the time during its set-up.
  const bool modifyTime = fContext.Params.ModifyTime;
  if (data.size() < TServerTime::BlockSize || (fContext.SecureConnection() && !modifyTime)) return;
  const TServerTime time = fChannel->ReadServerTime(data);
  fServerTime = time.Calendar;
  if (modifyTime && TServerTime::IsSet(time.Precise)) fContext.Environment.SetSystemClock(time.Calendar);
  fChannel->SynchronizeTime(time.Precise);
}

std::string TConnection::TakeServerIdentity(std::string_view data) {
  if (data.size() < TServerTime::BlockSize) return {};
  TUlmarBuffer input(data);
  input.SkipBytes(TServerTime::BlockSize);

  // An older server ends its reply after any of the fields.
  const auto hasText = [&input] { return input.BytesLeft() > sizeof(int32_t); };
  if (hasText()) fServerGuid = input.ReadStr();
  if (hasText()) {
    const std::lock_guard lock(fServerNameGuard);
    fServerName = input.ReadStr();
  }
  std::string message(hasText() ? input.ReadStr() : "");
  if (input.BytesLeft() >= sizeof(int32_t)) SetSessionID(input.ReadInt());
  return message;
}

void TConnection::SetSessionID(int32_t sessionId) {
  if (fCookies.SessionID() != 0 && fCookies.SessionID() != sessionId) {
    throw std::runtime_error(Texts().Localize("vandrel_SessionIdChanged"));
  }
  fCookies.SetSessionID(sessionId);
}

void TConnection::LogonChanged(std::string_view password) {
  fLogonString = ReplaceParam(fLogonString, "PASSWORD", password, /*force=*/true);
}

void TConnection::AddBoardsToLogonString(std::string_view boards) {
  fLogonString = ReplaceParam(fLogonString, "BOARDS", boards, /*force=*/false);
}

}  // namespace vandrel
