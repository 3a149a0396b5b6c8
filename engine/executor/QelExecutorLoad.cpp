#include "engine/cache/TableCache.h"
#include "engine/executor/QelExecutor.h"
#include "engine/executor/SessionCoordinator.h"
#include "engine/session/QelClient.h"
#include "engine/worker/QELThread.h"
#include "engine/worker/SessionMessages.h"
#include "store/VynData.h"
#include "store/filters/VynFilters.h"

namespace salvent {
namespace {

constexpr char LoadSource[] = "TQelExecutor.LoadTable";
/// From this many openings on, one that is replaced is closed.
constexpr int MaxOpenings = 10000;

/// The table whose rows are really loaded.
TKelmaMessage& SourceOf(TKelmaMessage& table) {
  return table.BaseTable ? *table.BaseTable : table;
}

bool IsInformationRequest(const TKelmaLoadTableJob& job) {
  return job.LoadType == tltInfoRequest || (job.LoadType == tltReload && job.KelmaMsg->Flags.Has(kmfInfoRequest));
}

/// An order book whose rows don't tell their opening is opened once for each security, whatever the depth.
QString BuildParamString(const TKelmaLoadTableJob& job) {
  const TKelmaMessage& table = *job.KelmaMsg;
  const bool bySecurity = table.Flags.Has(kmfOrderBook) && !table.Output.OrderbookViewId;
  return bySecurity ? job.ParamString.left(table.VisibleParamsLength(job.Params())) : job.ParamString;
}

/// Whether the store already has rows for these parameters.
bool FindTableForParams(const TKelmaMessage& table, const TVynParams* params) {
  if (!params) return false;
  std::vector<Variant> key;
  QStringList columns;
  for (int i = 0; i < params->Count(); ++i) {
    const TVynParam& param = (*params)[i];
    if (!table.VynTable->Columns().Find(param.Name()) || !table.Input.Find(param.Name())) continue;
    key.push_back(param.Value());
    columns << param.Name();
  }
  return !key.empty() && table.VynTable->GetDefaultView()->Find(key, columns.join(',')) >= 0;
}

}  // namespace

TTableHandle TQelExecutor::LoadTable(const QString& name, TLoadRequest request) {
  const TQelClient& principal = Principal();
  if (principal.State() != kcsConnected || !(principal.ConnectAttempted() || principal.OfflineMode())) {
    if (request.onDone) GiveBack(name, std::move(request));
    return 0;
  }
  const TKelmaIface& market = Market(LoadSource);
  TKelmaMessage* table = market.Tables.Find(name);
  if (!table || !SourceOf(*table).VynTable) {
    throw EQELError(Format("Table \"%s\" is not found on market \"%s\"", name, market.Name), LoadSource);
  }
  if (table->BaseTable) {
    return LoadTable(
        table->BaseTable->Name,
        {.params = request.params, .userRef = request.userRef, .delayed = request.delayed, .joined = request.joined});
  }
  if (table->Flags.Has(kmfInfoRequest) && request.loadType == tltLoad) {
    LoadCachedTable(*table);
    if (FindTableForParams(*table, request.params)) return 0;
    request.loadType = tltInfoRequest;
  }
  return Load(*table, std::move(request));
}

/// Whoever waits for the rows of a session that is down learns from its completion that none come.
void TQelExecutor::GiveBack(const QString& name, TLoadRequest request) const {
  const TKelmaIface* market = Principal().Market();
  TKelmaMessage* table = market ? market->Tables.Find(name) : nullptr;
  if (!table) return;
  std::shared_ptr<TKelmaLoadTableJob> job;
  try {
    job = std::make_shared<TKelmaLoadTableJob>(*table, request.params, request.complete, request.loadType);
  } catch (const std::exception&) {
    // The parameters name a security that went with the session.
    job = std::make_shared<TKelmaLoadTableJob>(*table, nullptr, request.complete, request.loadType);
  }
  job->OnDone = std::move(request.onDone);
  job->UserRef = request.userRef;
  GetClient(table->SystemIndex).JobQueue().GiveBack(job);
}

TTableHandle TQelExecutor::Load(TKelmaMessage& table, TLoadRequest request) {
  TQelClient& client = GetClient(table.SystemIndex);
  const auto job = std::make_shared<TKelmaLoadTableJob>(
      table, request.params, request.complete || table.Flags.Has(kmfCompleteOpen), request.loadType);
  job->OnDone = std::move(request.onDone);
  job->UserRef = request.userRef;
  // Its windows went with the refusal that it waited on: the same refusal once more is no news.
  job->Silent = request.joined && table.FailedToLoad();

  TOpenedTable* opening = ChooseOpening(*job);
  const TTableHandle handle = job->ViewId = opening ? opening->ID : 0;
  bool repeated = false;
  if (table.NotTETable) repeated = std::exchange(table.NotTeLoadAttempted, true);
  if (opening) repeated = std::exchange(opening->LoadAttempted, true) && request.loadType != tltReload;
  // A table still being opened may yet be refused; the request then waits for that answer, and is sent again if so.
  const bool underway = opening && opening->Status() == tosOpening;
  if (repeated && !job->OnDone && !request.delayed && !underway) {
    LoadDone(job);
    return handle;
  }

  const TReadiness lookups = client.ConnectCount() > 0 ? LoadReferedTables(*job, opening) : TReadiness{.Ready = false};
  if (!lookups.Ready || underway) {
    job->JoinedLoad = underway || request.joined;
    job->DelayLoad(lookups.WaitForExternal);
    client.JobQueue().AppendJob(job, TQelJobQueue::jamLast);
  } else if (table.NotTETable) {
    LoadCachedTable(table);
    LoadDone(job);
  } else if (opening) {
    Open(job, *opening);
  } else {
    RequestInformation(job);
  }
  return handle;
}

TOpenedTable* TQelExecutor::ChooseOpening(const TKelmaLoadTableJob& job) {
  TKelmaMessage& table = *job.KelmaMsg;
  if (table.NotTETable || IsInformationRequest(job)) return nullptr;
  const QString params = BuildParamString(job);
  TOpenedTable* opening = fOpenedTables.Find(table, params);
  return opening ? opening : &fOpenedTables.Add(table, params, job.ParamString);
}

TOpenedTable* TQelExecutor::OpeningOf(const TKelmaLoadTableJob& job) const {
  TOpenedTable* opening = fOpenedTables.FindByID(job.ViewId);
  return opening && opening->Status() != tosClosed ? opening : nullptr;
}

TQelExecutor::TReadiness TQelExecutor::LoadReferedTables(const TKelmaLoadTableJob& job, const TOpenedTable* opening) {
  const TKelmaMessage& table = *job.KelmaMsg;
  TReadiness readiness;
  for (const auto& [field, lookup] : table.Lookups) {
    if (!lookup.LookupMsg) continue;
    TKelmaMessage& refered = SourceOf(*lookup.LookupMsg);
    if (&refered == &table) continue;
    // What one worker has been asked for comes in that order; but cached rows would be there at once.
    const bool sameQueue = &refered.Iface() == &table.Iface() && refered.SystemIndex == table.SystemIndex;
    const bool openingWillDo = job.LoadType != tltLoad || (sameQueue && opening && opening->Status() != tosOffline);
    if (ExecutorOf(refered).LoadReferedTable(refered, job.UserRef, openingWillDo)) continue;
    readiness.Ready = false;
    if (lookup.ExternalLookup()) readiness.WaitForExternal = true;
  }
  return readiness;
}

/// Asks for the whole table, unless that has been done, and returns whether it is there.
bool TQelExecutor::LoadReferedTable(TKelmaMessage& table, std::int64_t userRef, bool openingWillDo) {
  if (!table.VynTable) return true;
  if (table.NotTETable) {
    if (!table.NotTeLoadAttempted) LoadTable(table.Name, {.userRef = userRef});
    return table.VynTable->Options().Has(vtoOnceLoaded);
  }
  const auto find = [&] { return fOpenedTables.Find(table, QString(table.Input.Length, u' ')); };
  if (!find() || !find()->LoadAttempted) LoadTable(table.Name, {.userRef = userRef});
  const TOpenedTable* opening = find();
  return opening && (opening->Status() == tosOpened || (opening->Status() == tosOpening && openingWillDo));
}

TQelExecutor& TQelExecutor::ExecutorOf(const TKelmaMessage& table) {
  for (const TQelClient* client : fCoordinator.Clients()) {
    if (client->Market() == &table.Iface()) return client->Executor();
  }
  return *this;
}

void TQelExecutor::RequestInformation(const TLoadJobPtr& job) {
  TKelmaMessage& table = *job->KelmaMsg;
  if (job->LoadType == tltReload) {
    LoadCachedTable(table);
    ClearTableForParams(*table.VynTable, job->Params());
  }
  job->InfoRequest = true;
  GetClient(table.SystemIndex).JobQueue().EnqueueJob(job);
}

void TQelExecutor::Open(const TLoadJobPtr& job, TOpenedTable& opening) {
  TKelmaMessage& table = opening.Message;
  EnsureOfflineTableLoaded(opening);
  table.VynTable->SetOptions(table.VynTable->Options() + vtoOnceLoaded);
  if (job->LoadType == tltReload) {
    ClearTableForParams(*table.VynTable, job->Params());
    CloseTable(opening.ID, true);
  } else if (opening.Status() == tosOpened) {
    return LoadDone(job);
  }
  opening.SetStatus(tosOpening);
  table.BeforeTEAccess();
  table.VynTable->SetModified(true);
  job->TEAccessed = true;
  GetClient(table.SystemIndex).JobQueue().EnqueueJob(job);
}

/// The restored openings of a table are worth something only together with its cached rows.
void TQelExecutor::EnsureOfflineTableLoaded(TOpenedTable& opening) {
  TKelmaMessage& table = opening.Message;
  if (fOpenedTables.OfflineOpenings(table).empty()) return;
  if (!LoadCachedTable(table)) return fOpenedTables.DropOfflineOpenings(table, &opening);

  for (TOpenedTable* restored : fOpenedTables.OfflineOpenings(table)) {
    restored->SetStatus(tosOpened);
    if (restored->Handle >= 0 && table.Flags.HasAll({kmfUpdateable, kmfCompleteWait})) {
      GetClient(table.SystemIndex).fThread->AppendCompleteWait({restored->Handle, restored->ID});
    }
  }
}

bool TQelExecutor::LoadCachedTable(TKelmaMessage& table) const {
  return GetClient(table.SystemIndex).TableCache().LoadCachedTable(table.Iface(), &table, table.VynTable);
}

/// The caller hears of it as it would of a real load.
void TQelExecutor::LoadDone(const TLoadJobPtr& job) const {
  job->Success = true;
  PostMessage(GetClient(job->SystemIndex), WM_JOBDONE, 0, 0, TKelmaJobPtr(job));
}

void TQelExecutor::CheckReferedTables(TKelmaLoadTableJob& job) {
  if (!job.Success) return;
  for (const auto& [field, lookup] : job.KelmaMsg->Lookups) {
    if (!lookup.LookupMsg || !SourceOf(*lookup.LookupMsg).FailedToLoad()) continue;
    job.Failed(QEL_CANCELLED, Format("Failed to load '%s' table", job.KelmaMsg->Name),
               Format("Error occured while loading reference table '%s'", SourceOf(*lookup.LookupMsg).Name),
               "CheckReferedTables");
    job.Silent = true;
    job.JobType = kjtLoadTable;
    return;
  }
}

void TQelExecutor::CloseTable(TTableHandle handle, bool preservePosition) {
  TOpenedTable* opening = fOpenedTables.FindByID(handle);
  if (!opening || opening->Status() == tosClosed) return;
  const int tableHandle = std::exchange(opening->Handle, TOpenedTable::NoHandle);
  if (!preservePosition) opening->SetStatus(tosClosed);
  if (tableHandle >= 0) {
    GetClient(opening->Message.SystemIndex)
        .JobQueue()
        .EnqueueJob(std::make_shared<TKelmaCloseTableJob>(tableHandle, handle, preservePosition));
  } else if (!preservePosition) {
    fOpenedTables.RemoveThenFree(opening);
  }
}

TTableHandle TQelExecutor::ReloadTable(TTableHandle handle, const TVynParams* params, bool force) {
  const TOpenedTable* opening = fOpenedTables.FindByID(handle);
  if (!opening) return 0;
  TKelmaMessage& table = opening->Message;
  const bool makeRoom = force || fOpenedTables.Count() >= MaxOpenings;
  if (makeRoom && !table.ObserversRequireRefresh(handle) && opening->ViewCount() <= 1) CloseTable(handle, false);
  return LoadTable(table.Name, {.params = params});
}

void TQelExecutor::ClearTableForParams(TVynTable& table, const TVynParams* params) {
  TParamsFilter filter(&table);
  if (params) filter.Setup(*params);
  const TVynLoadScope frozen(table);
  for (TVynRecord* row : table.Records().Reversed()) {
    if (filter.Match(row)) row->Delete();
  }
}

}  // namespace salvent
