#include <QDir>

#include "engine/UlmarManager.h"
#include "engine/cache/TableCache.h"
#include "engine/import/VynUlmarImporter.h"
#include "foundation/prompts/ProgressIndicator.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/export/VynTextExporter.h"
#include "store/streams/VynSwapper.h"

namespace salvent {
namespace {

constexpr char TextSuffix[] = ".csv";

TStorableTableType StorableTypeOf(const TKelmaMessage* table, const TVynTable& vynTable) {
  if (table) return table->Storable;
  return StartsText(u"SYS_PKT_", vynTable.Name()) ? sttLocal : sttSession;
}

/// The unique securities are made anew from the securities.
bool IsDerived(const TKelmaIface& market, const TVynTable& vynTable) {
  return market.SecUniqTable && market.SecUniqTable->VynTable == &vynTable;
}

/// Whether it has outgrown the memory, and so isn't worth bringing back.
bool IsOverflowing(const TKelmaMessage* table, const TVynTable& vynTable) {
  const auto* swapper = dynamic_cast<const TVynSwapper*>(vynTable.Swapper());
  return (swapper && swapper->CachedRecordsCount() > 0) || (table && table->Flags.HasAny({kmfOverflow, kmfLowMemory}));
}

/// The criteria file that the profile names goes before the cached criteria.
bool LoadValidationFile() {
  IValidationManager* validator = TUlmarManager::Instance()->Validator();
  const TTEProfile& profile = Settings().Profile();
  return validator && !profile.TransValidationFile.isEmpty() &&
         validator->LoadProfileParams(profile.TransValidationFile, profile.TransValidationFileReadOnly());
}

void ImportTextTable(const QString& path, bool undigested, TKelmaMessage& table, IProgressIndicator* progress) {
  ReadCheckedTableFile(path, undigested);
  IValidationManager* validator = TUlmarManager::Instance()->Validator();
  if (validator && table.TableType == kttValidation) return validator->LoadCachedParams(path);
  TVynUlmarImporter(table.VynTable, &table.Iface(), progress).LoadFromFile(nullptr, path, "???", mktAnything, imSilent);
}

void ExportTextTable(const QString& path, TVynTable& table, IProgressIndicator* progress) {
  QStringList fields;
  for (const TVynColumn* column : table.Columns()) {
    if (!column->IsReference()) fields << column->Name();
  }
  TVynTextExporter exporter(table.GetDefaultView(), fields);
  exporter.Indicator = progress;
  exporter.SaveToFile(path);
  SaveTableDigest(path);
}

}  // namespace

bool TQelTableCache::LoadCachedTable(const TKelmaIface& market, TKelmaMessage* table, TVynTable* vynTable) {
  if (!vynTable || vynTable->Options().Has(vtoOnceLoaded) || IsDerived(market, *vynTable)) return false;
  vynTable->SetOptions(vynTable->Options() + vtoOnceLoaded);
  const TStorableTableType type = StorableTypeOf(table, *vynTable);
  if (type == sttNone || (type == sttSession && !fUseCachedData)) return false;
  if (table && table->TableType == kttValidation && LoadValidationFile()) return false;

  const auto path = TableFile(type == sttGlobal ? fGlobalCacheFolder : fVynCacheFolder, *vynTable);
  if (!path) return false;
  const bool asText = type == sttGlobal && QFile::exists(*path + TextSuffix);
  if (!asText && !QFile::exists(*path)) return false;
  try {
    const TProgressScope progress(fIndicator, Format(TranslateQELConst("LoadingCachedTable"), vynTable->Caption()), 0);
    if (asText) {
      ImportTextTable(*path + TextSuffix, fOfflineMode, *table, fIndicator);
      vynTable->SetModified(false);
    } else {
      ReadTable(*path, type, table, *vynTable);
    }
    if (table) Announce(market, *table);
    return true;
  } catch (const Exception&) {
    vynTable->Clear();
    if (fOfflineMode) return false;
    RemoveTableFile(*path);
    RemoveTableFile(*path + TextSuffix);
    return false;
  }
}

bool TQelTableCache::LoadTableFromCache(const TKelmaIface& market, TVynTable& vynTable) {
  for (const TVynColumn* column : vynTable.Columns()) {
    if (!column->IsLookupKey() || (column->MasterTable() && !column->MasterTable()->Records().IsEmpty())) continue;
    vynTable.SetOptions(vynTable.Options() + vtoOnceLoaded);
    return false;
  }
  return LoadCachedTable(market, nullptr, &vynTable);
}

/// A table about securities whose rows don't name their board loses them all when any board is excluded.
void TQelTableCache::ReadTable(const QString& path, TStorableTableType type, const TKelmaMessage* table,
                               TVynTable& vynTable) const {
  const bool sensitive = table ? table->Flags.Has(kmfSecSensitive) : vynTable.Columns().Find("SECCODE") != nullptr;
  const TVynColumn* board = table ? ColumnOf(table->Output.SecBoard) : vynTable.Columns().Find("SECBOARD");
  bool someRecordsSkipped = false;
  TVynFilterRecordEvent filter;
  if (sensitive && type == sttSession && !fExcludedBoards.isEmpty()) {
    filter = [&](TVynTable*, TVynRecord* row, bool& accept) {
      accept = board && IndexText(row->AsString(board), fExcludedBoards) < 0;
      if (!accept) someRecordsSkipped = true;
    };
  }
  LoadTableFile(path, fHeader, type != sttGlobal, fOfflineMode, vynTable, filter, fIndicator);
  vynTable.SetModified(someRecordsSkipped);
}

void TQelTableCache::Announce(const TKelmaIface& market, TKelmaMessage& table) const {
  table.UpdateValueSetFlag();
  if (table.Storable == sttGlobal && market.BoardTable) table.HideNotChosenBoards(*market.BoardTable->VynTable);
  if (OnTableLoaded) OnTableLoaded(table);
  if (!table.HasObservers()) return;
  for (TVynRecord* row : table.VynTable->Records()) table.NotifyObservers(row, urInsert, umCache, 0);
}

void TQelTableCache::SaveTables(const TKelmaIface& market, const QString& folder, TStorableTableType type,
                                bool offlineMode) const {
  QDir().mkpath(folder);
  for (TVynTable* vynTable : market.Store->Tables()) {
    const TKelmaMessage* table = market.Tables.Find(vynTable->Name());
    const auto path = TableFile(folder, *vynTable);
    if (!path || vynTable->Name().startsWith("ENUM_") || IsDerived(market, *vynTable)) continue;
    if ((table ? table->SystemIndex : 0) != fSystemIndex) continue;

    if (!offlineMode && type == sttSession && IsOverflowing(table, *vynTable)) {
      RemoveTableFile(*path);
    } else if (offlineMode || (vynTable->Modified() && StorableTypeOf(table, *vynTable) == type)) {
      SaveTable(*path, *vynTable, type == sttGlobal);
    }
  }
}

void TQelTableCache::SaveTable(const QString& path, TVynTable& table, bool asText) const {
  const TProgressScope progress(fIndicator, Format(TranslateQELConst("CachingTable"), table.Caption()),
                                table.Records().Count());
  if (!asText) return SaveTableFile(path, fHeader, table, fIndicator);
  ExportTextTable(path + TextSuffix, table, fIndicator);
  RemoveTableFile(path);
}

void TQelTableCache::ClearSessionTables(const TKelmaIface& market, const QString& folder) const {
  for (const TKelmaMessage* table : market.Tables) {
    if (!table->VynTable || table->SystemIndex != fSystemIndex || table->Storable != sttSession) continue;
    if (const auto path = TableFile(folder, *table->VynTable)) RemoveTableFile(*path);
  }
  RemoveSnapshot(folder);
}

std::optional<QString> TQelTableCache::TableFile(const QString& folder, const TVynTable& table) const {
  const std::optional<QString> name = GetCacheTableName(table.Name(), fEngineID);
  return name ? std::optional(QDir(folder).filePath(*name)) : std::nullopt;
}

}  // namespace salvent
