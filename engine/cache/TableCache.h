#pragma once

#include <functional>

#include <QByteArray>
#include <QStringList>

#include "engine/cache/CacheFiles.h"
#include "engine/model/KelmaMessage.h"

namespace salvent {

class TKelmaConnectJob;
class TTableList;

/// Where tables are written, by their storable type. Those of an empty folder aren't.
struct TCacheFolders {
  QString Session;
  QString Local = {};
  QString Global = {};
};

/// What one session keeps on disk for its next connection: the library's snapshot, the handles of the opened tables
/// and their rows. The same files in a folder of the user's choice, with the interface, make an offline session.
/// A file that can't be used costs a download and is deleted; but nothing of an offline session ever is.
class TQelTableCache {
public:
  /// The indicator may be null.
  TQelTableCache(IProgressIndicator* indicator, int systemIndex, QString engineID);

  /// Whether the user wants the tables kept at the end of a session.
  static bool CacheTables();
  bool OfflineMode() const { return fOfflineMode; }
  bool UseCachedData() const { return fUseCachedData; }

  /// Chooses the folders by the job's parameters, and gives it the snapshot that lies there.
  void PrepareSession(TKelmaConnectJob& job, bool useCache);
  void OpenSession(const TKelmaConnectJob& job);
  /// Adds the openings of the restored snapshot, as tosOffline.
  void LoadTableList(TTableList& openings, const TKelmaIface& market);
  void DeleteSnapshot() const;

  /// From now on the cached rows of these boards are left out.
  void ExcludeBoards(const QStringList& boards) { fExcludedBoards = boards; }
  /// Fills a store table from its file, at the first call only. `table` is null for one that no interface describes.
  bool LoadCachedTable(const TKelmaIface& market, TKelmaMessage* table, TVynTable* vynTable);
  /// The same for such a table, provided that those it looks up have rows.
  bool LoadTableFromCache(const TKelmaIface& market, TVynTable& vynTable);

  /// Keeps the snapshot that the connection has ended with; an empty one is none.
  void SetSnapshot(const QByteArray& snapshot) { fSnapshot = snapshot; }
  /// Writes only that, for a secondary session that may come back.
  void SaveSnapshot(bool force) const;
  /// Writes the tables that have changed, or for an offline session all, with the snapshot and the handles.
  bool SaveSessionStore(const TKelmaIface& market, const TTableList& openings, const TCacheFolders& folders,
                        bool offlineMode) const;
  /// Writes the description of the interface and of the server. Failure is shown to the user.
  bool SaveSessionMetadata(const QString& folder) const;

  std::function<void(TKelmaMessage& table)> OnTableLoaded;

private:
  QString SessionFile(const QString& folder, const QString& kind) const;
  std::optional<QString> TableFile(const QString& folder, const TVynTable& table) const;
  void LoadSnapshot(TKelmaConnectJob& job);
  void WriteSnapshot(const QString& folder) const;
  void RemoveSnapshot(const QString& folder) const;
  TXmlNode ReadTableList(const QString& path) const;
  void RestoreOpening(const TXmlNode& element, TTableList& openings, const TKelmaIface& market) const;
  void SaveTableList(const TTableList& openings, const QString& folder, bool offlineMode) const;

  void ReadTable(const QString& path, TStorableTableType type, const TKelmaMessage* table, TVynTable& vynTable) const;
  void Announce(const TKelmaIface& market, TKelmaMessage& table) const;
  void SaveTables(const TKelmaIface& market, const QString& folder, TStorableTableType type, bool offlineMode) const;
  void SaveTable(const QString& path, TVynTable& table, bool asText) const;
  void ClearSessionTables(const TKelmaIface& market, const QString& folder) const;

  IProgressIndicator* const fIndicator;
  const int fSystemIndex;
  const QString fEngineID;

  bool fOfflineMode = false;
  bool fUseCachedData = false;
  QString fVynCacheFolder;
  QString fGlobalCacheFolder;
  int fSnapshotTableCount = -1;  ///< Handles from this on aren't in the snapshot that was read.
  QStringList fExcludedBoards;

  TCacheHeader fHeader;
  QString fFirmID;
  QByteArray fInterfaceData;
  QByteArray fServerInfo;
  QByteArray fSnapshot;
};

}  // namespace salvent
