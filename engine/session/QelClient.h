#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <QStringList>

#include "engine/jobs/ConnectJob.h"
#include "engine/model/KelmaIface.h"
#include "engine/session/ClientStatistics.h"
#include "engine/session/JobQueue.h"
#include "engine/session/SystemDateTime.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/WordForms.h"

namespace salvent {

class TKelmaExecuteJob;
class TKelmaLoadTableJob;
class TQelExecutor;
class TQelTableCache;

/// Where the user can turn for help; the footnote of the session's error messages.
struct TSupportInfo {
  int HelpCtx = 0;
  QString HelpText;
  QString HelpIcon;  ///< The path of an image.
};

/// A session's name: one of the engine's texts, read in the language of the moment as windows are translated when they
/// open, or a name of its own, such as a plug-in's code, that reads the same in every language.
class TSessionName {
public:
  static TSessionName Translated(QString key);
  TSessionName(QString own) : fText(std::move(own)) {}
  TSessionName(const char* own) : fText(own) {}

  QString Text() const;

private:
  TSessionName() = default;

  QString fKey;
  QString fText;
};

/// Keeps the sessions made from now on from asking the server for the list of updates.
inline bool TurnOffAutoUpdate = false;
/// One engine session as the main thread sees it. It owns the worker, turns its messages into changes of the store and
/// into events, and builds the model of the engine's interface at each logon. Tables and transactions are asked for
/// through TUlmarManager, to which every client belongs.
class TQelClient final : public IPostMessageListener, private IKelmaIfaceHost {
public:
  /// The indicator may be null.
  TQelClient(QString id, TSessionName name, TWordGender nameGender, IStatusIndicator* indicator);
  /// Waits for the job that is running and logs off; no event is raised any more.
  ~TQelClient() override;
  Q_DISABLE_COPY_MOVE(TQelClient)

  /// "TE", "RE" or the name of a plug-in's session.
  const QString& ID() const { return fID; }
  QString Name() const { return fName.Text(); }
  TWordGender NameGender() const { return fNameGender; }
  int SystemIndex() const { return fSystemIndex; }
  /// Whether it leads the sessions of its executor.
  bool IsPrincipal() const { return fSystemIndex == 0; }
  /// Whether it works on the application's main store.
  bool IsMaster() const { return fStore == fMainStore; }

  // Control. These only queue jobs.

  void Connect(TVandrelDllType dllKind, const QString& profileName, const QStringList& params, TVynStore& store,
               TVynStore& mainStore, bool useCache);
  void Disconnect(bool clearQueue);
  /// Ends an offline session as if its link had been lost, so that its data stay. Returns `OfflineMode()`.
  bool GoOffline();
  void SelectBoards(const QStringList& boards);
  /// The completion gets a TKelmaCertInfoJob.
  void GetConnectionCerts(TKelmaJobDoneEvent onDone);
  /// Opens the table of the engine's time. With `force` it throws when there is none.
  void SynchronizeTime(bool force);

  /// Answers at once. After QEL_CONNREJECTED and QEL_TSUNAVAIL the figures are good, and nothing is thrown.
  TQELResult GetConnectionStats(TQELConnStats& stats, bool raiseOnError) const;
  void ResetErrors(bool resetStats);

  // The connection parameters in which a secondary session differs from the principal one.

  /// An empty value takes the override back, or with `keepEmpty` takes the parameter away.
  void RegisterConnectParam(const QString& name, const QString& value, bool keepEmpty = false);
  QStringList PrepareConnectParams(TVandrelDllType dllKind, const QStringList& source) const;
  bool IsConnectParamsConfigured() const;

  // State.

  TKelmaClientState State() const { return fState; }
  /// A connect was queued, and no disconnect since.
  bool ConnectAttempted() const { return fConnectAttempted; }
  /// The logon has succeeded, and the store is built.
  bool ConnectEstablished() const { return fConnectEstablished; }
  int ConnectCount() const { return fConnectCount; }
  /// The session can't go on until the user logs on again.
  bool FatalError() const { return fFatalError; }
  /// What the system answered when it refused the logon for a reason that another try can't change (the user, the
  /// password, the user's access, the interface); empty otherwise. It stands until the next logon of the user.
  const QString& Refusal() const { return fRefusal; }
  const QString& ErrorMessage() const { return fErrorMessage; }
  bool OfflineMode() const;

