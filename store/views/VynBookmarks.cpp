#include "store/views/VynBookmarks.h"

#include <algorithm>
#include <utility>

#include "store/tables/VynTable.h"

namespace salvent {

TVynGridBookmarks::~TVynGridBookmarks() {
  Clear();
}

TVynView* TVynGridBookmarks::View() const {
  return fLink.View();
}

TVynRecord* TVynGridBookmarks::RecordAt(int row) const {
  const TVynView* view = View();
  return view && view->Actual() && row >= 0 && row < view->Records().Count() ? view->Records()[row] : nullptr;
}

TVynRecord* TVynGridBookmarks::GetItem(int index) const {
  // Closing the gaps may count out marks, so the index is checked against what is left.
  CloseGaps();
  CheckListIndex(index, Count());
  return fList[index].Record;
}

void TVynGridBookmarks::CloseGaps() const {
  // Counted out before the end of a load, the marks that wait for it go, as the rows that they were on have left.
  for (const int index : std::exchange(fWaiting, {})) {
    if (fList[index].Record) fPositions.remove(fList[index].Record);
    fList[index] = {};
  }
  if (std::ssize(fList) == Count()) return;
  std::erase_if(fList, [](const TMark& mark) { return !mark.Record; });
  for (int index = 0; index < Count(); ++index) fPositions[fList[index].Record] = index;
}

void TVynGridBookmarks::Append(int row) {
  TVynRecord* record = RecordAt(row);
  if (record && !Contains(record)) Mark(record, Keyed() ? (*fRowKey)(row) : TVynRowKey());
}

void TVynGridBookmarks::Append(TVynRecord* record) {
  const int row = record && Keyed() && View() && View()->Actual() ? View()->IndexOf(record) : -1;
  Mark(record, row >= 0 ? (*fRowKey)(row) : TVynRowKey());
}

void TVynGridBookmarks::Mark(TVynRecord* record, TVynRowKey key) {
  if (!record || Contains(record)) return;
  if (record->Table() != fTable) {
    Clear();
    fTable = record->Table();
    fTable->AppendDeacon(this);
    fTable->AppendSexton(this);
  }
  if (std::ssize(fList) > 2 * Count()) CloseGaps();
  fPositions.insert(record, static_cast<int>(fList.size()));
  fList.push_back({record, std::move(key)});
}

void TVynGridBookmarks::Remove(const TVynRecord* record) {
  if (Contains(record)) fList[fPositions.take(record)] = {};
}

void TVynGridBookmarks::Leave(const TVynRecord* record) {
  if (const auto position = fPositions.constFind(record); position != fPositions.cend()) fWaiting.push_back(*position);
}

bool TVynGridBookmarks::Settle() {
  if (Count() == 0 && fWaiting.empty()) return false;
  const TVynView* view = View();
  if (!view || !view->Actual() || view->Table() != fTable) {
    Clear();
    return true;
  }
  const auto showsItsKey = [&](const TMark& mark, int row) {
    return row >= 0 && (!Keyed() || mark.Key.empty() || (*fRowKey)(row) == mark.Key);
  };
  std::vector<int> lost = std::exchange(fWaiting, {});
  if (Keyed()) {
    for (int index = 0; index < std::ssize(fList); ++index) {
      const TMark& mark = fList[index];
      if (mark.Record && !mark.Key.empty() && !showsItsKey(mark, view->IndexOf(mark.Record))) lost.push_back(index);
    }
  }
  if (lost.empty()) return false;

  std::ranges::sort(lost);
  const auto [end, last] = std::ranges::unique(lost);
  lost.erase(end, last);
  std::vector<int> seeking;
  bool moved = false;
  for (const int index : lost) {
    TMark& mark = fList[index];
    // A row that left the view during the load may have come back to it.
    if (mark.Record && showsItsKey(mark, view->IndexOf(mark.Record))) continue;
    moved = true;
    if (mark.Record) fPositions.remove(std::exchange(mark.Record, nullptr));
    if (!mark.Key.empty()) seeking.push_back(index);
  }
  FindKeys(*view, seeking);
  for (const int index : seeking) {
    TMark& mark = fList[index];
    // Without keys of its rows, a mark keeps to its new record as to any other.
    if (!mark.Record || !Keyed()) mark.Key.clear();
  }
  return moved;
}

void TVynGridBookmarks::FindKeys(const TVynView& view, const std::vector<int>& seeking) {
  const auto take = [&](int index, TVynRecord* record) {
    fList[index].Record = record;
    fPositions.insert(record, index);
  };
  if (!Keyed()) {
    for (const int index : seeking) {
      TVynRecord* record = fTable->Records().Find(fList[index].Key);
      if (record && !Contains(record) && view.IndexOf(record) >= 0) take(index, record);
    }
    return;
  }
  std::vector<int> unfound = seeking;
  for (int row = 0; row < view.Records().Count() && !unfound.empty(); ++row) {
    TVynRecord* record = view.Records()[row];
    if (Contains(record)) continue;
    const TVynRowKey key = (*fRowKey)(row);
    const auto found =
        std::ranges::find(unfound, key, [&](int index) -> const TVynRowKey& { return fList[index].Key; });
    if (found == unfound.end()) continue;
    take(*found, record);
    unfound.erase(found);
  }
}

void TVynGridBookmarks::Clear() {
  if (fTable) {
    fTable->RemoveDeacon(this);
    fTable->RemoveSexton(this);
  }
  fTable = nullptr;
  fList.clear();
  fPositions.clear();
  fWaiting.clear();
}

void TVynGridBookmarks::Update() {
  Settle();
  const TVynView* view = View();
  if (!view || !view->Actual() || view->Table() != fTable) return Clear();
  for (const TMark& mark : fList) {
    if (mark.Record && view->IndexOf(mark.Record) < 0) Remove(mark.Record);
  }
}

void TVynGridBookmarks::Reserve(int count) {
  fList.reserve(count);
  fPositions.reserve(count);
}

void TVynGridBookmarks::SubjectDestroyed(TVynItem* subject) {
  if (subject == fTable) return Clear();
  auto* record = static_cast<TVynRecord*>(subject);
  const auto position = fPositions.constFind(record);
  if (position == fPositions.cend()) return;
  TMark& mark = fList[*position];
  // A record that goes in a load of its table may be replaced by one of the same key, which the mark waits for.
  if (fTable->Status() == vtsUploads) {
    if (!Keyed()) mark.Key = record->PrimaryKey();
    if (!mark.Key.empty()) {
      fWaiting.push_back(*position);
      fPositions.erase(position);
      mark.Record = nullptr;
      return;
    }
  }
  Remove(record);
}

}  // namespace salvent
