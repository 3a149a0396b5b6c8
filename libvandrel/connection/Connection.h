#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "libvandrel/connection/Channel.h"
#include "libvandrel/connection/ConnectionContext.h"
#include "libvandrel/log/StatisticsLog.h"
#include "libvandrel/tables/CookieList.h"

namespace vandrel {

/// The outcome of a connect; on success the text is the server's greeting.
struct TConnectResult {
  TQELResult Result = QEL_OK;
  std::string Text;
  std::string Details;
};

/// The outcome of a request, with the message for the caller when there is one. That message is always whole.
struct TAnswer {
  TQELResult Result = QEL_OK;
  TQELMsg* Msg = nullptr;
};

/// One logged-on session with a gateway, which outlives the breaks of its channel. It serves one call at a time; only
/// the state, the statistics, the texts and the log may be used beside that call.
class TConnection {
public:
  explicit TConnection(TEnvironment environment = {});
  ~TConnection();

  /// Opens the channel and logs on. The name of the calling function goes into the log.
  TConnectResult Connect(std::string_view paramText, std::string_view caller);

  /// Logs off.
  TQELResult Disconnect();

  /// The library is being unloaded, so the channel is to be let go without a word to the server.
  void SetProcessDetach() { fProcessDetach = true; }

  /// QEL_OK while connected, QEL_NOTCONNECTED before, QEL_CONNREJECTED or QEL_TSUNAVAIL for good once it is down.
  TQELResult ConnectionState() const { return fState; }
  TQELConnStats Stats() const;

  TConnectionContext& Context() { return fContext; }
  TKavrLogFile& Log() { return fContext.Log; }
  const TVocabulary& Texts() const { return fContext.Texts; }
  bool IsBridge() const { return fContext.Params.IsBridge(); }
  uint32_t ServerVersion() const { return fChannel->ServerVersion(); }
  TCookieList& Cookies() { return fCookies; }

  /// The entries of the next refresh. While there are any, every other request fails with QEL_PKTINPROGRESS.
  TOutStream& RefreshEntries() { return fRefreshEntries; }
  bool IsCollectingRefresh() const { return fRefreshEntries.Position() != 0; }

  /// The emptied body of the next request.
  TOutStream& NewBody();

  /// Sends the body, or the entries for a refresh; over a new channel once more when the old one breaks. On QEL_OK the
  /// reply's status is still to be looked at. Any other result but QEL_PKTINPROGRESS leaves the connection down.
  TAnswer SendPacket(TRequestType type, TDataHandling handling = {});

  /// Sends a request whose reply is a message or nothing, and turns its status into the result.
  TAnswer KelmaExecute(TRequestType type, TStatusResults results, TDataHandling handling = {});

  /// The same for a request whose success needs a message.
  TAnswer RequestData(TRequestType type, TStatusResults results);

  TAnswer ExecuteTransaction(std::string_view name, std::string_view params, int32_t clientIp);

  TReply& Reply() { return fReply; }

  /// Throws when another trading session is known already.
  void SetSessionID(int32_t sessionId);

  /// Keep the logon text up to date for the next relogon.
  void LogonChanged(std::string_view password);
  void AddBoardsToLogonString(std::string_view boards);

  /// Enter the call that began at the tick into the statistics log, when there is one.
  void LogExecuteStatistics(std::string_view transName, TPreciseTime startTick);
  void LogRefreshStatistics(uint32_t size, TPreciseTime startTick);

private:
  /// How one attempt to reconnect ended.
  struct TAttempt {
    TQELResult Result;
    bool MayRepeat;
  };

  TConnectResult Establish(TParamList list, std::string_view caller);
  void LogConnectCall(const TParamList& list, std::string_view caller);
  void CreateProviders(const TParamList& list);
  TConnectResult Logon(const TParamList& list);
  void WriteSessionCommand(TOutStream& body, std::string_view command, std::string_view text) const;
  void TakeServerTime(std::string_view data);
  std::string TakeServerIdentity(std::string_view data);

  /// The result that the last reply's status gives. A status that ends the session also takes the connection down.
  TQELResult MapStatus(TStatusResults results);

  TQELResult Deliver(TRequest& request);
  TQELResult TryExchange(TRequest& request, int64_t previousTripTime);
  bool MayResend(TRequestType type) const;
  void SetNotConnected(TQELResult result);

  TQELResult Reconnect();
  bool ReopenChannel();
  TAttempt Relogon();
  void LogReconnectError(std::string_view text);

  TConnectionContext fContext;
  std::optional<TChannel> fChannel;  ///< Present once the parameters are read.
  std::optional<TStatisticsLog> fStatsLog;
  TCookieList fCookies;
  TOutStream fOutBuf;
  TOutStream fRefreshEntries;
  TReply fReply;

  std::string fLogonString;
  std::string fServerGuid;
  TSystemTime fServerTime;  ///< At the last logon.
  uint32_t fTransactionSeqNum = 0;
  bool fProcessDetach = false;

  std::atomic<TQELResult> fState = QEL_NOTCONNECTED;
  std::atomic<bool> fReconnecting = false;
  std::atomic<int32_t> fReconnectCount = 0;
  mutable std::mutex fServerNameGuard;
  std::string fServerName;
};

}  // namespace vandrel