  const QString& ProfileName() const { return fProfileName; }
  const QStringList& ConnectParams() const { return fConnectParams; }
  TVandrelDllType DllKind() const { return fDllKind; }
  const QString& DllVersion() const { return fDllVersion; }
  TKelmaChannelStatus ChannelStatus() const { return fChannelStatus; }
  const QString& FirmID() const { return fFirmId; }
  const QString& UserID() const { return fUserId; }
  /// Whether a row's user is the session's, however the row pads the code with blanks or cases its letters.
  bool IsOwnUser(const QString& userID) const;
  const QString& UserName() const { return fUserName.isEmpty() ? fUserId : fUserName; }
  const QString& SessionUID() const { return fSessionUID; }
  const QString& InterfaceID() const { return fInterfaceID; }
  int MessageSet() const { return fMessageSet; }
  std::int32_t SessionID() const;
  /// The letter of the trading system.
  QChar SystemID() const;

  /// Throws while it is unknown.
  TVynMarketTypes MarketType() const;
  /// Throws at an attempt to widen it.
  void SetMarketType(TVynMarketTypes types);
  /// In seconds.
  double RefreshInterval() const { return fRefreshInterval; }
  void SetRefreshInterval(double seconds);

  // Parts.

  /// Null until the first logon; replaced at each.
  TKelmaIface* Market() const { return fMarket.get(); }
  /// The interface while it has its store. Without one the first gives null, and the second throws, naming `source`.
  TKelmaIface* ReadyMarket() const { return fMarket && fMarket->Store ? fMarket.get() : nullptr; }
  TKelmaIface& BoundMarket(const QString& source) const;
  /// Null until the first connect.
  TVynStore* Store() const { return fStore; }
  TQelExecutor& Executor() const { return *fExecutor; }
  TQelJobQueue& JobQueue() { return fJobQueue; }
  TQelSystemDateTime& SystemDateTime() { return fSystemDateTime; }
  TQelClientStatistics& Statistics() { return fStatistics; }
  TQelTableCache& TableCache() const { return *fTableCache; }

  TSupportInfo SupportInfo;

  /// The job comes only with kcsConnected and kcsDisconnected.
  std::function<void(TQelClient& sender, TKelmaClientState state, TKelmaJob* job)> OnStateChanged;
  /// Asked after the logon, before the store is touched; false rejects the connection.
  std::function<bool(TQelClient& sender)> OnCanConnect;
  std::function<void(TQelClient& sender, TVynStore& store)> OnStoreReset;
  std::function<void(TQelClient& sender, TVynStore& store)> OnStoreCreate;
  std::function<void(TQelClient& sender)> OnUserTypeKnown;
  /// For the jobs without a completion of their own.
  std::function<void(TQelClient& sender, TKelmaJob& job)> OnJobDone;
  std::function<void(TKelmaMessage* table)> OnTableOverflow;
  /// The connection has begun or ceased to stall, reconnect or lag.
  std::function<void(TQelClient& sender)> OnProblems;
  std::function<void(TQelClient& sender)> OnSessionUIDChange;

private:
  friend TQelExecutor;

  /// A refresh reply that waits to be parsed.
  struct TRefreshPacket {
    QByteArray KelmaData;
    bool AllDataGot;
  };

  void SetExecutor(TQelExecutor& executor, IStatusIndicator* fallbackIndicator);
  bool IsPrincipalMaster() const { return IsPrincipal() && IsMaster(); }
  void ReportConnectionProblem();

  TKelmaMessage* FindQelTable(const QString& name) override;
  TDateTime TradeSessionDate() const override { return fSystemDateTime.TradeSessionDate(); }
  std::shared_ptr<ISecSettleCodes> CreateSecSettleCodes(TVynStore& store) override;

  // The worker's messages.
  void HandleMessage(TMessage& message) override;
  void Protected(const QString& source, const std::function<void()>& handler);
  void UnhandledException(const std::exception& error, const QString& source);
  void HandleTimer(std::uint64_t timer);
  void WatchWorker();
  void HandleStateChanged(TKelmaClientState state, TKelmaJob* job);
  void ApplyState(TKelmaJob* job);
  void HandleJobDone(const TKelmaJobPtr& job);
  void ApplyResult(TKelmaJob& job);
  void HandleJobRemoved(const TKelmaJobPtr& job, bool givenBack);
  void HandleExecute(TKelmaExecuteJob& job);
  void LogExecuteResult(const TKelmaExecuteJob& job);
  void JobHandlingDone(TKelmaJob& job);
  void SetErrorMessage(const TKelmaJob& job);

