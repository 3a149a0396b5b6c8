#include "store/model/VynStore.h"

#include <algorithm>

namespace salvent {

TVynTableList::TVynTableList(TVynStore& store) : TVynNameList(&store) {}

TVynTable* TVynTableList::Add(const QString& name) {
  return Add(std::make_unique<TVynTable>(name));
}

TVynTable* TVynTableList::Add(std::unique_ptr<TVynTable> table) {
  const auto place = std::ranges::partition_point(
      fItems, [&](const TVynTable* other) { return AnsiCompareText(other->Name(), table->Name()) <= 0; });
  return InsertItem(static_cast<int>(place - fItems.begin()), std::move(table));
}

void TVynTableList::CheckName(const TVynTable& table) const {
  CheckAsciiName(table.Name());
  TVynNameList::CheckName(table);
}

TVynStore::TVynStore(const QString& name) : TVynName(name) {
  Stores().PrepareInsert(Stores().Count(), this);
  Stores().ConfirmInsert(Stores().Count(), this);
}

TVynStore::~TVynStore() {
  AnnounceDestruction();
  Reset();
}

void TVynStore::SetVisibility(TVynVisibility visibility) {
  if (std::exchange(fVisibility, visibility) == visibility) return;
  for (TVynTable* table : fTables) table->Notify(acStatusChanged);
}

void TVynStore::Clear() {
  for (TVynTable* table : fTables) table->Clear();
  fStrings.Clear();
}

void TVynStore::Reset() {
  fTables.Clear();
  fStrings.Clear();
}

TVynStoreList& Stores() {
  // Never destroyed, so that a store may live as long as any other static object.
  static auto* const stores = new TVynStoreList;
  return *stores;
}

}  // namespace salvent
