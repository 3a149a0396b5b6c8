#include "store/views/VynBookmarks.h"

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
  CheckListIndex(index, Count());
  CloseGaps();
  return fList[index];
}

void TVynGridBookmarks::CloseGaps() const {
  if (std::ssize(fList) == Count()) return;
  std::erase(fList, nullptr);
  for (int index = 0; index < Count(); ++index) fPositions[fList[index]] = index;
}

void TVynGridBookmarks::Append(TVynRecord* record) {
  if (!record || Contains(record)) return;
  if (record->Table() != fTable) {
    Clear();
    fTable = record->Table();
    fTable->AppendDeacon(this);
    fTable->AppendSexton(this);
  }
  if (std::ssize(fList) > 2 * Count()) CloseGaps();
  fPositions.insert(record, static_cast<int>(fList.size()));
  fList.push_back(record);
}

void TVynGridBookmarks::Remove(const TVynRecord* record) {
  if (Contains(record)) fList[fPositions.take(record)] = nullptr;
}

void TVynGridBookmarks::Clear() {
  if (fTable) {
    fTable->RemoveDeacon(this);
    fTable->RemoveSexton(this);
  }
  fTable = nullptr;
  fList.clear();
  fPositions.clear();
}

void TVynGridBookmarks::Update() {
  const TVynView* view = View();
  if (!view || !view->Actual() || view->Table() != fTable) return Clear();
  for (const TVynRecord* record : fList) {
    if (record && view->IndexOf(record) < 0) Remove(record);
  }
}

void TVynGridBookmarks::Reserve(int count) {
  fList.reserve(count);
  fPositions.reserve(count);
}

void TVynGridBookmarks::SubjectDestroyed(TVynItem* subject) {
  subject == fTable ? Clear() : Remove(static_cast<TVynRecord*>(subject));
}

}  // namespace salvent
