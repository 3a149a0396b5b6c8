#pragma once

#include <bitset>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>

#include "store/views/VynRowComparer.h"
#include "store/views/VynViewRecords.h"

namespace salvent {

/// The container of a view's records. This base searches them under the view's order and knows which are in;
/// a descendant keeps the sequence.
class TVynViewStorage : public TVynViewRecords {
public:
  void SetOwner(const TVynView& view) { fOwner = &view; }

  void Clear();
  void Append(TVynRecord* record) { Insert(Count(), record); }
  void Insert(int row, TVynRecord* record);
  /// Inserts a record that isn't in the storage where the view's order puts it, after its equals. Returns its row.
  virtual int Place(TVynRecord* record);
  void Delete(int row);
  /// Moves the record at `from`; `to` counts the rows without it.
  void Switch(int from, int to, TVynRecord* record);
  /// Moves a record of the storage whose order values have been posted to its new place. Returns its rows before and
  /// after.
  virtual std::pair<int, int> Relocate(TVynRecord* record);
  /// Brings the records into the view's order. `resort` says that it has changed since they were inserted.
  void Sort(bool resort);

  /// Built into each caller: the handling of a change asks it of every view.
  [[gnu::always_inline]] bool Contains(const TVynRecord* record) const {
    const std::uint32_t run = record->RowID() / RowIDsPerPage;
    return run < fPageOfRun.size() && fPageOfRun[run] != 0 &&
           fMembers[fPageOfRun[run] - 1].Bits[record->RowID() % RowIDsPerPage];
  }
  /// Starts loading what Contains reads for the record, and what Relocate would read first if its order values have
  /// been posted.
  void Prefetch(const TVynRecord* record) const {
    const std::uint32_t run = record->RowID() / RowIDsPerPage;
    if (run >= fPageOfRun.size() || fPageOfRun[run] == 0) return;
    // The bits lie in the page in the order of the row ids; a hint that misses them costs nothing.
    const auto* bits = reinterpret_cast<const char*>(&fMembers[fPageOfRun[run] - 1].Bits);
    __builtin_prefetch(bits + record->RowID() % RowIDsPerPage / CHAR_BIT);
    if (fFetchesPlaces) PrefetchPlaces(record);
  }
  /// The row of this very record, whatever has become of its values; -1 when it is absent.
  int Find(const TVynRecord* record) const;
  /// The row before which the key belongs: before its equals, or with loLastRow after them. The key's values are those
  /// of the view's first order columns.
  int InsertionPoint(const TVynSearchKey& key, TVynLocateOptions options) const;
  TVynSearchResult Search(const TVynSearchKey& key, TVynLocateOptions options) const;
  /// The record that a unique view of one column holds under the value, when the storage knows it without a search:
  /// that record, or null when there is none. Nothing when the value must be searched for.
  virtual std::optional<TVynRecord*> KnownRecord(TVynRawValue /*value*/) const { return std::nullopt; }
  /// Starts loading what KnownRecord reads first for the value.
  virtual void PrefetchKnown(TVynRawValue /*value*/) const {}
  /// Starts loading the old and the new place of a record of the storage whose order values have been posted, where
  /// that pays. Called only after SetFetchesPlaces(true).
  virtual void PrefetchPlaces(const TVynRecord* /*record*/) const {}

protected:
  /// One binary search.
  struct TProbe {
    /// Whether the row comes before the place looked for.
    bool IsBefore(const TVynRecord* row) const;
    /// The row's order against the key. The comparer is made for the first comparison, which a search that goes by
    /// ranks alone never makes.
    int Compare(const TVynRecord* row) const;

    const TVynSearchKey& Key;
    TVynLocateOptions Options;
    const TVynOrderColumnList& Order;
    const TVynComparer* Custom = nullptr;
    /// The key record, which stands under values that it may no longer have and so isn't compared. It is the row
    /// looked for; or, when Storage is set, it is passed over, and the row before it answers in its place.
    const TVynRecord* KeyRow = nullptr;
    const TVynViewStorage* Storage = nullptr;
    mutable std::optional<TVynRowComparer> Comparer;
  };

  const TVynView& Owner() const { return *fOwner; }
  /// Accounts for a record that DoMove, or a descendant in its own way, has taken from one row to another.
  void Moved(int from, int to);
  /// Whether Prefetch calls PrefetchPlaces: a descendant says so where that pays, and a small storage spares the call.
  void SetFetchesPlaces(bool fetches) { fFetchesPlaces = fetches; }
  /// 1 unless comparing records only reads them, so that several threads may do it; then 0, for no limit.
  int SortThreadLimit() const;

  virtual void DoClear() = 0;
  virtual void DoInsert(int row, TVynRecord* record) = 0;
  virtual void DoDelete(int row) = 0;
  /// Takes the record from one row to another, which counts the rows without it.
  virtual void DoMove(int from, int to, TVynRecord* record);
  virtual void DoSort(const TVynRowComparer& comparer, bool resort) = 0;
  /// The row of a record that is in the storage.
  virtual int DoFind(const TVynRecord* record) const;
  /// Bisects for a record by the values under which it was placed; -1 when it isn't where they lead.
  int BisectFor(const TVynRecord* record) const;
  /// Keeps the row where a search by values found a record, for Find to try first. Gives the row.
  int Remember(const TVynRecord* record, int row) const;
  /// The first row that isn't before the probe's place.
  virtual int PartitionPoint(const TProbe& probe) const;

private:
  static constexpr std::uint32_t RowIDsPerPage = 4096;
  struct TMemberPage {
    std::bitset<RowIDsPerPage> Bits;
    std::uint32_t Run = 0;  ///< Of row ids that the page covers.
    int Count = 0;
  };

  TProbe MakeProbe(const TVynSearchKey& key, TVynLocateOptions options) const;

  const TVynView* fOwner = nullptr;
  /// The row ids of the records: a page of bits for each run of row ids, where some are in. The pages lie side by side,
  /// so that testing the records of a large table, one at random after another, doesn't reach a new page of memory
  /// each time.
  std::vector<TMemberPage> fMembers;
  /// For each run of row ids, one more than the place of its page, or 0.
  std::vector<std::uint32_t> fPageOfRun;
  /// The last answer of Find, until the rows change.
  mutable const TVynRecord* fCacheRecord = nullptr;
  mutable int fCacheRecNo = -1;
  /// The rows of the records that only a search by their values found, which is slow where many records share the
  /// rank of their first order value. A refresh looks for the same records again and again, in views that seldom move
  /// them; rows that come or go before a record move it, so a hint is taken only while its row still holds the record.
  mutable QHash<const TVynRecord*, int> fHints;
  bool fFetchesPlaces = false;
};

/// Chooses the kind of storage for the views of a table.
class IVynStorageFactory {
public:
  virtual ~IVynStorageFactory() = default;
  virtual std::unique_ptr<TVynViewStorage> CreateStorage(const TVynTable& table) = 0;
};

/// The factory of a new table: it makes a TVynViewStorageBlocks.
class TVynStorageFactory : public IVynStorageFactory {
public:
  std::unique_ptr<TVynViewStorage> CreateStorage(const TVynTable& table) override;
};

/// The options of a search that concern the comparison.
TVynCompareOptions ToCompareOptions(TVynLocateOptions options);

}  // namespace salvent
