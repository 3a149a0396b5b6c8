#pragma once

#include <cstdint>
#include <optional>

#include "foundation/containers/UnrolledSkipList.h"
#include "store/views/VynViewStorage.h"

namespace salvent {

/// The usual storage: a skip list that keeps beside each record the rank of its first order value. Searches and sorts
/// go by the ranks and read a record only to settle a tie, which spares them nearly all cache misses.
class TVynViewStorageSkip final : public TVynViewStorage {
public:
  int Count() const override { return fRows.Count(); }

private:
  struct TRow {
    std::uint64_t Rank;
    TVynRecord* Record;
  };
  /// Small, since each move of a record shifts half a bucket twice.
  static constexpr int BucketSize = 192;

  TVynRecord* GetItem(int row) const override { return fRows[row].Record; }
  void DoClear() override { fRows.Clear(); }
  void DoInsert(int row, TVynRecord* record) override;
  void DoDelete(int row) override { fRows.Delete(row); }
  void DoSort(const TVynRowComparer& comparer, bool resort) override;
  int DoFind(const TVynRecord* record) const override;
  int PartitionPoint(const TProbe& probe) const override;

  bool KeepsRanks() const;
  std::uint64_t RankOf(const TVynRecord* record) const;
  std::optional<std::uint64_t> RankOf(const TProbe& probe) const;

  TUnrolledSkipList<TRow, BucketSize> fRows;
  /// Where the last search that didn't end at the end ended.
  mutable int fLastPoint = 0;
};

}  // namespace salvent
