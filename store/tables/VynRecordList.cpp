#include "store/tables/VynRecordList.h"

#include <QScopedValueRollback>

#include "store/tables/VynTable.h"

namespace salvent {

TVynTableRecordList::TVynTableRecordList(TVynTable& table) : TVynItem(&table), fTable(table) {}

TVynRecord* TVynTableRecordList::operator[](int index) const {
  CheckListIndex(index, Count());
  return fItems[index];
}

TVynRecord* TVynTableRecordList::Find(TVynValueSpan key) const {
  const TVynView* primary = Count() > 0 ? fTable.PrimaryView() : nullptr;
  return primary ? primary->RecordOf(key) : nullptr;
}

int TVynTableRecordList::IndexOfRowID(std::uint32_t rowID) const {
  // Until a record is deleted, its row id is its position.
  if (std::cmp_less(rowID, Count()) && fItems[static_cast<int>(rowID)]->RowID() == rowID)
    return static_cast<int>(rowID);
  const int index = fItems.PartitionPoint([=](const TVynRecord* record) { return record->RowID() < rowID; });
  return index < Count() && fItems[index]->RowID() == rowID ? index : -1;
}

TVynRecord* TVynTableRecordList::FindRowID(std::uint32_t rowID) const {
  const int index = IndexOfRowID(rowID);
  return index < 0 ? nullptr : fItems[index];
}

int TVynTableRecordList::IndexOf(const TVynRecord* record) const {
  return record && record->Owner() == this ? IndexOfRowID(record->RowID()) : -1;
}

TVynRecord* TVynTableRecordList::Add(std::unique_ptr<TVynRecord>&& record) {
  if (record->Table() != &fTable || record->RowState() != rsDetached) VynError("CannotInsertRecord");
  record->CheckConstraints();
  if (!fTable.fObservers.IsEmpty()) Notify(acPrepareInsert, record.get(), Count());
  if (!record->Table()) VynError("CannotInsertRecord");
  CheckCapacity();
  if (fTable.Status() != vtsMassive) {
    const QScopedValueRollback rowID(record->fRowID, fTable.fLastRowID);
    record->CalculateColumns(false);
  }

  const int index = fItems.Add(record.get());
  TVynRecord* const added = record.release();
  added->ConfirmInsert();
  const TVynRecord::TWatch alive(added);
  Notify(acConfirmInsert, added, index);
  if (!alive) return nullptr;
  if (fTable.Swapper()) fTable.Swapper()->CommitAppend();
  return added;
}

TVynRecord* TVynTableRecordList::Add(TVynValueSpan values) {
  return Add(fTable.NewRow(values, true));
}

void TVynTableRecordList::Delete(int index) {
  TVynRecord* const record = (*this)[index];
  record->Cancel();
  if (record->RowState() != rsRegular) VynError("CannotDeleteRecord");
  if (!fTable.fObservers.IsEmpty()) {
    const TVynRecord::TWatch alive(record);
    Notify(acPrepareDelete, record, index);
    if (!alive) return;
    record->Cancel();
    index = IndexOf(record);
  }

  const std::unique_ptr<TVynRecord> removed(fItems.Delete(index));
  record->ConfirmDelete();
  Notify(acConfirmDelete, record, index);
}

void TVynTableRecordList::Clear() {
  while (!IsEmpty()) Delete(Count() - 1);
}

void TVynTableRecordList::SetMaximumCapacity(int capacity) {
  if (capacity > 0 && capacity < Count()) VynError("Current capacity exceeds Maximum");
  fMaximumCapacity = capacity;
}

void TVynTableRecordList::CheckCapacity() const {
  if (fMaximumCapacity > 0 && Count() >= fMaximumCapacity) VynError("MaximumCapacity");
}

}  // namespace salvent
