#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/library/UlmarBridge.h"
#include "engine/worker/ClientState.h"
#include "engine/worker/WorkerQueue.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/WordForms.h"

namespace salvent {

/// A session's worker: the one thread that talks to its engine. It performs jobs one at a time, sends the heartbeats,
/// completes the tables that mustn't be seen in part, and reports by the messages of SessionMessages.h. The public
/// members are for the main thread.
class TQELThread {
public:
  struct TRunningJob {
    std::shared_ptr<const TKelmaJob> Job;  ///< Null when there is none. Only its title may be read.
    std::int64_t StartTime = 0;            ///< A tick count.
  };

  TQELThread(IPostMessageListener& listener, bool noUpdateCheck, QString systemName, TWordGender gender);
  /// Drops the queue, waits for the running job and closes the connection.
  ~TQELThread();
  Q_DISABLE_COPY_MOVE(TQELThread)

  /// False when the job is refused for want of a connection; unless it is a refresh, it then comes back failed.
  bool AddJob(TKelmaJobPtr job);
  int RevokeJob(TKelmaJobType type, const QObject* receiver, bool all);
  /// Gives the cancellable jobs, or all, back unperformed. A connect stays: it belongs to the next connection.
  void ClearJobQueue(bool all);
  int JobCount() const;
  TRunningJob RunningJob() const;

  /// While the main thread parses, the next refresh reply is kept back.
  void NotifyParsingData(bool parsing);
  void AllowToDisconnect();
  void SetHeartbeatNeeded(bool needed);
  /// Has the table refreshed, before any other job, until it is whole.
  void AppendCompleteWait(TRefreshInfo table);

  TQELAnswer GetConnectionStats(TQELConnStats& stats) const { return fUlmarBridge.GetConnectionStatsAsync(stats); }
  void ResetStats() { fUlmarBridge.ResetStats(); }
  /// Taken when the last connection ended; empty without one.
  QByteArray LastSnapshot() const;
  std::int32_t SessionId() const { return fSessionId; }
  QChar SystemId() const { return fSystemId.load(); }
  /// "%s is temporarily unavailable", of this session's system.
  QString UnavailableText() const;

private:
  void Execute();
  TKelmaJobPtr TakeJob();
  TKelmaJobPtr DoHeartbeat() const;
  TKelmaJobPtr DoCompleteWait() const;
  void HandleJob(TKelmaJobPtr job);
  bool Perform(TKelmaJob& job);
  bool Dispatch(TKelmaJob& job);
  void Seal(TKelmaJob& job);
  void FailAsNotConnected(TKelmaJob& job) const;
  void SetState(TKelmaClientState state, TKelmaJob& job);
  QString GetErrorMsg(TQELResult code) const;
  void SetResult(TKelmaJob& job, const TQELAnswer& answer, const QString& source) const;
  void ValidateConnect(TQELResult result, TKelmaJob& job);
  void GetSnapshot(bool keepTables);
  void Abandon(TKelmaJob& job);

  void Connect(TKelmaConnectJob& job);
  bool LogOn(TKelmaConnectJob& job);
  bool IdentifyUser(TKelmaConnectJob& job);
  bool IdentifyServer(TKelmaConnectJob& job);
  void ReadServerInfo(TKelmaConnectJob& job);
  TKelmaChannelStatus GetChannelStatus();
  void CheckForUpdates(const TKelmaConnectJob& job);
  bool LoadStructure(TKelmaConnectJob& job);
  bool RestoreSnapshot(TKelmaConnectJob& job);
  void Disconnect(TKelmaJob& job);
  void GoOffline(TKelmaJob& job);

  void Conclude(TKelmaJob& job, const TQELAnswer& answer, const QString& source);
  void ReceiveRows(TKelmaJob& job, const QString& source, const std::function<TQELAnswer()>& call);
  void SelectBoards(TKelmaJob& job);
  void OpenTable(TKelmaLoadTableJob& job);
  bool Refresh(TKelmaRefreshJob& job);
  void RemoveCompleteWait(const TKelmaRefreshJob& job);
  void ExecuteTransaction(TKelmaExecuteJob& job);
  void CloseTable(TKelmaCloseTableJob& job);
  void DelayTable(TKelmaLoadTableJob& job);
  void GetExtData(TKelmaExtDataJob& job);
  void GetCertInfo(TKelmaCertInfoJob& job);

  IPostMessageListener& fWindow;
  const bool fTurnOffAutoUpdate;
  const QString fSystemName;
  const TWordGender fSystemNameGender;
  TUlmarBridge fUlmarBridge;

  // Shared, under the mutex, which is never held during a call into the library.
  mutable std::mutex fMutex;
  std::condition_variable fChanged;
  TJobList fJobQueue;
  std::deque<TRefreshInfo> fCompleteWaitTables;
  TRunningJob fRunningJob;
  QByteArray fLastSnapshot;
  bool fTerminated = false;
  bool fWakeUp = false;
  bool fMayDisconnect = false;
  bool fParsingInProgress = false;
  bool fHeartbeatNeeded = false;
  bool fHeartbeatingStarted = false;

  std::atomic<int> fSystemIndex = 0;
  std::atomic<bool> fIsMaster = false;
  std::atomic<std::int32_t> fSessionId = 0;
  std::atomic<char16_t> fSystemId = 0;
  std::atomic<std::uint32_t> fLastOpenTableJob = 0;  ///< Counts the loads whose reply was partial.

  // The worker's own.
  std::vector<int> fCloseOnExitTables;
  std::int64_t fSessionStartTime = 0;
  std::int64_t fLastTransactionTime = 0;
  std::int64_t fExecTimeAtStart = 0;
  bool fSealed = false;  ///< The running job has been shown to the main thread, and mustn't be touched any more.

  std::thread fThread;
};

}  // namespace salvent
