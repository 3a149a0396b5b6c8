#include "plugins/algo/AlgoStorage.h"

#include <memory>

#include "platform/Text.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

TAlgoStorage* Current = nullptr;

}  // namespace

TAlgoTableHelper::TAlgoTableHelper(TAlgoStorage& storage, const QString& table)
    : TNamedTableHelper(storage.Store(), table), fStorage(storage) {}

TVynRecord* TAlgoOrdersTable::FindOrder(std::int64_t orderNo) const {
  return FindByKey({Variant(orderNo)});
}

TAlgoStorage::TAlgoStorage(TVynStore& store, TUlmarManager* manager, bool isAdmin)
    : fStore(store), fManager(manager), fIsAdmin(isAdmin) {
  fAlgoOrders = std::make_unique<TAlgoOrdersTable>(*this);
  fAlgoOrderIters = std::make_unique<TAlgoOrderItersTable>(*this);
  Current = this;
}

TAlgoStorage::~TAlgoStorage() {
  if (Current == this) Current = nullptr;
  fAlgoOrderIters.reset();
  fAlgoOrders.reset();
}

TAlgoStorage* TAlgoStorage::Instance() {
  return Current;
}

QString GetLongEnum(const TVynColumn* column, const Variant& value) {
  const TVynTable* master = column && column->IsLookupKey() ? column->MasterTable() : nullptr;
  if (master && StartsText(u"ENUM_", master->Name())) {
    if (const TVynRecord* item = master->Records().Find({value})) return item->AsString("DESCRIPTION");
  }
  return VarToStr(value);
}

}  // namespace salvent
