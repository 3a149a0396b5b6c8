#include "engine/decoding/PurgedOrders.h"

#include "platform/CommandLine.h"

namespace salvent {

TPurgedOrders::TPurgedOrders(TVynTable& orders)
    : cStatus(orders.Columns().GetName("STATUS")),
      cBalance(orders.Columns().GetName("BALANCE")),
      cQuantity(orders.Columns().GetName("QUANTITY")),
      cHidden(orders.Columns().Find("HIDDEN")),
      fLogged(FindCmdLineSwitch("logreused")) {
  const TVynColumn* time = orders.Columns().Find(orders.Columns().Find("WITHDRAWTIME") ? "WITHDRAWTIME" : "UPDATETIME");
  const auto accept = [this](TVynView*, TVynRecord* row, bool& accepted) { accepted = OrderCanBePurged(row); };
  fOrdersToPurge = orders.Select(time ? time->Name() : QString(), {}, accept, true);
}

bool TPurgedOrders::OrderCanBePurged(const TVynRecord* row) const {
  return QStringView(u"CDFRSW").contains(row->AsChar(cStatus)) &&
         row->AsInt64(cQuantity) + row->AsInt64(cHidden) == row->AsInt64(cBalance);
}

int TPurgedOrders::Purge(int count) {
  count = std::min(count, fOrdersToPurge->Records().Count());
  if (count == 0) return 0;
  const TVynLoadScope frozen(*fOrdersToPurge->Table());
  for (int purged = 0; purged < count; ++purged) fOrdersToPurge->Records()[0]->Delete();
  return count;
}

}  // namespace salvent
