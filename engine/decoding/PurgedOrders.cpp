#include "engine/decoding/PurgedOrders.h"

#include <QDir>

#include "platform/CommandLine.h"
#include "settings/Settings.h"
#include "store/export/VynTextExporter.h"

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

bool TPurgedOrders::Log(int count) {
  TVynTextExporter exporter(fOrdersToPurge.get());
  exporter.SetPrettyNames(true);
  exporter.Options.Set(eoColumnNames, !fLog.isOpen());
  if (!fLog.isOpen()) {
    const QString folder = Settings().UserPath(Settings().GetAppDataFolder(upfLocal), Settings().UserID());
    fLog.setFileName(folder + "PurgedOrders.csv");
    if (!QDir().mkpath(folder) || !fLog.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  }
  try {
    exporter.SaveToStream(fLog, 0, count - 1);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

int TPurgedOrders::Purge(int count) {
  count = std::min(count, fOrdersToPurge->Records().Count());
  if (count == 0 || (fLogged && !Log(count))) return 0;
  const TVynLoadScope frozen(*fOrdersToPurge->Table());
  for (int purged = 0; purged < count; ++purged) fOrdersToPurge->Records()[0]->Delete();
  return count;
}

}  // namespace salvent
