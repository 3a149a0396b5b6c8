#include "engine/decoding/RowLimits.h"

#include "engine/decoding/PurgedOrders.h"
#include "engine/model/KelmaIface.h"
#include "store/VynData.h"

namespace salvent {

namespace {

/// Returns how many rows went; only orders ever do.
int PurgeRecord(TKelmaMessage& table, int count) {
  TKelmaIface& iface = table.Iface();
  if (&table != iface.OrdersTable) return 0;
  if (!iface.PurgedOrders) iface.PurgedOrders = std::make_unique<TPurgedOrders>(*table.VynTable);
  return iface.PurgedOrders->Purge(count);
}

void ReportOverflow(TKelmaMessage& table, TKelmaMessageFlags flags) {
  if (table.Flags.HasAll(flags)) return;
  table.Flags.Include(flags);
  if (table.Iface().OnTableOverflow) table.Iface().OnTableOverflow(&table);
}

/// Shrinks the orders table by one increment for good, to make room for another table.
bool SacrificeOrders(TKelmaIface& iface) {
  TKelmaMessage* orders = iface.OrdersTable;
  if (!orders || !orders->VynTable) return false;
  const int target = orders->Limits.MaxRecords - orders->Limits.MaxRecordsIncrement;
  if (target <= 0) return false;

  const int excess = std::max(orders->VynTable->Records().Count() - target, 0);
  const bool complete = PurgeRecord(*orders, excess) == excess;
  if (complete) orders->Limits.MaxRecords = target;
  orders->VynTable->SetMaxRecords(orders->Limits.MaxRecords);
  ReportOverflow(*orders, kmfLowMemory);
  return complete;
}

/// A table that may not grow on still gets this last increment.
void Grow(TKelmaMessage& table, int count) {
  TRowLimits& limits = table.Limits;
  while (limits.MaxRecords <= count) limits.MaxRecords += limits.MaxRecordsIncrement;
  if (limits.MaxRecordsLimit == 0 || limits.MaxRecords <= limits.MaxRecordsLimit) return;
  if (table.TableType != kttOrders && SacrificeOrders(table.Iface())) return;
  table.VynTable->SetMaxRecords(limits.MaxRecords);
}

}  // namespace

std::unique_ptr<TVynRecord> CreateVynRecord(TKelmaMessage& table) {
  if (table.Flags.Has(kmfOverflow)) return nullptr;
  const int count = table.VynTable->Records().Count();
  if (count >= table.Limits.MaxRecords && table.VynTable->MaxRecords() == 0) Grow(table, count);
  if (count >= table.Limits.MaxRecords) {
    const bool purged = PurgeRecord(table, 1) == 1;
    ReportOverflow(table, purged ? kmfLowMemory : TKelmaMessageFlags{kmfLowMemory, kmfOverflow});
    if (!purged) return nullptr;
  }
  return table.VynTable->NewRow();
}

}  // namespace salvent
