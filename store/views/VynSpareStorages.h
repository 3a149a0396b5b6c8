#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/containers/CardinalHash.h"
#include "foundation/containers/CartesianTree.h"
#include "foundation/containers/SmartList.h"
#include "store/views/VynViewStorage.h"

// Other kinds of view storage, which a table's own storage factory may hand out in place of the blocks.
namespace salvent {

/// An array with an index of row ids: the quickest to read and to find a record in, but changes take linear time.
class TVynViewStorageList final : public TVynViewStorage {
public:
  int Count() const override { return static_cast<int>(fRecords.size()); }

private:
  TVynRecord* GetItem(int row) const override { return fRecords[row]; }
  void DoClear() override;
  void DoInsert(int row, TVynRecord* record) override;
  void DoDelete(int row) override;
  void DoSort(const TVynRowComparer& comparer, bool resort) override;
  int DoFind(const TVynRecord* record) const override { return fIndices.at(record->RowID()); }
  void Reindex(int firstRow);

  std::vector<TVynRecord*> fRecords;
  std::unordered_map<std::uint32_t, int> fIndices;
};

/// A tree whose nodes are known by row id, so that finding a record takes no comparison.
class TVynViewStorageTree final : public TVynViewStorage {
public:
  int Count() const override { return fTree.Count(); }

private:
  TVynRecord* GetItem(int row) const override { return fTree.ValueOf(row); }
  void DoClear() override;
  void DoInsert(int row, TVynRecord* record) override { fNodes.Put(record->RowID(), fTree.Insert(row, record)); }
  void DoDelete(int row) override { fNodes.Remove(fTree.Delete(row)->RowID()); }
  void DoSort(const TVynRowComparer& comparer, bool resort) override;
  int DoFind(const TVynRecord* record) const override { return fTree.IndexOf(fNodes.Get(record->RowID())); }

  TCartesianTree<TVynRecord*> fTree;
  TCardinalHash<TCartesianTree<TVynRecord*>::TNode> fNodes;
};

/// An unrolled list of the bare records: the least memory.
class TVynViewStorageLite final : public TVynViewStorage {
public:
  int Count() const override { return fRecords.Count(); }

private:
  TVynRecord* GetItem(int row) const override { return fRecords[row]; }
  void DoClear() override { fRecords.Clear(); }
  void DoInsert(int row, TVynRecord* record) override { fRecords.Insert(row, record); }
  void DoDelete(int row) override { fRecords.Delete(row); }
  void DoSort(const TVynRowComparer& comparer, bool) override { fRecords.Sort(comparer); }

  TSmartList<TVynRecord*> fRecords;
};

}  // namespace salvent
