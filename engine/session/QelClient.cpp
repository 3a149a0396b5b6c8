#include "engine/session/QelClient.h"

#include <QCoreApplication>

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/cache/TableCache.h"
#include "engine/executor/QelExecutor.h"
#include "engine/session/ClientTimers.h"
#include "engine/settlement/SettleCodes.h"
#include "engine/worker/QELThread.h"
#include "engine/worker/SessionMessages.h"
#include "foundation/prompts/StatusIndicator.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"

namespace salvent {

TSessionName TSessionName::Translated(QString key) {
  TSessionName name;
  name.fKey = std::move(key);
  return name;
}

QString TSessionName::Text() const {
  return fKey.isEmpty() ? fText : TranslateQELConst(fKey);
}

TQelClient::TQelClient(QString id, TSessionName name, TWordGender nameGender, IStatusIndicator* indicator)
    : fID(std::move(id)),
      fName(std::move(name)),
      fNameGender(nameGender),
      fIndicator(indicator),
      fThread(std::make_unique<TQELThread>(*this, TurnOffAutoUpdate, fName.Text(), nameGender)),
      fJobQueue(*fThread, *this),
      fStatistics(indicator),
      fRefreshTimer(SetTimer(*this, RefreshTimer, ClientTimerMs, true)),
      fEmergentRefreshTimer(SetTimer(*this, EmergentRefreshTimer, ClientTimerMs, false)) {
  fSystemDateTime.OnProblems = fStatistics.OnProblems = [this] { ReportConnectionProblem(); };
  fSystemDateTime.OnSyncTimeError = [this](std::error_code error) {
    PostMessage(*this, WM_SYNCTIMEERROR, error.value());
  };
}

TQelClient::~TQelClient() = default;

void TQelClient::SetExecutor(TQelExecutor& executor, IStatusIndicator* fallbackIndicator) {
  fExecutor = &executor;
  fSystemIndex = executor.GetSystemIndex(*this);
  fTableCache = std::make_unique<TQelTableCache>(fIndicator ? fIndicator : fallbackIndicator, fSystemIndex, fID);
  fTableCache->OnTableLoaded = [this](TKelmaMessage& table) { TableLoadedFromCache(table); };
}

void TQelClient::Connect(TVandrelDllType dllKind, const QString& profileName, const QStringList& params,
                         TVynStore& store, TVynStore& mainStore, bool useCache) {
  fStore = &store;
  fMainStore = &mainStore;
  fDllKind = dllKind;
  SetMarketType({});
  fRefreshPackets.clear();
  fRefreshBytes = 0;
  fRefreshGoesOn = false;
  fRefreshPassesDue = 0;
  fConnectParams = params;
  fProfileName = profileName;

  fExecutor->Connecting(*this);
  fStatistics.Connecting();
  fSystemDateTime.Connecting();
  fJobQueue.Connecting();

  auto job = std::make_shared<TKelmaConnectJob>(params, dllKind, fSystemIndex, IsMaster());
  job->TestTerminal = TestVersionTerminal();
  fTableCache->PrepareSession(*job, useCache || fConnectCount > 0);
  fConnectAttempted = true;
  fJobQueue.EnqueueJob(std::move(job));
}

void TQelClient::Disconnect(bool clearQueue) {
  if (!std::exchange(fConnectAttempted, false)) return;
  if (clearQueue) fJobQueue.Clear(true);
  fJobQueue.EnqueueJob(std::make_shared<TKelmaJob>(kjtDisconnect));
}

bool TQelClient::GoOffline() {
  if (!OfflineMode()) return false;
  if (std::exchange(fConnectAttempted, false)) fJobQueue.EnqueueJob(std::make_shared<TKelmaJob>(kjtGoOffline));
  return true;
}

void TQelClient::SelectBoards(const QStringList& boards) {
  fJobQueue.EnqueueJob(std::make_shared<TKelmaSelectBoardsJob>(JoinCommaText(boards)));
}

void TQelClient::GetConnectionCerts(TKelmaJobDoneEvent onDone) {
  auto job = std::make_shared<TKelmaCertInfoJob>();
  job->OnDone = std::move(onDone);
  fJobQueue.EnqueueJob(std::move(job));
}

void TQelClient::SynchronizeTime(bool force) {
  TKelmaMessage* table = fMarket ? fMarket->Tables.FindByType(kttSysTime, fSystemIndex) : nullptr;
  if (table) {
    const TTableHandle handle = fExecutor->LoadTable(table->Name, {.loadType = tltReload});
    table->VynTable->GetDefaultView()->SetInfo(handle);
  } else if (force) {
    throw EQELError("SYSTIME table is not found in TE", "SynchronizeTime");
  }
}

TQELResult TQelClient::GetConnectionStats(TQELConnStats& stats, bool raiseOnError) const {
  const TQELAnswer answer = fThread->GetConnectionStats(stats);
  const bool usable = answer.Code == QEL_OK || answer.Code == QEL_CONNREJECTED || answer.Code == QEL_TSUNAVAIL;
  if (raiseOnError && !usable) throw EQELError(answer.Text, "QELConnectionStats");
  return answer.Code;
}

void TQelClient::ResetErrors(bool resetStats) {
  fConnectCount = 0;
  fFatalError = false;
  fRefusal.clear();
  fSessionUID.clear();
  if (resetStats) fThread->ResetStats();
}

void TQelClient::RegisterConnectParam(const QString& name, const QString& value, bool keepEmpty) {
  ReplaceParam(fConnectParamOverride, UpperCase(name), value, keepEmpty);
}

QStringList TQelClient::PrepareConnectParams(TVandrelDllType dllKind, const QStringList& source) const {
  QStringList target;
  for (const QString& line : source) {
    const QString name = UpperCase(NameOf(line));
    const bool overridden = HasParam(fConnectParamOverride, name);
    SetValue(target, name, overridden ? GetValue(fConnectParamOverride, name) : ValueOf(line));
  }
  if (dllKind == dllLocal) AppendParam(target, "PREFBROADCAST", GetValue(fConnectParamOverride, "PREFBROADCAST"));
  return target;
}

bool TQelClient::IsConnectParamsConfigured() const {
  const auto has = [this](const char* name) { return HasParam(fConnectParamOverride, name); };
  return has("INTERFACE") && has("SERVER") && ((has("BROADCAST") && has("SERVICE")) || has("HOST"));
}

bool TQelClient::OfflineMode() const {
  return fTableCache && fTableCache->OfflineMode();
}

bool TQelClient::IsOwnUser(const QString& userID) const {
  return !fUserId.isEmpty() && SameText(userID.trimmed(), fUserId.trimmed());
}

std::int32_t TQelClient::SessionID() const {
  return fThread->SessionId();
}

QChar TQelClient::SystemID() const {
  return fThread->SystemId();
}

TVynMarketTypes TQelClient::MarketType() const {
  if (fMarketType.IsEmpty()) throw EQELError("unknown market type!", "GetMarketType");
  return fMarketType;
}

void TQelClient::SetMarketType(TVynMarketTypes types) {
  if (types == fMarketType) return;
  if (!fMarketType.IsEmpty() && !fMarketType.HasAll(types))
    throw EQELError("Cannot expand MarketType", "SetMarketType");
  fMarketType = types;
  if (fMarket) fMarket->MarketType = types;
  if (IsPrincipalMaster()) AccessManager().SetMarketType(types * KnownMarketTypes);
}

void TQelClient::SetRefreshInterval(double seconds) {
  fRefreshInterval = std::clamp(seconds, IsPrincipal() ? Minimum_RefreshInterval : 1.0, 60.0);
}

TKelmaIface& TQelClient::BoundMarket(const QString& source) const {
  if (!ReadyMarket()) throw EQELError("Metadata is not loaded or connection is not ready yet", source);
  return *fMarket;
}

void TQelClient::ReportConnectionProblem() {
  QString text;
  if (fSystemDateTime.GWSlowdown()) {
    // The main window shows that one itself.
  } else if (fStatistics.Reconnecting()) {
    text = TranslateQELConst("Reconnecting");
  } else if (fStatistics.Stalled()) {
    const auto job = fThread->RunningJob().Job;
    text = job ? job->JobDetails(true) : TranslateQELConst("ExecutionStalled");
  }
  fStatistics.UpdateStatusText(text);
  if (OnProblems) OnProblems(*this);
}

TKelmaMessage* TQelClient::FindQelTable(const QString& name) {
  return name.contains(u':') ? TUlmarManager::Instance()->FindTable(name) : fMarket->Tables.Find(name);
}

std::shared_ptr<ISecSettleCodes> TQelClient::CreateSecSettleCodes(TVynStore& store) {
  return salvent::CreateSecSettleCodes(store);
}

}  // namespace salvent