  // Table replies.
  void HandleLoadTable(TKelmaLoadTableJob& job);
  void HandleDelayedLoadTable(TKelmaLoadTableJob& job);
  void JobTableLoaded(const TKelmaLoadTableJob& job);
  void JobTablesRefreshed(TKelmaJob& job);
  /// Whether the refresh reply has rows of a table that is wanted whole, and whose load is still coming in.
  bool GoesOnWithLoadWantedWhole(const TRefreshPacket& packet) const;
  /// Parses the oldest refresh reply that waits, unless something else has by then.
  void ParseRefreshPacketLater();
  void PostRefreshPass();
  /// The front page, or as much of it as one pass takes.
  void ParseRefreshPart();
  void ProcessRefreshPacketList();
  void HandleRefreshPacket(const TRefreshPacket& packet);
  void Parse(const std::function<void()>& parse);
  TKelmaMessage& PossessMessage(TKelmaMessage& message) const;
  void TableLoaded(TKelmaMessage& table);
  void TableLoadedFromCache(TKelmaMessage& table);

  // The logon and the logoff.
  void HandleConnect(TKelmaConnectJob& job);
  void TakeLogon(const TKelmaConnectJob& job);
  void JobConnected(TKelmaConnectJob& job);
  void BuildSession(TKelmaConnectJob& job);
  bool CreateMarket(TKelmaConnectJob& job);
  void CreateStore(TKelmaConnectJob& job);
  void CreateHelpers();
  void SetupUser();
  void ResumeSession(TKelmaConnectJob& job);
  void UserRowChanged(TVynRecord& row, TUpdateMoment moment);
  void FindOutUserType();
  void UpdateSystemTime(TKelmaMessage& table, const TVynRecord& row);
  void ChangeTELanguage(QChar language);
  void JobDisconnected(bool forceSnapshot);
  void SaveCache(bool forceSnapshot);

  const QString fID;
  const TSessionName fName;
  const TWordGender fNameGender;
  IStatusIndicator* const fIndicator;
  TQelExecutor* fExecutor = nullptr;
  int fSystemIndex = 0;
  TVynStore* fStore = nullptr;
  TVynStore* fMainStore = nullptr;

  TVandrelDllType fDllKind = dllBridge;
  QString fProfileName;
  QStringList fConnectParams;
  QStringList fConnectParamOverride;
  QString fSelectedBoards;

  TKelmaClientState fState = kcsDisconnected;
  bool fConnectAttempted = false;
  bool fConnectEstablished = false;
  int fConnectCount = 0;
  bool fFatalError = false;
  QString fErrorMessage;
  QString fRefusal;

  QString fFirmId;
  QString fUserId;
  QString fUserName;
  QString fSessionUID;
  QChar fTELanguage;
  int fMessageSet = 0;
  QString fInterfaceID;
  QString fDllVersion;
  TKelmaChannelStatus fChannelStatus = kchUnknown;
  TVynMarketTypes fMarketType;

  double fRefreshInterval = 1;
  unsigned fRefreshTimerCounter = 0;
  std::uint32_t fLastOpenTableJob = 0;
  std::deque<TRefreshPacket> fRefreshPackets;
  qsizetype fRefreshBytes = 0;
  bool fRefreshGoesOn = false;  ///< The last refresh reply wasn't the last page of its refresh.
  bool fRefreshHeld = false;    ///< The pages of this refresh wait for its last one.
  /// Passes of the event loop that a page or a part of one waits for; they run one after another, a single one posted
  /// at a time, so that however many pages wait no pass parses two parts.
  int fRefreshPassesDue = 0;
  bool fRefreshPassPosted = false;
  bool fProcessingUpdates = false;
  int fParseDepth = 0;

  std::unique_ptr<TQELThread> fThread;
  TQelJobQueue fJobQueue;
  TQelSystemDateTime fSystemDateTime;
  TQelClientStatistics fStatistics;
  std::unique_ptr<TQelTableCache> fTableCache;
  std::unique_ptr<TKelmaIface> fMarket;
  std::unique_ptr<TListenTimer> fRefreshTimer;
  std::unique_ptr<TListenTimer> fEmergentRefreshTimer;
};

}  // namespace salvent
