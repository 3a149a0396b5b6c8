#include "engine/UlmarManager.h"

#include "engine/cache/TableCache.h"
#include "engine/executor/QelExecutor.h"
#include "engine/executor/SessionCoordinator.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/utils/MoneyFormat.h"
#include "settings/access/AccessManager.h"

namespace salvent {
namespace {

TUlmarManager* TheManager = nullptr;

}  // namespace

TUlmarManager::TUlmarManager(std::unique_ptr<TQelClient> principal, TVynStore& store, TValueSets& valueSets)
    : fStore(store),
      fValueSets(valueSets),
      fCoordinator(std::make_unique<TUlmarSessionCoordinator>()),
      fPrincipal(&fCoordinator->Add(std::move(principal), store)),
      fSecondary(&fCoordinator->Add(
          std::make_unique<TQelClient>("RE", TSessionName::Translated("ClearingEngineName"), wgFemale, nullptr),
          store)) {
  fCoordinator->AddExecutor({fPrincipal, fSecondary}, nullptr);
  TheManager = this;
  if (ValidationManagerClass) fValidator = ValidationManagerClass(*this);
}

TUlmarManager::~TUlmarManager() {
  fCoordinator.reset();
  if (TheManager == this) TheManager = nullptr;
}

TUlmarManager* TUlmarManager::Instance() {
  return TheManager;
}

std::vector<TQelClient*> TUlmarManager::Sessions() const {
  return fCoordinator->Clients();
}

TQelClient* TUlmarManager::FindSession(const QString& id) const {
  return fCoordinator->Find(id);
}

TQelClient& TUlmarManager::GetSession(const QString& id) const {
  return fCoordinator->Get(id);
}

TQelClient* TUlmarManager::FindStore(const TVynStore* store) const {
  for (const auto& session : fCoordinator->Sessions()) {
    if (session.Store == store) return session.Client.get();
  }
  return nullptr;
}

TVynStore& TUlmarManager::StoreOf(const TQelClient& client) const {
  const auto& sessions = fCoordinator->Sessions();
  return *std::ranges::find(sessions, &client, [](const auto& session) { return session.Client.get(); })->Store;
}

TQelClient& TUlmarManager::DeriveSession(QString& name) const {
  const qsizetype colon = name.indexOf(u':');
  if (colon < 0) return *fPrincipal;
  TQelClient& client = GetSession(name.first(colon));
  name.remove(0, colon + 1);
  return client;
}

TQelClient& TUlmarManager::AddAuxiliaryConnect(std::unique_ptr<TQelClient> client, std::unique_ptr<TVynStore> store,
                                               TQelClient* master) {
  TQelClient& added = fCoordinator->Add(std::move(client), *fAuxiliaryStores.emplace_back(std::move(store)));
  fCoordinator->AddExecutor({&added}, master);
  return added;
}

void TUlmarManager::ResetAuxiliaryStores() {
  for (const auto& store : fAuxiliaryStores) {
    TQelClient& client = *FindStore(store.get());
    if (client.OnStoreReset) client.OnStoreReset(client, *store);
    if (client.Market()) client.Market()->Reset();
    store->Reset();
  }
}

TUlmarManager& TUlmarManager::RegisterConnectParam(const QString& name, const QString& value, bool allowNulls) {
  fSecondary->RegisterConnectParam(name, value, allowNulls);
  return *this;
}

bool TUlmarManager::MultiConnectRequired() const {
  return State() == kcsConnected && fPrincipal->ConnectEstablished() && Market()->SystemCount > 1;
}

void TUlmarManager::Connect(TVandrelDllType dllKind, const QString& profileName, const QStringList& params,
                            bool useCachedData) {
  for (auto& session : fCoordinator->Sessions()) session.Delay = 0;
  fPrincipal->Connect(dllKind, profileName, params, fStore, fStore, useCachedData);
}

void TUlmarManager::Disconnect() {
  for (TQelClient* client : Sessions()) client->Disconnect(true);
}

bool TUlmarManager::GoOffline() {
  if (MultiConnected() && !fSecondary->ConnectAttempted()) SecondaryConnect(*fSecondary, fStore);
  return fPrincipal->GoOffline();
}

void TUlmarManager::SecondaryConnect(TQelClient& client, TVynStore& store) {
  if (!client.IsConnectParamsConfigured()) return;
  QStringList params = client.PrepareConnectParams(fPrincipal->DllKind(), fPrincipal->ConnectParams());
  ReplaceParam(params, "ConnectTimeout", "10");
  client.Connect(fPrincipal->DllKind(), Format("%s (%s)", ProfileName(), client.ID()), params, store, fStore,
                 UseCachedData());
}

void TUlmarManager::SessionTimer() {
  const bool online = State() == kcsConnected && fPrincipal->ConnectAttempted() && fPrincipal->ConnectEstablished();
  if (!online || AccessManager().UserRoleSafe().isEmpty()) return;
  for (auto& session : fCoordinator->Sessions()) {
    TQelClient& client = *session.Client;
    if (client.State() != kcsDisconnected || client.FatalError() || !client.Refusal().isEmpty()) continue;
    if (&client == fSecondary && !MultiConnected()) continue;
    if (session.Delay > 0) {
      --session.Delay;
    } else {
      SecondaryConnect(client, *session.Store);
      session.Delay = fReconnectTicks;
    }
  }
}

void TUlmarManager::Execute(QString transName, TParamsRef params, TKelmaJobDoneEvent onDone, std::int64_t userRef,
                            TKelmaJobFlags flags, TQelClient* client) {
  TQelExecutor& executor = DeriveExecutor(transName);
  executor.Execute(transName, params, std::move(onDone), userRef, flags, client);
}

TTableHandle TUlmarManager::LoadTable(QString tableName, TParamsRef params, bool complete, TKelmaJobDoneEvent onDone,
                                      TTableLoadType loadType, std::int64_t userRef) {
  TQelExecutor& executor = DeriveExecutor(tableName);
  return executor.LoadTable(tableName, {params, complete, std::move(onDone), loadType, userRef});
}

TTableHandle TUlmarManager::LoadTableAndRefresh(const QString& tableName, TParamsRef params, bool complete,
                                                TVynView* targetView) {
  const TTableHandle handle = LoadTable(tableName, params, complete);
  const TKelmaMessage* table = FindTable(tableName);
  if (!targetView && table && table->VynTable) targetView = table->VynTable->GetDefaultView();
  if (targetView) targetView->SetInfo(handle);
  return handle;
}

bool TUlmarManager::LoadTableFromCache(TVynTable& table) {
  const TQelClient* owner = FindStore(table.Store());
  const TQelClient& client = owner ? *owner : *fPrincipal;
  return client.ReadyMarket() && client.TableCache().LoadTableFromCache(*client.Market(), table);
}

TTableHandle TUlmarManager::ReloadTable(TTableHandle handle, TParamsRef params) {
  return ExecutorOf(handle).ReloadTable(handle, params, false);
}

Variant TUlmarManager::GetOpenedTableParam(TTableHandle handle, const QString& paramName) const {
  const TOpenedTable* opening = ExecutorOf(handle).OpenedTables().FindByID(handle);
  return opening ? opening->GetParamValue(paramName) : Variant();
}

/// The main one for a handle that is stale.
TQelExecutor& TUlmarManager::ExecutorOf(TTableHandle handle) const {
  for (const TQelClient* client : Sessions()) {
    if (client->Executor().OpenedTables().FindByID(handle)) return client->Executor();
  }
  return fPrincipal->Executor();
}

void TUlmarManager::ClearTableForParams(TVynTable& table, TParamsRef params) {
  TQelExecutor::ClearTableForParams(table, params);
}

void TUlmarManager::SelectBoards(const QStringList& boards) {
  fPrincipal->Executor().SelectBoards(boards);
}

void TUlmarManager::ClearBoardSensitiveData(const QStringList& excludedBoards) {
  fPrincipal->Executor().ClearBoardSensitiveData(excludedBoards);
}

void TUlmarManager::UpdateValueSetFlags() {
  fPrincipal->Executor().UpdateValueSetFlags();
}

bool TUlmarManager::SaveSessionStore(const QString& folder) {
  return fPrincipal->Executor().SaveSessionStore({.Session = folder}, true);
}

bool TUlmarManager::SaveSessionMetadata(const QString& folder) {
  return fPrincipal->Executor().SaveSessionMetadata(folder);
}

bool TUlmarManager::LargeRefresh(int systemIndex) const {
  return fPrincipal->Executor().GetClient(systemIndex).Statistics().LargeRefresh();
}

int TUlmarManager::RefreshCount(int systemIndex) const {
  return fPrincipal->Executor().GetClient(systemIndex).Statistics().RefreshCount();
}

TKelmaMessage* TUlmarManager::FindTable(QString tableName) const {
  const TKelmaIface* market = DeriveSession(tableName).Market();
  return market ? market->Tables.Find(tableName) : nullptr;
}

TKelmaMessage* TUlmarManager::FindTransaction(QString transName) const {
  const TKelmaIface* market = DeriveSession(transName).Market();
  return market ? market->Transactions.Find(transName) : nullptr;
}

TVynTable* TUlmarManager::FindVynTable(QString tableName) const {
  TVynStore& store = StoreOf(DeriveSession(tableName));
  return store.Tables().Find(tableName);
}

TVynTable* TUlmarManager::NeedVynTable(QString tableName) const {
  TVynStore& store = StoreOf(DeriveSession(tableName));
  return store.Tables().GetTable(tableName);
}

QString TUlmarManager::FormatPrice(double price, const QString& secBoard, const QString& secCode) const {
  const PSecurityAttributes security = Market() ? Market()->GetSecurityAttributes(secBoard, secCode) : nullptr;
  return security ? FormatDouble(price, security->Props.Decimals) : FloatToStr(price);
}

QString TUlmarManager::FormatPrice(double price, const TVynParams& params) const {
  return FormatPrice(price, VarToStr(params.Get("SECBOARD")), VarToStr(params.Get("SECCODE")));
}

void TUlmarManager::UpdateSecsValidationFlag(TVynRecord* secRow, TVynRecord* validationRow, bool validationRowDeleted) {
  if (fValidator) fValidator->UpdateSecsValidationFlag(secRow, validationRow, validationRowDeleted);
}

TModalResult TUlmarManager::ValidateParameter(QObject* popupParent, const QString& transaction, const QString& name,
                                              TFixed value, QChar buySell, TVynRecord* validationRow,
                                              TVynRecord* secRow, bool allowAbort, const TVynParams* params) {
  if (!fValidator) return mrYes;
  return fValidator->ValidateParameter(popupParent, transaction, name, value, buySell, validationRow, secRow,
                                       allowAbort, params);
}

TModalResult TUlmarManager::ValidateTransaction(QObject* popupParent, const QString& name, const TVynParams& params,
                                                TTransactionValidatorMode mode, bool allowAbort) {
  return fValidator ? fValidator->ValidateTransaction(popupParent, name, params, mode, allowAbort) : mrYes;
}

void TUlmarManager::SetRefreshInterval(double seconds) {
  for (TQelClient* client : Sessions()) client->SetRefreshInterval(seconds);
}

bool TUlmarManager::UseCachedData() const {
  return fPrincipal->TableCache().UseCachedData();
}

bool TUlmarManager::LoggingTurnedOn() const {
  return GetParam(fPrincipal->ConnectParams(), "Logging") != "0,0";
}

QString TUlmarManager::LoggingFolder() const {
  const QString folder = GetParam(fPrincipal->ConnectParams(), "LogFolder");
  return folder.endsWith(u'/') ? folder : folder + '/';
}

void TUlmarManager::OpenLoggingFolder() const {
  UserPrompts().OpenFile(LoggingFolder());
}

void TUlmarManager::HandleBroadcast(TBroadcast& broadcast) {
  switch (broadcast.Reason()) {
    case irKelmaSessionOpened:
      if (FindVynTable("SEC_SETTLECODE_STATS")) LoadTableAndRefresh("SEC_SETTLECODE_STATS", {}, true);
      return;
    case irKelmaSessionTimer:
      if (broadcast.As<TKelmaSessionTimerBroadcast>().Online) SessionTimer();
      return;
    case irKelmaStoreCreated:
      if (fValidator) fValidator->SetMarket(Market());
      return;
    case irKelmaStoreDestroyed: return ResetAuxiliaryStores();
    default: return;
  }
}

}  // namespace salvent
