#include "store/views/VynViewStorageSkip.h"

#include <algorithm>

namespace salvent {

/// A looked-up or computed value may change unannounced, so its rank is good only for the length of a sort.
bool TVynViewStorageSkip::KeepsRanks() const {
  return !Owner().OnCompare() && (Owner().Columns().IsEmpty() || Owner().Columns()[0].Column->IsPlain());
}

std::uint64_t TVynViewStorageSkip::RankOf(const TVynRecord* record) const {
  if (Owner().OnCompare()) return 0;
  if (Owner().Columns().IsEmpty()) return record->RowID();
  const TVynOrderColumn& first = Owner().Columns()[0];
  return RankValue(first, StoredValue(record, first.Column));
}

std::optional<std::uint64_t> TVynViewStorageSkip::RankOf(const TProbe& probe) const {
  if (!KeepsRanks() || probe.Options.HasAny({loPartial, loNoCase})) return std::nullopt;
  if (Owner().Columns().IsEmpty()) return probe.Key.Record()->RowID();
  return RankValue(Owner().Columns()[0], probe.Key[0]);
}

void TVynViewStorageSkip::DoInsert(int row, TVynRecord* record) {
  fRows.Insert(row, {KeepsRanks() ? RankOf(record) : 0, record});
}

void TVynViewStorageSkip::DoSort(const TVynRowComparer& comparer, bool resort) {
  if (resort || !KeepsRanks()) {
    for (int row = 0; row < Count(); ++row) fRows[row].Rank = RankOf(fRows[row].Record);
  }
  const auto byRank = [&](const TRow& a, const TRow& b) {
    return a.Rank == b.Rank ? comparer(a.Record, b.Record) : a.Rank < b.Rank ? -1 : 1;
  };
  fRows.Sort(byRank, SortThreadLimit());
}

/// Looking through a short run of equal ranks for the record itself is cheaper than reading records to bisect it.
int TVynViewStorageSkip::DoFind(const TVynRecord* record) const {
  constexpr int ShortRun = 32;
  if (KeepsRanks()) {
    const TVynRecord::TOldValues old(*record);
    const std::uint64_t rank = Owner().Columns().IsEmpty()
                                   ? record->RowID()
                                   : RankValue(Owner().Columns()[0], record->GetDataP(Owner().Columns()[0].Column));
    const int first = fRows.PartitionPoint([=](const TRow& row) { return row.Rank < rank; });
    for (int row = first; row < std::min(first + ShortRun, Count()); ++row) {
      if (fRows[row].Record == record) return row;
    }
  }
  return TVynViewStorage::DoFind(record);
}

/// A table's rows mostly come in the order of its key: the place of a new one is first looked for at the end, and that
/// of a changed one where the last search ended or just after it, since a refresh goes through the rows in order and
/// each row is looked for more than once. A place is taken only where the rows before it are before it and the row in
/// it isn't, which holds at the partition point alone.
int TVynViewStorageSkip::PartitionPoint(const TProbe& probe) const {
  const auto search = [&](const auto& before) {
    const int count = Count();
    if (count > 0 && before(fRows[count - 1])) return count;
    const auto isPoint = [&](int row) {
      return row > 0 && row < count && before(fRows[row - 1]) && !before(fRows[row]);
    };
    if (isPoint(fLastPoint)) return fLastPoint;
    if (isPoint(fLastPoint + 1)) return ++fLastPoint;
    return fLastPoint = fRows.PartitionPoint(before);
  };
  const std::optional<std::uint64_t> rank = RankOf(probe);
  if (!rank) return search([&](const TRow& row) { return probe.IsBefore(row.Record); });
  return search(
      [&, rank = *rank](const TRow& row) { return row.Rank == rank ? probe.IsBefore(row.Record) : row.Rank < rank; });
}

}  // namespace salvent
