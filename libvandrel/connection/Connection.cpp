#include "libvandrel/connection/Connection.h"

#include <utility>

#include "libvandrel/compress/BZip2.h"

namespace vandrel {
namespace {

bool IsBrokenChannel(TQELResult result) {
  return result == QEL_WRITE || result == QEL_READ || result == QEL_CONNBROKEN;
}

template <class TError>
bool Is(const std::exception& error) {
  return dynamic_cast<const TError*>(&error) != nullptr;
}

TQELResult ExchangeResult(const std::exception& error, TRequestType type) {
  if (Is<std::bad_alloc>(error)) return QEL_NOMEMORY;
  if (Is<EZlibError>(error) || Is<CompressionError>(error)) return QEL_ZLIB;
  if (Is<ESocketError>(error)) return QEL_CONNBROKEN;
  return Is<EBadReplyHeader>(error) && type == TRequestType::Logon ? QEL_CONFIG : QEL_CRITICAL;
}

}  // namespace

TConnection::TConnection(TEnvironment environment) {
  fContext.Environment = std::move(environment);
}

TConnection::~TConnection() {
  Log().Log(LogErrors, "vandrel.dll destroying connection object...");
  if (fChannel) fChannel->Close(/*orderly=*/!fProcessDetach);
  Log().Log(LogErrors, "connection object destroyed, log-file closed.");
}

TQELConnStats TConnection::Stats() const {
  const TTraffic& traffic = fContext.Traffic;
  TQELConnStats stats{.Size = sizeof stats,
                      .Properties = QEL_PROP_CONNECTED,
                      .SentPackets = traffic.SentPackets,
                      .RecvPackets = traffic.RecvPackets,
                      .SentBytes = traffic.SentBytes,
                      .RecvBytes = traffic.RecvBytes,
                      .ServerIpAddress = traffic.ServerIp,
                      .ReconnectCount = fReconnectCount,
                      .SentUncompressed = traffic.SentUncompressed,
                      .RecvUncompressed = traffic.RecvUncompressed};
  if (fContext.Providers.Encrypt) stats.Properties |= QEL_PROP_ENCRYPTED;
  if (fContext.Providers.Signing) stats.Properties |= QEL_PROP_SIGNED;
  if (fReconnecting) stats.Properties |= QEL_PROP_RECONNECTING;
  const std::lock_guard lock(fServerNameGuard);
  fServerName.copy(stats.ServerName, sizeof stats.ServerName - 1);
  return stats;
}

TOutStream& TConnection::NewBody() {
  fOutBuf.Rewind();
  return fOutBuf;
}

TAnswer TConnection::SendPacket(TRequestType type, TDataHandling handling) {
  const bool isRefresh = type == TRequestType::Refresh;
  if (IsCollectingRefresh() && !isRefresh) return {QEL_PKTINPROGRESS};

  TRequest request{type, isRefresh ? fRefreshEntries : fOutBuf, handling};
  const TQELResult result = Deliver(request);
  request.Body.Rewind();
  if (result == QEL_OK) return {QEL_OK, fReply.AsQELMsg()};

  if (result == QEL_WRITE || result == QEL_READ) fChannel->LogIOError(result == QEL_WRITE);
  SetNotConnected(result);
  return {result, fContext.LastError.empty() ? nullptr : fReply.StoreReplyStr(fContext.LastError)};
}

TAnswer TConnection::KelmaExecute(TRequestType type, TStatusResults results, TDataHandling handling) {
  TAnswer answer = SendPacket(type, handling);
  if (answer.Result != QEL_OK) return answer;
  if (!answer.Msg && !fReply.Data.empty()) {
    fReply.Status = TReplyStatus::BadData;
    answer.Msg = fReply.StoreReplyStr(fReply.SizeErrorText());
  }
  return {MapStatus(results), answer.Msg};
}

TAnswer TConnection::RequestData(TRequestType type, TStatusResults results) {
  const TAnswer answer = SendPacket(type);
  if (answer.Result != QEL_OK) return answer;
  const TQELResult result = MapStatus(results);
  if (answer.Msg || (result != QEL_OK && fReply.Data.empty())) return {result, answer.Msg};
  return {result == QEL_OK ? QEL_CRITICAL : result, fReply.StoreReplyStr(fReply.SizeErrorText())};
}

TAnswer TConnection::ExecuteTransaction(std::string_view name, std::string_view params, int32_t clientIp) {
  using enum TRequestType;
  if (IsCollectingRefresh()) return {QEL_PKTINPROGRESS};
  TRequestType type = Transaction;
  if (!IsBridge() && clientIp != 0) type = TransactionWithIp;
  if (!IsBridge() && fContext.Providers.Signing) type = SignedTransaction;

  TOutStream& body = NewBody();
  if (IsBridge() || type == SignedTransaction) fChannel->WriteClientTime(body);
  if (IsBridge() || type != Transaction) body.WriteInt(clientIp);
  body.WriteStr(name);
  body.WriteStr(params);
  if (IsBridge()) body.WriteInt(fTransactionSeqNum++);
  return KelmaExecute(
      type, {{TReplyStatus::Ok, QEL_OK}, {TReplyStatus::BadData, QEL_CRITICAL}, {TReplyStatus::Data, QEL_TSREJECTED}},
      {.Signing = true});
}

TQELResult TConnection::MapStatus(TStatusResults results) {
  const TQELResult result = fReply.Result(results);
  if (IsTerminatingReply(fReply.Status)) SetNotConnected(result);
  return result;
}

void TConnection::LogExecuteStatistics(std::string_view transName, TPreciseTime startTick) {
  if (fStatsLog) fStatsLog->LogExecute(transName, fChannel->Timings().EndRequest(startTick));
}

void TConnection::LogRefreshStatistics(uint32_t size, TPreciseTime startTick) {
  if (fStatsLog) fStatsLog->LogRefresh(fCookies, size, fChannel->Timings().EndRequest(startTick));
}

TQELResult TConnection::Deliver(TRequest& request) {
  const int64_t previousTripTime = fChannel->Timings().NetworkTime();
  const TQELResult result = TryExchange(request, previousTripTime);
  if (!IsBrokenChannel(result) || !MayResend(request.Type)) return result;

  fChannel->LogIOError(result == QEL_WRITE);
  const std::string formerServer = fServerGuid;
  if (const TQELResult reconnect = Reconnect(); reconnect != QEL_OK) {
    return IsBrokenChannel(reconnect) || reconnect == QEL_NOTCONNECTED ? result : reconnect;
  }

  // Only the gateway that may have run a transaction knows its sequence number and won't run it again.
  if (IsTransaction(request.Type) && fServerGuid != formerServer) {
    fReply.Status = TReplyStatus::Unknown;
    fReply.StoreReplyStr(Texts().Localize("vandrel_NewServerRecon"));
    return QEL_OK;
  }
  const TQELResult resent = TryExchange(request, previousTripTime);
  return IsBrokenChannel(resent) ? QEL_TOOSLOW : resent;
}

TQELResult TConnection::TryExchange(TRequest& request, int64_t previousTripTime) try {
  fContext.LastError.clear();
  return fChannel->Exchange(request, previousTripTime, fReply);
} catch (const std::exception& error) {
  std::string details;
  if (!fContext.DescribeError(error, fContext.LastError, details)) return ExchangeResult(error, request.Type);
  Log().Log(LogErrors, "%s%s", fContext.LastError, details);
  return QEL_CRYPTO;
}

bool TConnection::MayResend(TRequestType type) const {
  return type != TRequestType::Logon && type != TRequestType::Logoff && (IsBridge() || !IsTransaction(type));
}

void TConnection::SetNotConnected(TQELResult result) {
  if (fState == QEL_OK) fState = result == QEL_TSUNAVAIL ? QEL_TSUNAVAIL : QEL_CONNREJECTED;
  fRefreshEntries.Rewind();
  fChannel->Abort();
}

}  // namespace vandrel
