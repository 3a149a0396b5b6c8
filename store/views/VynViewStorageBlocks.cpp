#include "store/views/VynViewStorageBlocks.h"

#include <algorithm>
#include <new>

#include "platform/Checked.h"

namespace salvent {

/// Whether a row comes before the place of a record of this rank and row id, where ties go by row id. Bitwise, so that
/// a search can test a row without branching.
static auto BeforeRow(std::uint64_t rank, std::uint32_t rowID) {
  return [=](const auto& row) { return (row.Rank < rank) | ((row.Rank == rank) & (row.RowID < rowID)); };
}

/// A looked-up or computed value may change unannounced, so its rank is good only for the length of a sort.
bool TVynViewStorageBlocks::KeepsRanks() const {
  return !Owner().OnCompare() && (Owner().Columns().IsEmpty() || Owner().Columns()[0].Column->IsPlain());
}

bool TVynViewStorageBlocks::TiesGoByRowID(std::uint64_t rank) const {
  const TVynOrderColumnList& columns = Owner().Columns();
  if (columns.IsEmpty()) return !Owner().OnCompare();
  return columns.Count() == 1 && KeepsRanks() && IsExactRank(columns[0], rank);
}

bool TVynViewStorageBlocks::KeepsKeys() const {
  return Owner().Unique() && Owner().Columns().Count() == 1 && KeepsRanks();
}

void TVynViewStorageBlocks::AddKey(std::uint64_t rank, TVynRecord* record) {
  if (!KeepsKeys() || !IsExactRank(Owner().Columns()[0], rank)) return;
  // One lookup: a rank already there is shared by two rows, and then names neither.
  const int known = fKeys.Count();
  TVynRecord*& slot = fKeys[rank];
  slot = fKeys.Count() > known ? record : nullptr;
}

void TVynViewStorageBlocks::RemoveKey(std::uint64_t rank, const TVynRecord* record) {
  if (!KeepsKeys()) return;
  if (TVynRecord* const* key = fKeys.Find(rank); key && *key == record) fKeys.Remove(rank);
}

std::uint32_t TVynViewStorageBlocks::TSlots::Add(TVynRecord* record) {
  const auto address = reinterpret_cast<std::uintptr_t>(record);
  if (fFree != NoSlot) {
    const std::uint32_t slot = fFree;
    std::uintptr_t& place = fPages[slot / PageSize][slot % PageSize];
    fFree = static_cast<std::uint32_t>(place);
    place = address;
    return slot;
  }
  if (fUsed == NoSlot) throw std::bad_alloc();
  if (fUsed % PageSize == 0) fPages.push_back(std::make_unique_for_overwrite<std::uintptr_t[]>(PageSize));
  fPages.back()[fUsed % PageSize] = address;
  return fUsed++;
}

void TVynViewStorageBlocks::TSlots::Remove(std::uint32_t slot) {
  fPages[slot / PageSize][slot % PageSize] = fFree;
  fFree = slot;
}

void TVynViewStorageBlocks::TSlots::Clear() {
  fPages.clear();
  fUsed = 0;
  fFree = NoSlot;
}

std::optional<TVynRecord*> TVynViewStorageBlocks::KnownRecord(TVynRawValue value) const {
  if (!KeepsKeys()) return std::nullopt;
  const TVynOrderColumn& column = Owner().Columns()[0];
  const std::uint64_t rank = RankValue(column, value);
  if (!IsExactRank(column, rank)) return std::nullopt;
  TVynRecord* const* found = fKeys.Find(rank);
  if (!found) return nullptr;
  if (*found) return *found;
  return std::nullopt;
}

void TVynViewStorageBlocks::PrefetchKnown(TVynRawValue value) const {
  if (!KeepsKeys()) return;
  const TVynOrderColumn& column = Owner().Columns()[0];
  if (const std::uint64_t rank = RankValue(column, value); IsExactRank(column, rank)) fKeys.Prefetch(rank);
}

void TVynViewStorageBlocks::DoClear() {
  fRows.Clear();
  fRecords.Clear();
  fKeys.Clear();
}

void TVynViewStorageBlocks::DoInsert(int row, TVynRecord* record) {
  TRow added = fPlacedRecord == record ? fPlaced : RowOf(record);
  fPlacedRecord = nullptr;
  added.Slot = fRecords.Add(record);
  try {
    fRows.Insert(row, added);
  } catch (...) {
    fRecords.Remove(added.Slot);
    throw;
  }
  AddKey(added.Rank, record);
}

void TVynViewStorageBlocks::DoDelete(int row) {
  const TRow deleted = fRows.Delete(row);
  RemoveKey(deleted.Rank, fRecords[deleted.Slot]);
  fRecords.Remove(deleted.Slot);
}

void TVynViewStorageBlocks::DoMove(int from, int to, TVynRecord* record) {
  const TRow& old = fRows[from];
  TRow moved = RowOf(record);
  moved.Slot = old.Slot;
  if (KeepsKeys() && old.Rank != moved.Rank) {
    RemoveKey(old.Rank, record);
    AddKey(moved.Rank, record);
  }
  fRows.Move(from, to, moved);
}

/// Where ties go by row id, a new record's place goes by its rank and row id alone, as in Relocate, without reading
/// other records or building a search key.
int TVynViewStorageBlocks::Place(TVynRecord* record) {
  if (!KeepsRanks()) return TVynViewStorage::Place(record);
  const TRow placed = RowOf(record);
  if (!TiesGoByRowID(placed.Rank)) return TVynViewStorage::Place(record);
  const int row = GuessedPartitionPoint(BeforeRow(placed.Rank, placed.RowID));
  fPlaced = placed;
  fPlacedRecord = record;
  Insert(row, record);
  return row;
}

// RanksOfMove and BlocksOfMove serve PrefetchPlaces too, but are built into Relocate, which their calls would slow.
[[gnu::always_inline]] inline std::optional<std::pair<std::uint64_t, std::uint64_t>> TVynViewStorageBlocks::RanksOfMove(
    const TVynRecord* record) const {
  if (!KeepsRanks() || Owner().Columns().Count() != 1) return std::nullopt;
  const TVynOrderColumn& column = Owner().Columns()[0];
  const std::uint64_t newRank = RankValue(column, StoredValue(record, column.Column));
  std::uint64_t oldRank = 0;
  if (const std::byte* oldValues = column.Column->IsPlain() ? record->OldBuffer(column.Column) : nullptr) {
    oldRank = RankValue(column, column.Column->ReadSlot(oldValues));
  } else {
    const TVynRecord::TOldValues old(*record);
    oldRank = RankValue(column, record->GetDataP(column.Column));
  }
  if (oldRank == newRank || !IsExactRank(column, oldRank) || !IsExactRank(column, newRank)) return std::nullopt;
  return std::pair{oldRank, newRank};
}

[[gnu::always_inline]] inline std::pair<int, int> TVynViewStorageBlocks::BlocksOfMove(std::uint32_t rowID,
                                                                                      std::uint64_t oldRank,
                                                                                      std::uint64_t newRank) const {
  const auto bisect = [&] {
    return fRows.BlocksBeforeKeys(oldRank, BeforeRow(oldRank, rowID), newRank, BeforeRow(newRank, rowID), true);
  };
  // Only PrefetchPlaces, where it pays, keeps an answer.
  if (!fRows.PaysToFetch()) return bisect();
  const TBlocksOfMove& last = fBlocksOfMove;
  if (last.RowID == rowID && last.OldRank == oldRank && last.NewRank == newRank &&
      last.FirstsChanges == fRows.FirstsChanges()) {
    return {last.OldBlocks, last.NewBlocks};
  }
  const auto [oldBlocks, newBlocks] = bisect();
  fBlocksOfMove = {rowID, oldRank, newRank, fRows.FirstsChanges(), oldBlocks, newBlocks};
  return {oldBlocks, newBlocks};
}

/// The views of a large table each wait for the blocks of a changed record; asked for all at once, before any view
/// moves it, the blocks are waited for together.
void TVynViewStorageBlocks::PrefetchPlaces(const TVynRecord* record) const {
  if (!fRows.PaysToFetch() || !record->HoldsOldBuffer() || !Contains(record)) return;
  if (const auto ranks = RanksOfMove(record)) BlocksOfMove(record->RowID(), ranks->first, ranks->second);
}

/// In an order of one column whose old and new ranks each belong to one value, both places go by rank and row id alone,
/// and the two blocks where they lie are fetched together.
std::pair<int, int> TVynViewStorageBlocks::Relocate(TVynRecord* record) {
  const auto ranks = RanksOfMove(record);
  if (!ranks) return TVynViewStorage::Relocate(record);
  const auto [oldRank, newRank] = *ranks;
  const std::uint32_t rowID = record->RowID();
  // The moves to come, rather than this one, find their blocks ahead where that pays.
  SetFetchesPlaces(fRows.PaysToFetch());
  const auto [oldBlocks, newBlocks] = BlocksOfMove(rowID, oldRank, newRank);
  // The record's own row stands under its old rank, before the new place exactly when that rank is smaller. The old
  // row is found last, so that the move finds its block at hand.
  const int place = fRows.PartitionPointInKey(newBlocks, newRank, BeforeRow(newRank, rowID));
  const int oldRow = fRows.PartitionPointInKey(oldBlocks, oldRank, BeforeRow(oldRank, rowID));
  if (oldRow >= Count()) return TVynViewStorage::Relocate(record);
  // Mostly in the block that the search has just read.
  const TRow* const peeked = fRows.Peek(oldRow);
  const TRow& found = peeked ? *peeked : fRows[oldRow];
  if (found.RowID != rowID) return TVynViewStorage::Relocate(record);
  const int newRow = place > oldRow ? place - 1 : place;
  fRows.Move(oldRow, newRow, {newRank, rowID, found.Slot});
  if (KeepsKeys()) {
    RemoveKey(oldRank, record);
    AddKey(newRank, record);
  }
  Moved(oldRow, newRow);
  return {oldRow, newRow};
}

TVynViewStorageBlocks::TRow TVynViewStorageBlocks::RowOf(const TVynRecord* record) const {
  return {KeepsRanks() ? RankOf(record) : 0, record->RowID()};
}

std::uint64_t TVynViewStorageBlocks::RankOf(const TVynRecord* record) const {
  if (Owner().OnCompare()) return 0;
  if (Owner().Columns().IsEmpty()) return record->RowID();
  const TVynOrderColumn& first = Owner().Columns()[0];
  return RankValue(first, StoredValue(record, first.Column));
}

std::optional<std::uint64_t> TVynViewStorageBlocks::RankOf(const TProbe& probe) const {
  if (!KeepsRanks() || probe.Options.HasAny({loPartial, loNoCase})) return std::nullopt;
  if (Owner().Columns().IsEmpty()) return probe.Key.Record()->RowID();
  return RankValue(Owner().Columns()[0], probe.Key[0]);
}

void TVynViewStorageBlocks::DoSort(const TVynRowComparer& comparer, bool resort) {
  const TVynOrderColumnList& order = Owner().Columns();
  if (!Owner().OnCompare() && !order.IsEmpty() && order[0].Column->Occurences().Has(coDontStore)) {
    SortByFirstValues(comparer);
    return;
  }
  const int threads = SortThreadLimit();
  const bool newRanks = resort || !KeepsRanks();
  if (newRanks) fRows.Rewrite([this](TRow& row) { row.Rank = RankOf(RecordOf(row)); }, threads);
  const auto byRank = [&](const TRow& a, const TRow& b) {
    if (a.Rank != b.Rank) return a.Rank < b.Rank ? -1 : 1;
    return TiesGoByRowID(a.Rank) ? CompareValue(a.RowID, b.RowID) : comparer(RecordOf(a), RecordOf(b));
  };
  fRows.Sort(byRank, threads);
  // A sort moves rows without changing their ranks, which alone the keys depend on.
  if (!newRanks) return;
  fKeys.Clear();
  if (KeepsKeys()) fKeys.Reserve(Count());
  for (const TRow& row : fRows) AddKey(row.Rank, RecordOf(row));
}

/// A first order value that is worked out at each read is worked out once for each row and kept for the length of the
/// sort: the ties of its ranks would work it out again at each of their comparisons. Values that the records hold are
/// cheaper to read again than to keep.
void TVynViewStorageBlocks::SortByFirstValues(const TVynRowComparer& comparer) {
  const TVynOrderColumn& first = Owner().Columns()[0];
  struct TValued {
    TRow Row;
    int Value;
  };
  std::vector<TVynValueBuffer> values;
  std::vector<TValued> rows;
  values.reserve(Count());
  rows.reserve(Count());
  for (const TRow& row : fRows) {
    const TVynValueBuffer& value =
        values.emplace_back(first.Column->DataType(), StoredValue(RecordOf(row), first.Column));
    rows.push_back({{RankValue(first, value.Raw()), row.RowID, row.Slot}, static_cast<int>(rows.size())});
  }
  const auto byValue = [&](const TValued& a, const TValued& b) {
    if (a.Row.Rank != b.Row.Rank) return a.Row.Rank < b.Row.Rank ? -1 : 1;
    return comparer(RecordOf(a.Row), values[a.Value].Raw(), RecordOf(b.Row), values[b.Value].Raw());
  };
  MergeSortList(std::span(rows), byValue, 1);
  // Written back one after another, the rows stand in their new order.
  auto next = rows.begin();
  fRows.Rewrite([&](TRow& row) { row = (next++)->Row; });
  fKeys.Clear();
}

/// Where ties go by row id the record's place is bisected. Elsewhere looking through a short run of equal ranks for the
/// record itself is cheaper than reading records to bisect it. A record that a bisection misses, as one ordered also by
/// a value that has changed unannounced, is still among the rows of its rank.
int TVynViewStorageBlocks::DoFind(const TVynRecord* record) const {
  constexpr int ShortRun = 32;
  if (!KeepsRanks()) return TVynViewStorage::DoFind(record);
  std::uint64_t rank = record->RowID();
  if (!Owner().Columns().IsEmpty()) {
    const TVynRecord::TOldValues old(*record);
    rank = RankValue(Owner().Columns()[0], record->GetDataP(Owner().Columns()[0].Column));
  }
  const bool byRowID = TiesGoByRowID(rank);
  const std::uint32_t rowID = record->RowID();
  const auto before = [=](const TRow& row) {
    return row.Rank < rank || (byRowID && row.Rank == rank && row.RowID < rowID);
  };
  const int first = fRows.PartitionPointInKey(fRows.BlocksBeforeKey(rank, before), rank, before);
  // Only this record of the storage has its row id.
  for (int row = first; row < std::min(first + (byRowID ? 1 : ShortRun), Count()); ++row) {
    if (fRows[row].RowID == rowID) return row;
  }
  if (!byRowID) {
    if (const int row = BisectFor(record); row >= 0) return Remember(record, row);
    for (int row = first; row < Count() && fRows[row].Rank == rank; ++row) {
      if (fRows[row].RowID == rowID) return Remember(record, row);
    }
  }
  return TVynViewStorage::DoFind(record);
}

bool TVynViewStorageBlocks::IsBeforeByRowID(const TProbe& probe, const TRow& row) const {
  if (probe.KeyRow && row.RowID == probe.KeyRow->RowID() && RecordOf(row) == probe.KeyRow) {
    if (!probe.Storage) return false;
    const int keyRow = Find(probe.KeyRow);
    if (keyRow == 0) return true;
    const TRow& previous = fRows[keyRow - 1];
    if (previous.Rank != row.Rank) return previous.Rank < row.Rank;
    return IsBeforeByRowID(probe, previous);
  }
  const bool useRowID = (probe.Options.Has(loUseRowID) || Owner().Columns().IsEmpty()) && probe.Key.Record();
  const int order = useRowID ? CompareValue(row.RowID, probe.Key.Record()->RowID()) : 0;
  return order < 0 || (order == 0 && probe.Options.Has(loLastRow));
}

/// A table's rows mostly come in the order of its key: the place of a new one is first looked for at the end, and that
/// of a changed one where the last search ended or just after it, since a refresh goes through the rows in order and
/// each row is looked for more than once. A place is taken only where the rows before it are before it and the row in
/// it isn't, which holds at the partition point alone. The guesses read only the block that was read last, so that
/// changes in no order pay nothing for them. Testing a row may search this storage again, so the last point is read
/// once, before the tests.
int TVynViewStorageBlocks::GuessedPartitionPoint(const auto& before) const {
  const int count = Count();
  if (count > 0 && before(fRows.Back())) return count;
  const auto isPoint = [&](int row) {
    const TRow* previous = row > 0 && row < count ? fRows.Peek(row - 1) : nullptr;
    const TRow* next = previous ? fRows.Peek(row) : nullptr;
    return next && before(*previous) && !before(*next);
  };
  const int last = fLastPoint;
  if (isPoint(last)) return fLastPoint = last;
  if (isPoint(last + 1)) return fLastPoint = last + 1;
  return fLastPoint = fRows.PartitionPoint(before);
}

int TVynViewStorageBlocks::PartitionPoint(const TProbe& probe) const {
  const std::optional<std::uint64_t> rank = RankOf(probe);
  if (!rank) return GuessedPartitionPoint([&](const TRow& row) { return probe.IsBefore(RecordOf(row)); });
  if (TiesGoByRowID(*rank)) {
    return GuessedPartitionPoint([&, rank = *rank](const TRow& row) {
      return row.Rank == rank ? IsBeforeByRowID(probe, row) : row.Rank < rank;
    });
  }
  return GuessedPartitionPoint([&, rank = *rank](const TRow& row) {
    return row.Rank == rank ? probe.IsBefore(RecordOf(row)) : row.Rank < rank;
  });
}

}  // namespace salvent
