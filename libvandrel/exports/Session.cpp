#include <cstring>

#include "libvandrel/exports/Call.h"

using namespace vandrel;

namespace {

TQELResult DoConnect(const char* function, const char* params, char* errorMsg, TQELExecTransResult* reply) {
  StrToPChar({}, errorMsg);
  if (reply) *reply = {};
  return Guarded(function, nullptr, [&] {
    const auto item = std::make_shared<TConnectionItem>();
    const TConnectResult outcome = item->Connection.Connect(ParamsArg(params).value_or(""), function);
    const bool connected = outcome.Result == QEL_OK;
    StrToPChar(outcome.Text, errorMsg);
    if (reply) {
      TTransactionResult& list = connected ? item->TransResult : Connects().AllocTransactionResult();
      *reply = list.Setup(outcome.Result, outcome.Text, /*split=*/outcome.Result != QEL_IFACELOAD);
    }
    const TQELResult result = connected ? Connects().Add(item) : outcome.Result;
    item->Connection.Log().Log(LogErrors, "<-- vandrel.%s(): %d: %s%s", function, result, outcome.Text,
                               outcome.Details);
    return result;
  });
}

TQELCertAltName PointersTo(const TConnCertPersonInfo& person) {
  return {person.Subject.c_str(), person.OrganizationName.c_str(), person.SurName.c_str(), person.Description.c_str()};
}

TQELConnCertificate CopyCertPointers(const TConnCertInfo& info) {
  const auto seconds = [](std::chrono::sys_seconds time) { return time.time_since_epoch().count(); };
  const auto* encoded = reinterpret_cast<const unsigned char*>(info.CertEncoded.data());
  return {.Owner = PointersTo(info.Owner),
          .Issuer = PointersTo(info.Issuer),
          .ValidFrom = seconds(info.ValidFrom),
          .ValidTo = seconds(info.ValidTo),
          .PrivateValidFrom = seconds(info.PrivateValidFrom),
          .PrivateValidTo = seconds(info.PrivateValidTo),
          .CertType = info.CertType,
          .CertExpired = info.CertExpired,
          .CertRevoked = info.CertRevoked,
          .CertEncoded = {static_cast<int32_t>(info.CertEncoded.size()), info.CertEncoded.empty() ? nullptr : encoded}};
}

TQELResult GetCerts(TConnectionItem& item, TQELConnCertificate* mine, TQELConnCertificate* servers,
                    std::string& errorText) try {
  const auto& [signing, encrypt] = item.Connection.Context().Providers;
  if (mine) *mine = {};
  if (servers) *servers = {};
  ICipherProvider* own = signing ? static_cast<ICipherProvider*>(signing.get()) : encrypt.get();
  if (mine && own) {
    own->GetSelfCert(item.MyCert);
    *mine = CopyCertPointers(item.MyCert);
  }
  if (servers && encrypt) {
    encrypt->GetPeerCert(item.ServerCert);
    *servers = CopyCertPointers(item.ServerCert);
  }
  return QEL_OK;
} catch (const std::exception& error) {
  std::string details;
  const bool fromProvider = item.Connection.Context().DescribeError(error, errorText, details);
  errorText += details;
  return fromProvider ? QEL_CRYPTO : QEL_UNKNOWN;
}

/// For the functions that return a text and have no result to fail with.
template <class TBody>
const char* GuardedText(TBody body) {
  const char* text = "";
  Guarded("", nullptr, [&] {
    text = body();
    return QEL_OK;
  });
  return text;
}

}  // namespace

TQELResult QELConnect(const char* Params, char* ErrorMsg) {
  return DoConnect(__func__, Params, ErrorMsg, nullptr);
}

TQELResult QELConnectEx(const char* Params, TQELExecTransResult* Reply) {
  return DoConnect(__func__, Params, nullptr, Reply);
}

TQELResult QELDisconnect(int Idx) {
  const auto body = [](const TCall& call) {
    call.Log.Log(LogCalls, "--> vandrel.QELDisconnect()");
    const TQELResult result = call.State == QEL_OK ? call.Connection.Disconnect() : call.State;
    call.Log.Log(ResultLineLevel(result), "<-- vandrel.QELDisconnect(): %d", result);
    return result;
  };
  return WithConnection(__func__, Idx, body, TLockType::lockDisconnect);
}

TQELResult QELFreeBuffer(int Idx) {
  return WithConnection(__func__, Idx, [](const TCall& call) {
    const TQELResult result = call.State == QEL_BUSY ? QEL_BUSY : QEL_OK;
    if (result == QEL_OK) std::string().swap(call.Connection.Reply().Data);
    call.Log.Log(ResultLineLevel(result), "<-- vandrel.QELFreeBuffer(): %d", result);
    return result;
  });
}

TQELResult QELConnectionStatus(int Idx) {
  return WithConnection(__func__, Idx, [](const TCall& call) { return call.State; }, TLockType::lockNone);
}

TQELResult QELConnectionStats(int Idx, TQELConnStats* Stats) {
  if (!Stats || Stats->Size < QEL_CONNSTATS_V1_SIZE) return QEL_INVALIDARG;
  const auto body = [Stats](const TCall& call) {
    TQELConnStats filled = call.Connection.Stats();
    filled.Size = Stats->Size;
    std::memset(Stats, 0, filled.Size);
    std::memcpy(Stats, &filled, filled.Size < QEL_CONNSTATS_V2_SIZE ? QEL_CONNSTATS_V1_SIZE : QEL_CONNSTATS_V2_SIZE);
    return call.State;
  };
  return WithConnection(__func__, Idx, body, TLockType::lockShared);
}

TQELResult QELConnectionCerts(int Idx, TQELConnCertificate* AMyCert, TQELConnCertificate* AServerCert) {
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    const std::string arguments = Format("my=0x%p, server=0x%p", AMyCert, AServerCert);
    call.Log.Log(LogCalls, "--> vandrel.QELConnectionCerts(%s)", arguments);
    std::string text(call.TextOf({call.State}));
    const TQELResult result = call.State == QEL_OK ? GetCerts(call.Item, AMyCert, AServerCert, text) : call.State;
    if (result == QEL_OK) {
      call.Log.Log(LogCalls, "<-- vandrel.QELConnectionCerts(): %d", result);
    } else {
      call.Log.Log(LogErrors, "<-- vandrel.QELConnectionCerts(%s): %d: %s", call.ArgumentsToRepeat(arguments), result,
                   text);
    }
    return result;
  });
}

const char* QELGetVersion() {
  return GuardedText([] {
    static const std::string DllVersionString =
        Format("%s: supports ULMARBridge, protocol v%d.%d", LibraryVersion, ProtocolMajor, ProtocolMinor);
    return DllVersionString.c_str();
  });
}

const char* QELErrorMsg(int ErrCode) {
  return QELErrorMsgEx(ErrCode, nullptr);
}

const char* QELErrorMsgEx(int ErrCode, const char* Language) {
  return GuardedText([&] { return TVocabulary(Language ? Language : "").GetQELErrorMsg(ErrCode); });
}
