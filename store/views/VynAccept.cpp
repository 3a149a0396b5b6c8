#include "store/views/VynAccept.h"

namespace salvent {

TVynAccept::~TVynAccept() {
  Guarded([this] { SetTable(nullptr); });
}

void TVynAccept::Bind(TVynTable* table, bool enabled) {
  if (table == fTable && enabled == fEnabled) return;
  TVynTable* former = std::exchange(fTable, table);
  fEnabled = enabled;
  if (former) former->RemoveFilter(this);
  if (table && enabled) table->AppendFilter(this);
}

bool TVynAccept::Accept(TVynView* view, TVynRecord* row) {
  bool accepted = fEnabled && fTable;
  if (accepted && OnAccept) OnAccept(view, row, accepted);
  return accepted;
}

}  // namespace salvent
