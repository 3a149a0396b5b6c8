#include "bench/workload/Workload.h"

namespace bench {

OrdersTable::OrdersTable(const Workload& workload) {
  for (const auto& [name, type, length] : kColumns) table_.Columns().Add(name, type)->SetLength(length);
  table_.SetPrimaryKey("ORDERNO");
  byPrice_ = table_.Select("PRICE");
  buysByBalance_ = table_.Select("BALANCE", "BUYSELL = 'B'");

  const salvent::TVynLoadScope load(table_, salvent::vtsMassive);
  workload.ForEachRow([this](const auto& values) { table_.Insert(values); });
}

}  // namespace bench
