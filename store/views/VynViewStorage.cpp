#include "store/views/VynViewStorage.h"

#include <algorithm>

#include "store/tables/VynTable.h"
#include "store/views/VynViewStorageBlocks.h"

namespace salvent {

TVynRecord* TVynViewRecords::operator[](int row) const {
  CheckListIndex(row, Count());
  return GetItem(row);
}

void TVynViewStorage::Clear() {
  DoClear();
  fMembers.clear();
  fPageOfRun.clear();
  fCacheRecord = nullptr;
  fHints.clear();
  EndEnumerations();
}

void TVynViewStorage::Insert(int row, TVynRecord* record) {
  DoInsert(row, record);
  const std::uint32_t run = record->RowID() / RowIDsPerPage;
  if (run >= fPageOfRun.size()) fPageOfRun.resize(run + 1);
  if (fPageOfRun[run] == 0) {
    fMembers.push_back({.Run = run});
    fPageOfRun[run] = static_cast<std::uint32_t>(fMembers.size());
  }
  TMemberPage& page = fMembers[fPageOfRun[run] - 1];
  page.Bits.set(record->RowID() % RowIDsPerPage);
  ++page.Count;
  fCacheRecord = nullptr;
  Inserted(row);
}

int TVynViewStorage::Place(TVynRecord* record) {
  const int row = InsertionPoint(TVynSearchKey(Owner().Columns(), record), {loLastRow, loNoKeyRow, loUseRowID});
  Insert(row, record);
  return row;
}

void TVynViewStorage::Delete(int row) {
  const TVynRecord* record = (*this)[row];
  const std::uint32_t rowID = record->RowID();
  fHints.remove(record);
  DoDelete(row);
  const std::uint32_t run = rowID / RowIDsPerPage;
  const std::uint32_t place = fPageOfRun[run] - 1;
  fMembers[place].Bits.reset(rowID % RowIDsPerPage);
  if (--fMembers[place].Count == 0) {
    // The last page takes the place of the empty one.
    fPageOfRun[run] = 0;
    if (place + 1 != fMembers.size()) {
      fMembers[place] = fMembers.back();
      fPageOfRun[fMembers[place].Run] = place + 1;
    }
    fMembers.pop_back();
  }
  fCacheRecord = nullptr;
  Deleted(row);
}

void TVynViewStorage::Switch(int from, int to, TVynRecord* record) {
  DoMove(from, to, record);
  if (const auto hint = fHints.find(record); hint != fHints.end()) *hint = to;
  Moved(from, to);
}

void TVynViewStorage::Moved(int from, int to) {
  fCacheRecord = nullptr;
  if (from == to) return;
  Deleted(from);
  Inserted(to);
}

std::pair<int, int> TVynViewStorage::Relocate(TVynRecord* record) {
  const int oldRow = Find(record);
  const int place = InsertionPoint(TVynSearchKey(Owner().Columns(), record), {loLastRow, loNoKeyRow, loUseRowID});
  const int newRow = place > oldRow ? place - 1 : place;
  Switch(oldRow, newRow, record);
  return {oldRow, newRow};
}

void TVynViewStorage::Sort(bool resort) {
  EndEnumerations();
  DoSort(TVynRowComparer(Owner(), coUseRowID), resort);
  fCacheRecord = nullptr;
  fHints.clear();
}

void TVynViewStorage::DoMove(int from, int to, TVynRecord* record) {
  DoDelete(from);
  DoInsert(to, record);
}

int TVynViewStorage::SortThreadLimit() const {
  const bool allPlain = std::ranges::all_of(Owner().Columns(), &TVynColumn::IsPlain, &TVynOrderColumn::Column);
  if (!allPlain || Owner().OnCompare()) return 1;
  const bool hasObjects = Owner().Table()->Columns().Occurences().Has(coCustomData);
  const auto isSwapped = [](const TVynRecord* record) { return record->RowFlags().Has(rfSwapped); };
  return hasObjects || (Owner().Table()->Swapper() && std::any_of(begin(), end(), isSwapped)) ? 1 : 0;
}

int TVynViewStorage::Find(const TVynRecord* record) const {
  if (record == fCacheRecord) return fCacheRecNo;
  if (!Contains(record)) return -1;
  const auto hint = fHints.constFind(record);
  fCacheRecNo = hint != fHints.cend() && *hint < Count() && GetItem(*hint) == record ? *hint : DoFind(record);
  fCacheRecord = record;
  return fCacheRecNo;
}

int TVynViewStorage::BisectFor(const TVynRecord* record) const {
  const TVynRecord::TOldValues old(*record);
  const TVynSearchKey key(Owner().Columns(), record);
  TProbe probe = MakeProbe(key, loUseRowID);
  probe.KeyRow = record;
  const int row = PartitionPoint(probe);
  return row < Count() && GetItem(row) == record ? row : -1;
}

int TVynViewStorage::DoFind(const TVynRecord* record) const {
  if (const int row = BisectFor(record); row >= 0) return Remember(record, row);
  // Looked-up and computed values can change unannounced.
  for (int row = 0; row < Count(); ++row) {
    if (GetItem(row) == record) return Remember(record, row);
  }
  return -1;
}

int TVynViewStorage::Remember(const TVynRecord* record, int row) const {
  fHints.insert(record, row);
  return row;
}

TVynViewStorage::TProbe TVynViewStorage::MakeProbe(const TVynSearchKey& key, TVynLocateOptions options) const {
  TProbe probe{key, options, Owner().Columns(), key.Record() ? &Owner().OnCompare() : nullptr};
  if (options.Has(loNoKeyRow)) {
    probe.KeyRow = key.Record();
    probe.Storage = this;
  }
  return probe;
}

bool TVynViewStorage::TProbe::IsBefore(const TVynRecord* row) const {
  if (row == KeyRow) {
    if (!Storage) return false;
    const int keyRow = Storage->Find(row);
    if (keyRow == 0) return true;
    row = Storage->GetItem(keyRow - 1);
  }
  const int order = Compare(row);
  return order < 0 || (order == 0 && Options.Has(loLastRow));
}

int TVynViewStorage::TProbe::Compare(const TVynRecord* row) const {
  if (!Comparer) Comparer.emplace(Order, Key.Count(), ToCompareOptions(Options), Custom);
  return (*Comparer)(row, Key);
}

int TVynViewStorage::PartitionPoint(const TProbe& probe) const {
  int low = 0;
  for (int high = Count(); low < high;) {
    const int middle = low + (high - low) / 2;
    if (probe.IsBefore(GetItem(middle))) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

int TVynViewStorage::InsertionPoint(const TVynSearchKey& key, TVynLocateOptions options) const {
  return PartitionPoint(MakeProbe(key, options));
}

TVynSearchResult TVynViewStorage::Search(const TVynSearchKey& key, TVynLocateOptions options) const {
  const TProbe probe = MakeProbe(key, options);
  const int point = PartitionPoint(probe);
  const auto recordAt = [this](int row) { return row >= 0 && row < Count() ? GetItem(row) : nullptr; };

  const bool last = options.Has(loLastRow);
  int row = last ? point - 1 : point;
  if (probe.KeyRow && recordAt(row) == probe.KeyRow) row += last ? -1 : 1;
  if (const TVynRecord* record = recordAt(row); record && probe.Compare(record) == 0) return {row, true};
  return {options.Has(loNearest) ? point : -1, false};
}

std::unique_ptr<TVynViewStorage> TVynStorageFactory::CreateStorage(const TVynTable&) {
  return std::make_unique<TVynViewStorageBlocks>();
}

TVynCompareOptions ToCompareOptions(TVynLocateOptions options) {
  TVynCompareOptions result;
  result.Set(coNoCase, options.Has(loNoCase));
  result.Set(coPartial, options.Has(loPartial));
  result.Set(coUseRowID, options.Has(loUseRowID));
  return result;
}

}  // namespace salvent
