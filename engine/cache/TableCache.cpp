#include "engine/cache/TableCache.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include "engine/QELError.h"
#include "engine/cache/CacheFiles.h"
#include "engine/executor/OpenedTables.h"
#include "engine/jobs/ConnectJob.h"
#include "engine/model/KelmaIface.h"
#include "foundation/prompts/UserPrompts.h"
#include "platform/CommandLine.h"
#include "platform/Streams.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"

namespace salvent {
namespace {

constexpr char SnapshotFile[] = "Snapshot";
constexpr char HandlesFile[] = "Handles";
constexpr char TableListSource[] = "TQelTableCache.LoadTableList";

/// The one thing that is read of the library's snapshot.
int TableCountOf(const QByteArray& snapshot) {
  return snapshot.size() > 16 ? qFromBigEndian<qint32>(snapshot.constData() + 12) : -1;
}

void ShowError(const Exception& error) {
  UserPrompts().Show({.kind = mtError, .message = error.Message()});
}

}  // namespace

TQelTableCache::TQelTableCache(IProgressIndicator* indicator, int systemIndex, QString engineID)
    : fIndicator(indicator), fSystemIndex(systemIndex), fEngineID(std::move(engineID)) {}

bool TQelTableCache::CacheTables() {
  return Settings().Profile().CacheTables && !FindCmdLineSwitch("nosavecache");
}

void TQelTableCache::PrepareSession(TKelmaConnectJob& job, bool useCache) {
  const QString user = GetParam(job.ConnectParams, "UserID");
  const QString offlinePath = GetParam(job.ConnectParams, "OfflinePath");
  fOfflineMode = !offlinePath.isEmpty();
  fUseCachedData = fOfflineMode || useCache;
  fVynCacheFolder = fOfflineMode ? offlinePath : Settings().VynCacheFolder(user);
  fGlobalCacheFolder = fOfflineMode ? offlinePath : Settings().GlobalCacheFolder(user);
  if (fUseCachedData) LoadSnapshot(job);
  fSnapshotTableCount = fOfflineMode ? std::numeric_limits<int>::max() : TableCountOf(job.Snapshot);
}

void TQelTableCache::LoadSnapshot(TKelmaConnectJob& job) {
  try {
    const auto file = OpenFile(SessionFile(fVynCacheFolder, SnapshotFile));
    job.SessionID = CheckCacheHeader(*file, {.UserID = GetParam(job.ConnectParams, "UserID")}, false);
    // A session resumed from the snapshot would hold tables whose list can't be trusted: it starts afresh instead.
    if (const QString handles = SessionFile(fVynCacheFolder, HandlesFile); !fOfflineMode && QFileInfo::exists(handles))
      ReadTableList(handles);
    job.Snapshot = file->readAll();
  } catch (const Exception& error) {
    job.Reason = error.Message();
    DeleteSnapshot();
  }
}

void TQelTableCache::OpenSession(const TKelmaConnectJob& job) {
  fHeader = {job.SessionID, job.UserID};
  fFirmID = job.FirmID;
  fInterfaceData = job.KelmaData.value_or(QByteArray());
  fServerInfo = job.ServerInfo;
  fExcludedBoards.clear();
  fSnapshot.clear();
}

void TQelTableCache::LoadTableList(TTableList& openings, const TKelmaIface& market) {
  try {
    const TXmlNode root = ReadTableList(SessionFile(fVynCacheFolder, HandlesFile));
    CheckSameSession(root.GetIntAttr("Session"), fHeader.SessionID, TableListSource);
    CheckSameUser(root.GetAttr("UserId"), fHeader.UserID, TableListSource);
    for (const TXmlNode& element : root.Children("Table")) RestoreOpening(element, openings, market);
  } catch (const Exception&) {
    DeleteSnapshot();
    // Which of the openings took a handle from the list can no longer be told: the principal trusts none of them.
    if (fSystemIndex == 0) openings.Clear();
  }
}

/// The list of the tables whose handles the snapshot holds. It is kept with its digest, as the table files are: a list
/// that reads as XML may still have been changed on disk, and a handle taken for another table reads its rows wrong.
TXmlNode TQelTableCache::ReadTableList(const QString& path) const {
  const TXmlNode root = ParseXmlBytes(ReadCheckedTableFile(path, fOfflineMode));
  if (root.Name() != "Snapshot") throw EQELError("The list of the cached tables is damaged", TableListSource);
  return root;
}

void TQelTableCache::RestoreOpening(const TXmlNode& element, TTableList& openings, const TKelmaIface& market) const {
  TKelmaMessage* table = market.Tables.Find(element.GetAttr("Name"));
  const int handle = element.GetIntAttr("Handle");
  if (handle >= fSnapshotTableCount || !table || !table->IsTeTable() || table->Storable == sttNone) return;
  // One saved while it was being loaded again has no handle in the resumed session, which would never refresh it:
  // it is loaded as if it had not been opened.
  if (handle < 0 && !fOfflineMode) return;

  const QString stored = element.GetAttr("Params");
  const QString params = table->CheckInputParams(stored, false);
  TOpenedTable* opening = openings.Find(*table, params);
  if (!opening)
    opening = &openings.Add(*table, params, table->CheckInputParams(element.GetAttr("KavrParams", stored), true));
  opening->Handle = handle;
  opening->TimeStamp = LongAgo;
  opening->SetStatus(tosOffline);
}

void TQelTableCache::SaveTableList(const TTableList& openings, const QString& folder, bool offlineMode) const {
  const TXmlNode root = TXmlNode::Create("Snapshot");
  root.SetIntAttr("Session", fHeader.SessionID);
  root.SetAttr("UserId", fHeader.UserID);
  root.SetAttr("FirmId", fFirmID);
  for (const auto& opening : openings) {
    const TKelmaMessage& table = opening->Message;
    const bool kept = opening->Status() != tosClosed && opening->Handle >= TOpenedTable::NoHandle;
    if (!kept || table.SystemIndex != fSystemIndex || !table.IsTeTable()) continue;
    if (table.Storable == sttNone && !offlineMode) continue;
    const TXmlNode element = root.AppendElement("Table");
    element.SetAttr("Name", table.Name);
    element.SetAttr("Params", opening->Params);
    if (opening->KavrParams != opening->Params) element.SetAttr("KavrParams", opening->KavrParams);
    element.SetIntAttr("Handle", opening->Handle);
  }
  const QString path = SessionFile(folder, HandlesFile);
  SaveXmlFile(root, path);
  SaveTableDigest(path);
}

void TQelTableCache::DeleteSnapshot() const {
  if (!fOfflineMode) RemoveSnapshot(fVynCacheFolder);
}

void TQelTableCache::RemoveSnapshot(const QString& folder) const {
  QFile::remove(SessionFile(folder, SnapshotFile));
  RemoveTableFile(SessionFile(folder, HandlesFile));
}

void TQelTableCache::SaveSnapshot(bool force) const {
  if (fOfflineMode || fSnapshot.isEmpty() || !(force || CacheTables())) return;
  QDir().mkpath(fVynCacheFolder);
  WriteSnapshot(fVynCacheFolder);
}

void TQelTableCache::WriteSnapshot(const QString& folder) const {
  const auto file = CreateFile(SessionFile(folder, SnapshotFile));
  SaveCacheHeader(*file, fHeader);
  WriteBytes(*file, fSnapshot);
  CommitFile(*file);
}

bool TQelTableCache::SaveSessionStore(const TKelmaIface& market, const TTableList& openings,
                                      const TCacheFolders& folders, bool offlineMode) const {
  for (const auto& [folder, type] : {std::pair(folders.Local, sttLocal), std::pair(folders.Global, sttGlobal)}) {
    try {
      if (!folder.isEmpty()) SaveTables(market, folder, type, offlineMode);
    } catch (const Exception&) {
      // The session's own tables are still worth keeping.
    }
  }
  try {
    // A snapshot is never on disk beside tables that it doesn't belong to, even if the program is killed here.
    RemoveSnapshot(folders.Session);
    SaveTables(market, folders.Session, sttSession, offlineMode);
    if (offlineMode || !fSnapshot.isEmpty()) {
      SaveTableList(openings, folders.Session, offlineMode);
      WriteSnapshot(folders.Session);
    }
    return true;
  } catch (const Exception& error) {
    ClearSessionTables(market, folders.Session);
    if (offlineMode) ShowError(error);
    return false;
  }
}

bool TQelTableCache::SaveSessionMetadata(const QString& folder) const {
  try {
    WriteFile(SessionFile(folder, "Interface"), fInterfaceData);
    WriteFile(SessionFile(folder, "ServInfo"), fServerInfo);
    return true;
  } catch (const Exception& error) {
    ShowError(error);
    return false;
  }
}

QString TQelTableCache::SessionFile(const QString& folder, const QString& kind) const {
  return QDir(folder).filePath(GetCacheFileName(kind, fEngineID));
}

}  // namespace salvent
