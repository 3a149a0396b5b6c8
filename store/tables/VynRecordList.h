#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/UnrolledSkipList.h"
#include "store/tables/VynRecord.h"

namespace salvent {

/// Owns the records of a table, in the order of their row ids. Records may be added and deleted while it is enumerated.
class TVynTableRecordList final : public TVynItem {
public:
  explicit TVynTableRecordList(TVynTable& table);

  int Count() const { return fItems.Count(); }
  bool IsEmpty() const { return Count() == 0; }
  /// Throws EListError outside the list.
  TVynRecord* operator[](int index) const;
  TVynRecord* First() const { return (*this)[0]; }
  TVynRecord* Last() const { return (*this)[Count() - 1]; }
  auto begin() const { return fItems.begin(); }
  auto end() const { return fItems.end(); }
  auto Reversed() const { return fItems.Reversed(); }
  auto GetEnumerator(TListEnumeratorDirection direction) const { return fItems.GetEnumerator(direction); }

  /// The record with these values of the primary key; null when there is none, or no primary key.
  TVynRecord* Find(TVynValueSpan key) const;
  TVynRecord* FindRowID(std::uint32_t rowID) const;
  /// -1 for a record that isn't in the list.
  int IndexOf(const TVynRecord* record) const;

  /// Appends a detached record of this table. One that is refused stays with the caller.
  /// Returns null only when a listener has deleted the record at once.
  TVynRecord* Add(std::unique_ptr<TVynRecord>&& record);
  /// Appends a record with the defaults and, in its first columns, the values that aren't Empty.
  TVynRecord* Add(TVynValueSpan values);
  void Delete(int index);
  /// Deletes every record, the last first. TVynTable::Clear is much faster.
  void Clear();

  /// 0 is no limit.
  int MaximumCapacity() const { return fMaximumCapacity; }
  void SetMaximumCapacity(int capacity);

private:
  int IndexOfRowID(std::uint32_t rowID) const;
  void CheckCapacity() const;

  TVynTable& fTable;
  TUnrolledSkipList<TVynRecord*> fItems;
  int fMaximumCapacity = 0;
};

}  // namespace salvent
