#include "store/streams/VynSwapper.h"

#include "platform/Streams.h"
#include "store/streams/RecordImage.h"

namespace salvent {
namespace {

bool HasObjectHandler(const TVynColumn& column) {
  return column.CustomData() && !column.IsReference() && column.ActualSize() > 0;
}

}  // namespace

TVynSwapper& TVynSwapper::Of(TVynTable& table) {
  if (!table.Swapper()) table.SetSwapper(std::make_unique<TVynSwapper>(table));
  return dynamic_cast<TVynSwapper&>(*table.Swapper());
}

void TVynSwapper::SetMaxRecordsInMemory(int count) {
  if (count == fMaxRecordsInMemory) return;
  if (count < RecordsInMemory()) VynError("MaxRecordsInMemory can not be lowered");
  fMaxRecordsInMemory = count;
}

void TVynSwapper::SetCachedRecordsBatch(int count) {
  fTable.CheckRestructure();
  fCachedRecordsBatch = count;
}

QFile& TVynSwapper::NeedStream() {
  if (!fFile && !fFile.emplace().open()) {
    const QString reason = fFile->errorString();
    fFile.reset();
    throw EFCreateError(Format("Cannot create a temporary file. %s", reason));
  }
  return *fFile;
}

/// Writes over the record's old block, whose buffer had `oldSize` bytes (0 without one), when the new one fits there.
void TVynSwapper::Save(TVynRecord& record, int oldSize) {
  QFile& file = NeedStream();
  const std::byte* buffer = record.StoredBuffer();
  const std::vector<std::byte> image = MakeRecordImage(fTable, buffer);
  const auto size = static_cast<std::int32_t>(image.size());
  const bool fits =
      oldSize > 0 && size <= oldSize && !fTable.Columns().Occurences().HasAny({coMemoString, coCustomData});
  const qint64 offset = fits ? record.FileOffs() : file.size();

  file.seek(offset);
  if (fTable.Options().Has(vtoStripNulls)) WriteValue(file, size);
  WriteBuffer(file, image.data(), size);
  for (const TVynColumn* column : fTable.Columns()) {
    if (column->DataOffset() >= size) continue;
    if (IsMemoColumn(*column)) WriteMemo(file, *column, buffer);
    if (HasObjectHandler(*column)) {
      column->CustomData()->Save(file, column, &record, BufferToIntf(column->ReadSlot(buffer)).get());
    }
  }
  // The buffer is let go only once the file has taken it.
  if (!file.flush()) throw EWriteError(file.errorString());
  record.SwapOut(offset);
}

void TVynSwapper::ReadBlockOf(const TVynRecord& record, std::byte* buffer) {
  QFile& file = NeedStream();
  file.seek(record.FileOffs());
  const int size = fTable.Options().Has(vtoStripNulls) ? ReadValue<std::int32_t>(file) : fTable.Columns().RecordSize();
  ReadRecordImage(file, fTable, buffer, size);
  for (const TVynColumn* column : fTable.Columns()) {
    if (column->DataOffset() >= size) continue;
    if (IsMemoColumn(*column)) ReadMemo(file, *column, buffer);
    if (HasObjectHandler(*column)) {
      IntfToBuffer(buffer + column->DataOffset(), column->CustomData()->Load(file, column, &record));
    }
  }
}

void TVynSwapper::Unload(TLoaded& loaded) {
  loaded.Record = nullptr;
  fTable.Buffers().FreeBuffer(loaded.Buffer);
}

std::byte* TVynSwapper::Load(const TVynRecord& record) {
  auto& [latest, former] = fLoaded;
  if (latest.Record != &record) std::swap(latest, former);
  if (latest.Record != &record) {
    Unload(latest);
    latest.Buffer = fTable.Buffers().InitBuffer();
    ReadBlockOf(record, latest.Buffer);
    latest.Record = &record;
  }
  return latest.Buffer;
}

void TVynSwapper::BeforeUpdate(TVynRecord& record) {
  if (record.RowFlags().Has(rfSwapped)) {
    std::byte* buffer = Load(record);
    fLoaded[0] = {};
    record.SwapIn(buffer);
    fEdited[&record] = {fTable.Buffers().GetCompactRecordSize(buffer)};
  } else if (const auto edited = fEdited.find(&record); edited != fEdited.end()) {
    edited->second.Outdated = true;
  }
}

void TVynSwapper::CancelUpdate(TVynRecord& record) {
  const auto edited = fEdited.find(&record);
  if (edited == fEdited.end()) return;
  if (edited->second.Outdated) return CommitUpdate(record);
  record.SwapOut(record.FileOffs());
  fEdited.erase(edited);
}

void TVynSwapper::CommitUpdate(TVynRecord& record) {
  const auto edited = fEdited.find(&record);
  if (edited == fEdited.end()) return;
  Save(record, edited->second.Size);
  fEdited.erase(&record);
}

bool TVynSwapper::IsCached(const TVynRecord* record) const {
  return record->RowFlags().Has(rfSwapped) || fEdited.contains(record);
}

void TVynSwapper::CommitAppend() {
  if (fMaxRecordsInMemory < 1 || RecordsInMemory() <= fMaxRecordsInMemory) return;
  const int end = std::min(fCachedRecordsCount + fCachedRecordsBatch, fTable.Records().Count());
  for (int index = fCachedRecordsCount; index < end; ++index) {
    TVynRecord* record = fTable.Records()[index];
    if (IsCached(record)) continue;
    if (record->HasOldValues()) break;
    Save(*record, 0);
    ++fCachedRecordsCount;
  }
}

void TVynSwapper::CommitRemove(TVynRecord& record) {
  if (IsCached(&record)) --fCachedRecordsCount;
  fEdited.erase(&record);
  for (TLoaded& loaded : fLoaded) {
    if (loaded.Record == &record) Unload(loaded);
  }
}

void TVynSwapper::Clear() {
  for (TLoaded& loaded : fLoaded) Unload(loaded);
  fFile.reset();
}

}  // namespace salvent
