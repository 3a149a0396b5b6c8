// Reads the input as the alerts of a user's profile and saves them again: whatever could be read or not, a second
// reading of what was saved must save the same again, so that no alert is lost or changed by a logon.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "platform/Xml.h"
#include "store/tables/VynTable.h"
#include "tests/tools/support/AlertTables.h"
#include "tools/alerts/AlertMonitor.h"

namespace salvent {
namespace {

QString LoadAndSave(TAlertMonitor& monitor, const TXmlNode& stored) {
  monitor.Alerts()->Clear();
  monitor.LoadAlerts(stored);
  const TXmlNode saved = TXmlNode::Create("Alerts");
  monitor.SaveAlerts(saved);
  return XmlToText(saved);
}

void ReadAndSave(const QByteArray& bytes) {
  // The instruments have no prices, so that no alert fires between a reading and a saving.
  static test::AlertTables& tables = *new test::AlertTables({{"DVNQ", "USDRUB_TOM"}, {"DVNQ", "EURRUB_TOM"}});
  static TAlertMonitor& monitor = []() -> TAlertMonitor& {
    auto* monitor = new TAlertMonitor;
    monitor->Clock = [] { return EncodeDate(2026, 12, 28) + EncodeTime(11, 0, 0); };
    monitor->Bind(tables.Securities.get(), tables.Alerts.get(), tables.Log.get());
    return *monitor;
  }();
  TXmlNode stored;
  try {
    stored = ParseXmlBytes(bytes);
  } catch (const EXmlError&) {
    return;
  }
  const QString saved = LoadAndSave(monitor, stored);
  if (LoadAndSave(monitor, ParseXml(saved)) != saved) std::abort();
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  salvent::ReadAndSave(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
