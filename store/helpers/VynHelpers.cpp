#include "store/helpers/VynHelpers.h"

namespace salvent {

namespace {

template <class T>
T* FindFirst(const TVynNameList<T>& list, QString names) {
  for (const QString& name : names.replace(u';', u',').split(u',')) {
    if (T* item = list.Find(name)) return item;
  }
  return nullptr;
}

}  // namespace

void TBaseTableHelper::BeginUpdate(bool clear) {
  fTable->FreezeControls();
  if (clear) fTable->Clear();
}

TNamedTableHelper::TNamedTableHelper(TVynStore& store, const QString& names, TVynTableAttributeOption option,
                                     TVynTable* table)
    : TBaseTableHelper(store, table ? table : FindFirst(store.Tables(), names)), fTableNames(names) {
  if (option == taRequired) Need();
}

void TNamedTableHelper::Need() const {
  if (!Exists()) VynError("NameNotFound", fTableNames);
}

void TNamedTableHelper::Need(const QStringList& columns) const {
  Need();
  for (const QString& names : columns) Bind(names);
}

TVynColumn* TNamedTableHelper::Bind(const QString& names, TVynColumnAttributeOption option) const {
  if (!Exists()) return nullptr;
  TVynColumn* column = FindFirst(Table()->Columns(), names);
  if (!column && option == caRequired) VynError("NameNotFound", Table()->Name() + u'.' + names);
  return column;
}

}  // namespace salvent
