#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QStringList>

#include "engine/ValidationManager.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/session/QelClient.h"
#include "foundation/broadcast/BroadcastBus.h"
#include "store/helpers/VynHelpers.h"

namespace salvent {

class TUlmarSessionCoordinator;

/// The one road to the engines. It owns the trading session "TE", the clearing session "RE" and those of plug-ins,
/// and routes each call: a table or transaction name may begin with a session id and a colon ("algo:ALGOORDERS"), and
/// goes to the trading session without one. An unknown id throws. Main thread only.
class TUlmarManager final : public QObject, public IBroadcastListener {
public:
  /// The main store and the value sets must outlive it. Its owner registers it with the broadcast bus.
  TUlmarManager(std::unique_ptr<TQelClient> principal, TVynStore& store, TValueSets& valueSets);
  ~TUlmarManager() override;

  /// Null while there is none.
  static TUlmarManager* Instance();

  // Sessions.

  TQelClient& Principal() const { return *fPrincipal; }
  TQelClient& Secondary() const { return *fSecondary; }
  /// The session that serves the clearing tables.
  TQelClient& Clearing() const { return MultiConnected() ? Secondary() : Principal(); }
  std::vector<TQelClient*> Sessions() const;
  TQelClient* FindSession(const QString& id) const;
  TQelClient& GetSession(const QString& id) const;
  /// The first session that works on the store; null when none does.
  TQelClient* FindStore(const TVynStore* store) const;
  /// These two take the prefix off the name.
  TQelClient& DeriveSession(QString& name) const;
  TQelExecutor& DeriveExecutor(QString& name) const { return DeriveSession(name).Executor(); }

  /// Adds a plug-in's session, which connects by itself once its parameters are configured. With a master, it shares
  /// the attributes of that session's securities.
  TQelClient& AddAuxiliaryConnect(std::unique_ptr<TQelClient> client, std::unique_ptr<TVynStore> store,
                                  TQelClient* master = nullptr);
  bool HasAuxiliaryConnects() const { return !fAuxiliaryStores.empty(); }
  void ResetAuxiliaryStores();
  /// Of the clearing session.
  TUlmarManager& RegisterConnectParam(const QString& name, const QString& value, bool allowNulls = false);
  bool IsSecondaryConfigured() const { return fSecondary->IsConnectParamsConfigured(); }
  /// Whether the interface spans more than one engine system.
  bool MultiConnectRequired() const;
  bool MultiConnected() const { return MultiConnectSupport && MultiConnectRequired(); }

  // Connection. The outcomes arrive as the clients' events.

  void Connect(TVandrelDllType dllKind, const QString& profileName, const QStringList& params, bool useCachedData);
  void Disconnect();
  bool GoOffline();
  /// Connects another session with the principal's parameters and its own overrides, if it has those.
  void SecondaryConnect(TQelClient& client, TVynStore& store);
  /// Connects the other sessions when they are due. To be called twice a second. A session whose system refused the
  /// logon waits for the next logon.
  void SessionTimer();
  /// The calls of `SessionTimer` between two tries of a session that isn't connected; 20, ten seconds, unless set.
  void SetReconnectTicks(int ticks) { fReconnectTicks = ticks; }

  // Transactions and tables.

  /// A request that can't be sent comes back as a failed job too. A null client is the principal of the named session.
  void Execute(QString transName, TParamsRef params, TKelmaJobDoneEvent onDone = {}, std::int64_t userRef = 0,
               TKelmaJobFlags flags = {}, TQelClient* client = nullptr);
  /// Returns 0 when nothing was opened; while disconnected, the completion isn't called. The table is kept current for
  /// as long as a view has the handle as its `Info`, or an observer asks for it.
  TTableHandle LoadTable(QString tableName, TParamsRef params = {}, bool complete = false,
                         TKelmaJobDoneEvent onDone = {}, TTableLoadType loadType = tltLoad, std::int64_t userRef = 0);
  /// Also gives the handle to the view, or else to the table's default view.
  TTableHandle LoadTableAndRefresh(const QString& tableName, TParamsRef params = {}, bool complete = false,
                                   TVynView* targetView = nullptr);
  /// For a table that only the terminal has.
  bool LoadTableFromCache(TVynTable& table);
  /// Opens the same table with other parameters.
  TTableHandle ReloadTable(TTableHandle handle, TParamsRef params);
  /// Empty for an unknown handle or name.
  Variant GetOpenedTableParam(TTableHandle handle, const QString& paramName) const;
  static void ClearTableForParams(TVynTable& table, TParamsRef params);

