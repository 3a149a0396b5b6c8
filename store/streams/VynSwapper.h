#pragma once

#include <array>
#include <optional>
#include <unordered_map>

#include <QTemporaryFile>

#include "store/tables/VynTable.h"

namespace salvent {

/// Bounds the memory of a very large table by moving the buffers of its oldest records into a temporary file.
class TVynSwapper final : public IVynSwapper {
public:
  /// The table's swapper, installed at the first call so that other tables pay nothing.
  static TVynSwapper& Of(TVynTable& table);

  explicit TVynSwapper(TVynTable& table) : fTable(table) {}
  ~TVynSwapper() override { Clear(); }

  /// 0 is no swapping. A new limit takes effect at the next insert, and can't be below the records now in memory.
  int MaxRecordsInMemory() const { return fMaxRecordsInMemory; }
  void SetMaxRecordsInMemory(int count);
  /// How many records are swapped out in one go. It can be set only while the table is empty.
  int CachedRecordsBatch() const { return fCachedRecordsBatch; }
  void SetCachedRecordsBatch(int count);
  int CachedRecordsCount() const { return fCachedRecordsCount; }
  /// Empty until the first record is swapped out.
  QString CacheFileName() const { return fFile ? fFile->fileName() : QString(); }
  qint64 CacheFileSize() const { return fFile ? fFile->size() : 0; }

  std::byte* Load(const TVynRecord& record) override;
  void BeforeUpdate(TVynRecord& record) override;
  void CancelUpdate(TVynRecord& record) override;
  void CommitUpdate(TVynRecord& record) override;
  void CommitAppend() override;
  void CommitRemove(TVynRecord& record) override;
  void Clear() override;

private:
  struct TLoaded {
    const TVynRecord* Record = nullptr;
    std::byte* Buffer = nullptr;
  };
  /// The block of a record that is in memory for an edit.
  struct TEdited {
    int Size;
    bool Outdated = false;  ///< A listener has begun another edit before the last was written.
  };

  QFile& NeedStream();
  void Save(TVynRecord& record, int oldSize);
  void ReadBlockOf(const TVynRecord& record, std::byte* buffer);
  void Unload(TLoaded& loaded);
  bool IsCached(const TVynRecord* record) const;
  int RecordsInMemory() const { return fTable.Records().Count() - fCachedRecordsCount; }

  TVynTable& fTable;
  std::optional<QTemporaryFile> fFile;
  std::array<TLoaded, 2> fLoaded;  ///< The latest first; two, so that swapped records can be compared.
  std::unordered_map<const TVynRecord*, TEdited> fEdited;
  int fMaxRecordsInMemory = 0;
  int fCachedRecordsBatch = 1024;
  int fCachedRecordsCount = 0;
};

}  // namespace salvent
