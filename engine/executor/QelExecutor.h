#pragma once

#include <memory>
#include <vector>

#include <QStringList>
#include <QTimer>

#include "engine/executor/OpenedTables.h"
#include "engine/jobs/MessageJobs.h"

namespace salvent {

class TLostReplies;
class TQelClient;
class TUlmarSessionCoordinator;
struct TCacheFolders;

/// What a table is asked for with.
struct TLoadRequest {
  const TVynParams* params = nullptr;
  bool complete = false;
  TKelmaJobDoneEvent onDone = {};
  TTableLoadType loadType = tltLoad;
  std::int64_t userRef = 0;
  bool delayed = false;  ///< It has been waiting for other tables, and is now tried again.
  bool joined = false;   ///< It waited on a load of the same table, whose refusal the user has been told of.
};

/// Turns requests into jobs for one group of sessions that share their opened tables: the trading session with the
/// clearing one, or a plug-in's session alone. It also decides what is refreshed when.
class TQelExecutor {
public:
  /// The clients are in the order of their system indexes. With a master, it shares that one's security attributes.
  TQelExecutor(TUlmarSessionCoordinator& coordinator, const std::vector<TQelClient*>& clients, TQelClient* master);
  ~TQelExecutor();
  Q_DISABLE_COPY_MOVE(TQelExecutor)

  // Sessions.

  /// These two throw for a session that isn't its own.
  TQelClient& GetClient(int systemIndex) const;
  int GetSystemIndex(const TQelClient& client) const;
  TQelClient& Principal() const { return GetClient(0); }
  std::vector<TQelClient*> Clients() const;
  QStringList GetSystemIDs() const;
  /// The principal's interface. Throws, naming `source`, unless its store is built.
  TKelmaIface& Market(const QString& source) const;
  TSecurityAttributeList& SecurityAttributes() const { return *fSecurityAttributes; }

  void Connecting(const TQelClient& client) const;
  /// Lets the client's worker go on: that of the principal only when the sessions that it leads have ended.
  void Disconnecting(const TQelClient& client);
  void Disconnected(const TQelClient& client);
  /// Drops all that refers to the principal's interface, which is about to be replaced.
  void ForgetTables();

  // Tables.

  TTableList& OpenedTables() { return fOpenedTables; }
  /// Loads the tables that it looks up first. Returns 0 when no opening is used.
  TTableHandle LoadTable(const QString& name, TLoadRequest request = {});
  void CloseTable(TTableHandle handle, bool preservePosition);
  /// The old opening is closed only with `force`, or when there are very many; and never while others use it.
  TTableHandle ReloadTable(TTableHandle handle, const TVynParams* params, bool force);
  static void ClearTableForParams(TVynTable& table, const TVynParams* params);
  /// The opening that a load is for; null for an information request, or when it has been closed since.
  TOpenedTable* OpeningOf(const TKelmaLoadTableJob& job) const;
  /// Fails a load, silently, when a table that it looks up has failed.
  static void CheckReferedTables(TKelmaLoadTableJob& job);
  /// The completion is called for each chunk of the file.
  void LoadExtData(const QString& dataSetID, const QString& fileID, TKelmaJobDoneEvent onDone, std::int64_t userRef,
                   std::uint32_t offset, std::uint32_t size) const;

  // Boards and value sets.

  void SelectBoards(const QStringList& boards) const;
  /// Marks the boards and their markets as chosen or not.
  static void DeleteNotChosenBoards(TVynStore& store, const QStringList& boards);
  void ClearBoardSensitiveData(const QStringList& excludedBoards);
  void UpdateValueSetFlags() const;

  // Refreshing.

  void RefreshTablesIfRequired(TQelClient& client);
  /// Queues one refresh of the due tables. Without `reset` it follows an incomplete one, and the tables take turns.
  void RefreshTables(TQelClient& client, bool reset);
  /// Has the next tick refresh, whatever the interval.
  void RequireRefresh(const TQelClient& client) { SessionOf(client).RefreshPending = true; }
  /// Returns whether the job's reply was complete, and asks for the rest if not.
  bool CheckAllDataGot(TQelClient& client, const TKelmaJob& job);
  /// Whether the transaction's tables should be refreshed ahead of their turn. If so, the next refresh is of those.
  bool EmergentRefreshRequired(const TQelClient& client, const TKelmaExecuteJob& job);

  // Transactions.

  void Execute(const QString& name, TParamsRef params, TKelmaJobDoneEvent onDone = {}, std::int64_t userRef = 0,
               TKelmaJobFlags flags = {}, TQelClient* client = nullptr);
  static void LogTransactionResult(const TKelmaExecuteJob& job);
  /// The master session's transaction log, loaded.
  TVynTable& TransLog() const;
  TLostReplies& LostReplies() const { return *fLostReplies; }
  /// Passes the principal's new password on to the other sessions.
  void LogonChanged(const TQelClient& client, const QString& newPassword);

  // The cache.

  void LoadTableList(const TQelClient& client);
  bool SaveSessionStore(const TCacheFolders& folders, bool offlineMode);
  bool SaveSessionMetadata(const QString& folder) const;

private:
  struct TQelSession {
    TQelClient* Client;
    int RefreshCount = 0;  ///< Follow-up refreshes in a row.
    bool RefreshPending = false;
    std::int64_t LastRefreshTime = LongAgo;
    const TKelmaMessage* EmergentRefreshTransaction = nullptr;
    /// The transactions that came back too close to the next pass for one of their own: the tables that they affect
    /// are due in that pass, however long their own interval.
    std::vector<const TKelmaMessage*> LateTransactions;
  };
  struct TReadiness {
    bool Ready = true;
    bool WaitForExternal = false;
  };
  using TLoadJobPtr = std::shared_ptr<TKelmaLoadTableJob>;

  TQelSession& SessionOf(const TQelClient& client) { return fSessions[GetSystemIndex(client)]; }
  void ReleasePrincipal();

  TTableHandle Load(TKelmaMessage& table, TLoadRequest request);
  void GiveBack(const QString& name, TLoadRequest request) const;
  TOpenedTable* ChooseOpening(const TKelmaLoadTableJob& job);
  TReadiness LoadReferedTables(const TKelmaLoadTableJob& job, const TOpenedTable* opening);
  bool LoadReferedTable(TKelmaMessage& table, std::int64_t userRef, bool openingWillDo);
  TQelExecutor& ExecutorOf(const TKelmaMessage& table);
  void RequestInformation(const TLoadJobPtr& job);
  void Open(const TLoadJobPtr& job, TOpenedTable& opening);
  void EnsureOfflineTableLoaded(TOpenedTable& opening);
  bool LoadCachedTable(TKelmaMessage& table) const;
  void LoadDone(const TLoadJobPtr& job) const;

  void LogTransaction(TKelmaExecuteJob& job) const;

  TUlmarSessionCoordinator& fCoordinator;
  std::vector<TQelSession> fSessions;
  TTableList fOpenedTables;
  const bool fHasMaster;
  std::shared_ptr<TSecurityAttributeList> fSecurityAttributes;
  QTimer fSlavesCheck;
  std::unique_ptr<TLostReplies> fLostReplies;
};

/// Reorders the tables of the n-th follow-up refresh, so that none is starved by those that fill each reply.
void ReorderRefreshList(std::vector<TOpenedTable*>& tables, int refreshCount);

}  // namespace salvent