  void SelectBoards(const QStringList& boards);
  /// Keeps the cached rows of the boards that were dropped from being used; with none, those of every board.
  void ClearBoardSensitiveData(const QStringList& excludedBoards);
  void UpdateValueSetFlags();
  /// These two write the files of an offline session, and show what goes wrong.
  bool SaveSessionStore(const QString& folder);
  bool SaveSessionMetadata(const QString& folder);

  int PendingJobCount() const { return fPrincipal->JobQueue().PendingCount(); }
  bool LargeRefresh(int systemIndex) const;
  int RefreshCount(int systemIndex) const;

  TKelmaMessage* FindTable(QString tableName) const;
  TKelmaMessage* FindTransaction(QString transName) const;
  TVynTable* FindVynTable(QString tableName) const;
  /// Throws NameNotFound.
  TVynTable* NeedVynTable(QString tableName) const;

  // Prices and validation.

  /// With the security's decimals, if they are known.
  QString FormatPrice(double price, const QString& secBoard, const QString& secCode) const;
  QString FormatPrice(double price, const TVynParams& params) const;
  /// Null unless `ValidationManagerClass` was set.
  IValidationManager* Validator() const { return fValidator.get(); }
  void UpdateSecsValidationFlag(TVynRecord* secRow, TVynRecord* validationRow, bool validationRowDeleted);
  TModalResult ValidateParameter(QObject* popupParent, const QString& transaction, const QString& name, TFixed value,
                                 QChar buySell, TVynRecord* validationRow, TVynRecord* secRow, bool allowAbort,
                                 const TVynParams* params);
  TModalResult ValidateTransaction(QObject* popupParent, const QString& name, const TVynParams& params,
                                   TTransactionValidatorMode mode, bool allowAbort);

  // The trading session.

  TVynStore& Store() const { return fStore; }
  TValueSets& ValueSets() const { return fValueSets; }
  TKelmaClientState State() const { return fPrincipal->State(); }
  /// Null until the first logon.
  TKelmaIface* Market() const { return fPrincipal->Market(); }
  /// Throws until the first logon.
  TVynMarketTypes MarketType() const { return fPrincipal->MarketType(); }
  void SetMarketType(TVynMarketTypes types) { fPrincipal->SetMarketType(types); }
  bool SingleBoardMarket() const { return Market() && Market()->Options.Has(kmoSingleBoard); }
  QString SingleBoardId() const { return Market() ? Market()->SingleBoardId : QString(); }

  const QString& FirmID() const { return fPrincipal->FirmID(); }
  const QString& UserID() const { return fPrincipal->UserID(); }
  const QString& UserName() const { return fPrincipal->UserName(); }
  const QString& SessionUID() const { return fPrincipal->SessionUID(); }
  const QString& ProfileName() const { return fPrincipal->ProfileName(); }
  double RefreshInterval() const { return fPrincipal->RefreshInterval(); }
  /// Of every session.
  void SetRefreshInterval(double seconds);

  /// These three are 0 while the engine's time is unknown.
  TDateTime SystemDateTime() const { return fPrincipal->SystemDateTime().SystemDateTime(); }
  TDateTime TradeSessionDate() const { return fPrincipal->SystemDateTime().TradeSessionDate(); }
  TDateTime RateDate() const { return fPrincipal->SystemDateTime().RateDate(); }
  bool IsWeekend() const { return DateOf(SystemDateTime()) != TradeSessionDate(); }

  bool UseCachedData() const;
  bool LoggingTurnedOn() const;
  QString LoggingFolder() const;
  void OpenLoggingFolder() const;

  void HandleBroadcast(TBroadcast& broadcast) override;
  QString ListenerInfo() const override { return QStringLiteral("TUlmarManager"); }

private:
  TVynStore& StoreOf(const TQelClient& client) const;
  TQelExecutor& ExecutorOf(TTableHandle handle) const;

  TVynStore& fStore;
  TValueSets& fValueSets;
  std::vector<std::unique_ptr<TVynStore>> fAuxiliaryStores;
  std::unique_ptr<IValidationManager> fValidator;
  std::unique_ptr<TUlmarSessionCoordinator> fCoordinator;
  TQelClient* fPrincipal;
  TQelClient* fSecondary;
  int fReconnectTicks = 20;
};

/// A helper of a table of the main store that needs the sessions.
class TUlmarTableHelper : public TNamedTableHelper {
public:
  TUlmarTableHelper(TUlmarManager& manager, const QString& names, TVynTable* table = nullptr)
      : TNamedTableHelper(manager.Store(), names, taRequired, table), fManager(manager) {}

  TUlmarManager& Manager() const { return fManager; }

private:
  TUlmarManager& fManager;
};

}  // namespace salvent
