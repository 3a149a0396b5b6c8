#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/containers/BlockList.h"
#include "foundation/containers/CardinalHash.h"
#include "store/views/VynViewStorage.h"

namespace salvent {

/// The usual storage: blocks of rows that keep, for each record, its row id, the rank of its first order value and its
/// place in a list of the records. Searches and sorts go by the ranks. In an order of one column a rank that belongs to
/// one value leaves ties to the row ids, so that records are read only to settle the ties of other ranks and orders,
/// which spares nearly all cache misses. A unique order of one column also keeps its records by those ranks in a hash,
/// so that a key is found without a search.
class TVynViewStorageBlocks final : public TVynViewStorage {
public:
  int Count() const override { return fRows.Count(); }
  std::optional<TVynRecord*> KnownRecord(TVynRawValue value) const override;
  void PrefetchKnown(TVynRawValue value) const override;
  void PrefetchPlaces(const TVynRecord* record) const override;
  std::pair<int, int> Relocate(TVynRecord* record) override;
  int Place(TVynRecord* record) override;

private:
  /// Sixteen bytes, four to a cache line, so that a search or a shift in a block reads and writes few lines. The row id
  /// tells a record of the storage from the others.
  struct TRow {
    std::uint64_t Rank = 0;
    std::uint32_t RowID = 0;
    std::uint32_t Slot = 0;  ///< The record's place in fRecords.
  };
  /// The records of the rows, each in a place that it keeps while it is in the storage. The places lie in pages, so
  /// that the list neither moves as it grows nor holds more than a page of spare room beyond the places freed.
  class TSlots {
  public:
    TVynRecord* operator[](std::uint32_t slot) const {
      return reinterpret_cast<TVynRecord*>(fPages[slot / PageSize][slot % PageSize]);
    }
    std::uint32_t Add(TVynRecord* record);
    void Remove(std::uint32_t slot);
    void Clear();

  private:
    static constexpr std::uint32_t PageSize = 4096;
    /// A free place holds the next free one.
    static constexpr std::uint32_t NoSlot = 0xFFFFFFFF;
    std::vector<std::unique_ptr<std::uintptr_t[]>> fPages;
    std::uint32_t fUsed = 0;  ///< The places ever handed out since the last Clear.
    std::uint32_t fFree = NoSlot;
  };
  /// Rows go by their ranks first.
  struct TRankOf {
    std::uint64_t operator()(const TRow& row) const { return row.Rank; }
  };
  /// Small, since each move of a record shifts half a block twice.
  static constexpr int BlockSize = 64;

  TVynRecord* GetItem(int row) const override { return RecordOf(fRows[row]); }
  TVynRecord* RecordOf(const TRow& row) const { return fRecords[row.Slot]; }
  void DoClear() override;
  void DoInsert(int row, TVynRecord* record) override;
  void DoDelete(int row) override;
  void DoMove(int from, int to, TVynRecord* record) override;
  void DoSort(const TVynRowComparer& comparer, bool resort) override;
  int DoFind(const TVynRecord* record) const override;
  int PartitionPoint(const TProbe& probe) const override;
  /// The partition point of `before`, looked for first at the end and about the last point found.
  int GuessedPartitionPoint(const auto& before) const;

  void SortByFirstValues(const TVynRowComparer& comparer);

  bool KeepsRanks() const;
  bool KeepsKeys() const;
  void AddKey(std::uint64_t rank, TVynRecord* record);
  void RemoveKey(std::uint64_t rank, const TVynRecord* record);
  /// Whether two rows of this rank are equal but for their row ids.
  bool TiesGoByRowID(std::uint64_t rank) const;
  /// The record's row, without its slot.
  TRow RowOf(const TVynRecord* record) const;
  std::uint64_t RankOf(const TVynRecord* record) const;
  std::optional<std::uint64_t> RankOf(const TProbe& probe) const;
  /// The probe's answer for a row of its rank, where that rank leaves ties to row ids.
  bool IsBeforeByRowID(const TProbe& probe, const TRow& row) const;
  /// The old and the new rank of a record whose order values have been posted, where both places go by rank and row id
  /// alone: an order of one column, whose old and new ranks differ and each belong to one value.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> RanksOfMove(const TVynRecord* record) const;
  /// The number of blocks before the record's old row and before its new place, whose loading starts.
  std::pair<int, int> BlocksOfMove(std::uint32_t rowID, std::uint64_t oldRank, std::uint64_t newRank) const;

  TBlockList<TRow, BlockSize, TRankOf> fRows;
  TSlots fRecords;
  /// The records by the ranks that belong to one value, where KeepsKeys. Null stands for a rank that more than one
  /// record has had since the last sort, as a table that skips its key check allows.
  TCardinalHash<TVynRecord, std::uint64_t> fKeys;
  /// Where the last search that didn't end at the end ended.
  mutable int fLastPoint = 0;
  /// The last answer of BlocksOfMove, which PrefetchPlaces gives Relocate, while the blocks' first rows stay.
  struct TBlocksOfMove {
    std::uint32_t RowID = TVynRecord::NoRowID;
    std::uint64_t OldRank = 0, NewRank = 0;
    std::uint64_t FirstsChanges = 0;
    int OldBlocks = 0, NewBlocks = 0;
  };
  mutable TBlocksOfMove fBlocksOfMove;
  /// The row that Place has made for the record that it is inserting, so that DoInsert needn't read its rank again.
  TRow fPlaced;
  const TVynRecord* fPlacedRecord = nullptr;
};

}  // namespace salvent
