#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <span>

#include "engine/jobs/ConnectJob.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/jobs/ServiceJobs.h"
#include "engine/library/QELApi.h"

namespace salvent {

/// The outcome of a call into the library.
struct TQELAnswer {
  TQELResult Code = QEL_OK;
  QString Text = {};               ///< What the library said beside the code.
  const TQELMsg* Reply = nullptr;  ///< After a success; good until the next call.
};

/// The file of the client library's build that a session of that kind loads: a direct connection's beside the
/// program, a gateway's in "bridge/" and an offline session's in "offline/".
QString QELLibraryPath(TVandrelDllType kind, bool offline);

/// One session's connection through the engine client library: it loads the right build, converts the texts, stands in
/// for missing add-ons and counts the time spent. Only the worker calls it, except where a member says otherwise.
class TUlmarBridge {
public:
  /// Loads the build that the job asks for, or else fails the job.
  bool LoadQELApi(TKelmaConnectJob& job);
  bool OfflineMode() const { return fOfflineMode; }
  bool CanSelectBoards() const { return fQELApi->QELSelectBoards; }
  bool HasServerInfo() const { return fQELApi->QELGetServInfo; }
  bool HasExtData() const { return fQELApi->QELGetExtData && fQELApi->QELGetExtDataRange; }
  /// In microseconds, since the bridge was made.
  std::int64_t ExecTime() const { return fExecTime; }

  // Any thread may call these.
  bool HasHandle() const { return fHandle >= 0; }
  QString GetErrorMessage(TQELResult code) const;
  TQELAnswer GetConnectionStatsAsync(TQELConnStats& stats) const;
  void ResetStats();

  /// Also reads the reply to the logon into the job.
  TQELAnswer Connect(TKelmaConnectJob& job);
  /// Unloads the library too.
  TQELAnswer Disconnect();
  /// Whether the connection has survived a call with this result.
  bool IsConnected(TQELResult result);

  QString GetVersion();
  /// These two are empty after a failure.
  QByteArray GetServerInfo();
  QByteArray GetSnapshot();
  TQELAnswer SetSnapshot(const QByteArray& snapshot);
  TQELAnswer GetStructure(int& version);
  TQELResult GetConnectionStats(TQELConnStats& stats);
  /// `mine` may be null.
  TQELResult GetConnectionCerts(TKelmaCertificate* mine, TKelmaCertificate& server);
  TQELAnswer GetExtData(const QString& dataSet, const QString& file);
  TQELAnswer GetExtDataRange(const QString& dataSet, const QString& file, std::uint32_t offset, std::uint32_t size);

  TQELAnswer SelectBoards(const QString& boards);
  /// Also adds the replies to the job.
  TQELAnswer ExecuteTransaction(TKelmaExecuteJob& job);
  TQELAnswer OpenTable(const QString& name, const QString& params, bool complete);
  /// Stops at the first failure.
  TQELResult AddTables(std::span<const TRefreshInfo> tables, int& added);
  TQELAnswer Refresh();
  TQELResult CloseTable(int table);

private:
  template <class Function, class... Args>
  auto Timed(Function function, Args... args);
  template <class Function, class... Args>
  TQELAnswer CallForText(Function function, Args... args);
  template <class Function, class... Args>
  TQELAnswer CallForReply(Function function, Args... args);
  QByteArray CallForBytes(decltype(&QELGetSnapshot) function);

  /// Held while the binding changes, and by other threads while they use it.
  mutable std::recursive_mutex fQELApiGuard;
  std::unique_ptr<TQELApi> fQELApi;
  TQELConnStats fDeathStats{.Size = sizeof(TQELConnStats)};
  QString fPath;
  bool fOfflineMode = false;
  std::atomic<int> fHandle = -1;
  std::int64_t fExecTime = 0;
};

/// The text that a failed call has left in its reply; empty for the results that leave none.
QString GetKavrStr(TQELResult result, const TQELMsg* reply);

}  // namespace salvent
