#pragma once

#include <memory>

#include "store/model/VynList.h"
#include "store/model/VynStrings.h"
#include "store/tables/VynTable.h"
#include "store/types/VynTypes.h"

namespace salvent {

/// Owns the tables of a store. Each is added at its place by name.
class TVynTableList final : public TVynNameList<TVynTable> {
public:
  explicit TVynTableList(TVynStore& store);

  TVynTable* Add(const QString& name);
  TVynTable* Add(std::unique_ptr<TVynTable> table);
  /// Throws NameNotFound when absent; `Find` gives null instead.
  TVynTable* GetTable(QAnyStringView name) const { return ItemByName(name); }

private:
  void CheckName(const TVynTable& table) const override;
};

/// A named set of tables that may look one another up and share their texts. It is in `Stores()` while it lives.
class TVynStore final : public TVynName {
public:
  /// Throws DuplicateName when another store has the name.
  explicit TVynStore(const QString& name);
  ~TVynStore() override;

  TVynTableList& Tables() { return fTables; }
  const TVynTableList& Tables() const { return fTables; }
  TVynStringManager& Strings() { return fStrings; }

  /// Which columns the tables show.
  TVynVisibility Visibility() const { return fVisibility; }
  void SetVisibility(TVynVisibility visibility);

  /// Removes the records of every table.
  void Clear();
  /// Frees every table.
  void Reset();

private:
  TVynStringManager fStrings;
  TVynTableList fTables{*this};
  TVynVisibility fVisibility = viRegular;
};

/// Every living store. Stores belong to whoever made them.
class TVynStoreList final : private TVynNameList<TVynStore> {
public:
  TVynStoreList() : TVynNameList(nullptr) {}

  using TVynNameList::begin, TVynNameList::end, TVynNameList::Count, TVynNameList::operator[];
  using TVynNameList::Find, TVynNameList::GenerateName;
  /// Throws NameNotFound when absent.
  TVynStore* GetStore(QAnyStringView name) const { return ItemByName(name); }

private:
  friend TVynStore;
};

TVynStoreList& Stores();

}  // namespace salvent
