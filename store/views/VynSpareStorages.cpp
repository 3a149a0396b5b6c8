#include "store/views/VynSpareStorages.h"

#include "foundation/sort/MergeSort.h"

namespace salvent {

void TVynViewStorageList::DoClear() {
  fRecords.clear();
  fIndices.clear();
}

void TVynViewStorageList::DoInsert(int row, TVynRecord* record) {
  fRecords.insert(fRecords.begin() + row, record);
  Reindex(row);
}

void TVynViewStorageList::DoDelete(int row) {
  fIndices.erase(fRecords[row]->RowID());
  fRecords.erase(fRecords.begin() + row);
  Reindex(row);
}

void TVynViewStorageList::DoSort(const TVynRowComparer& comparer, bool) {
  MergeSortList(std::span(fRecords), comparer, SortThreadLimit());
  Reindex(0);
}

void TVynViewStorageList::Reindex(int firstRow) {
  for (int row = firstRow; row < Count(); ++row) fIndices[fRecords[row]->RowID()] = row;
}

void TVynViewStorageTree::DoClear() {
  fTree.Clear();
  fNodes.Clear();
}

void TVynViewStorageTree::DoSort(const TVynRowComparer& comparer, bool) {
  std::vector<TVynRecord*> records(begin(), end());
  MergeSortList(std::span(records), comparer, SortThreadLimit());
  DoClear();
  for (TVynRecord* record : records) DoInsert(Count(), record);
}

}  // namespace salvent
