#include <cstdio>

#include <QCoreApplication>

#include "bench/support/Timing.h"
#include "platform/Fixed.h"
#include "platform/FormatSettings.h"
#include "simulator/exchange/Exchange.h"
#include "store/model/VynPointer.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tools/alerts/AlertMonitor.h"

namespace bench {
namespace {

using namespace salvent;

constexpr int AlertCount = 1000;
constexpr int Checks = 101;
const QStringList PriceColumns{"LAST", "BID", "OFFER", "HIGH", "LOW", "WAPRICE"};

TVynOwned<TVynTable> NewTable(const QString& name,
                              std::initializer_list<std::pair<const char*, TVynDataType>> columns) {
  TVynOwned<TVynTable> table(new TVynTable(name));
  for (const auto& [column, type] : columns) {
    TVynColumn* added = table->Columns().Add(column, type);
    if (type == TVynDataType::dtAnsiString) added->SetLength(64);
  }
  return table;
}

/// The practice exchange's instruments with their prices, as the terminal holds them.
TVynOwned<TVynTable> PracticeSecurities() {
  auto table =
      NewTable("SECURITIES", {{"SECBOARD", TVynDataType::dtAnsiString}, {"SECCODE", TVynDataType::dtAnsiString}});
  for (const QString& column : PriceColumns) table->Columns().Add(column, TVynDataType::dtFixed);
  table->SetPrimaryKey("SECBOARD,SECCODE");
  simulator::Exchange exchange;
  for (const simulator::TextRecord& row : exchange.Select("SECURITIES")) {
    std::unique_ptr<TVynRecord> record = table->NewRow();
    record->SetDataN("SECBOARD", QString::fromStdString(row.at("SECBOARD")));
    record->SetDataN("SECCODE", QString::fromStdString(row.at("SECCODE")));
    for (const QString& column : PriceColumns) {
      const auto value = row.find(column.toStdString());
      TFixed price;
      if (value != row.end() &&
          TryStrToFixed(QString::fromStdString(value->second), price, TFormatSettings::Invariant()))
        record->SetDataN(column, price);
    }
    table->Records().Add(std::move(record));
  }
  return table;
}

/// One check of a thousand alerts of every relation over the practice instruments. Half the alerts end their window at
/// noon, so that checks in the morning and the afternoon take turns to fire and stop them.
void CheckAlerts() {
  const TVynOwned<TVynTable> securities = PracticeSecurities();
  const auto alerts = NewTable("SYS_ALERTS", {{"NAME", TVynDataType::dtAnsiString},
                                              {"SECBOARD", TVynDataType::dtAnsiString},
                                              {"SECCODE", TVynDataType::dtAnsiString},
                                              {"ENABLED", TVynDataType::dtAnsiString},
                                              {"STARTTIME", TVynDataType::dtTime},
                                              {"STOPTIME", TVynDataType::dtTime},
                                              {"FIREMODE", TVynDataType::dtAnsiString},
                                              {"URGENCY", TVynDataType::dtAnsiString},
                                              {"ISACTIVE", TVynDataType::dtAnsiString},
                                              {"FIREDATE", TVynDataType::dtDate},
                                              {"FIRETIME", TVynDataType::dtTime},
                                              {"FIELD", TVynDataType::dtAnsiString},
                                              {"RELATION", TVynDataType::dtAnsiString},
                                              {"VALUE", TVynDataType::dtFixed},
                                              {"LIMIT", TVynDataType::dtFixed}});
  const auto log = NewTable("SYS_ALERTLOG", {{"ALERT", TVynDataType::dtInt64},
                                             {"TIME", TVynDataType::dtTime},
                                             {"NAME", TVynDataType::dtAnsiString},
                                             {"SECBOARD", TVynDataType::dtAnsiString},
                                             {"SECCODE", TVynDataType::dtAnsiString},
                                             {"URGENCY", TVynDataType::dtAnsiString},
                                             {"TEXT", TVynDataType::dtAnsiString}});
  TDateTime moment = EncodeDate(2026, 12, 28) + EncodeTime(11, 0, 0);
  TAlertMonitor monitor;
  monitor.Clock = [&] { return moment; };
  monitor.Bind(securities.get(), alerts.get(), log.get());

  const std::vector<TVynRelation>& relations = AlertRelations();
  const int instruments = securities->Records().Count();
  for (int index = 0; index < AlertCount; ++index) {
    const TVynRecord* security = securities->Records()[index % instruments];
    const QString field = PriceColumns[index % PriceColumns.size()];
    const TVynRelation relation = relations[index % relations.size()];
    const TFixed price = security->GetIsNullN(field) ? TFixed(100) : security->AsFixed(field);
    std::unique_ptr<TVynRecord> alert = alerts->NewRow();
    alert->SetDataN("NAME", QString("Alert %1").arg(index + 1));
    alert->SetDataN("SECBOARD", security->GetDataN("SECBOARD"));
    alert->SetDataN("SECCODE", security->GetDataN("SECCODE"));
    alert->SetDataN("ENABLED", QString("Y"));
    alert->SetDataN("STARTTIME", Variant::Date(0));
    alert->SetDataN("STOPTIME", Variant::Date(index % 2 ? EncodeTime(12, 0, 0) : EncodeTime(23, 59, 59)));
    alert->SetDataN("FIREMODE", QString(" "));
    alert->SetDataN("URGENCY", QString(" "));
    alert->SetDataN("FIELD", field);
    alert->SetDataN("RELATION", Rel2Str(relation));
    alert->SetDataN("VALUE", price);
    alert->SetDataN("LIMIT", price + TFixed(1));
    alerts->Records().Add(std::move(alert));
  }

  std::vector<double> times;
  for (int check = 0; check < Checks; ++check) {
    moment = EncodeDate(2026, 12, 28) + (check % 2 ? EncodeTime(13, 0, 0) : EncodeTime(11, 0, 0));
    times.push_back(Seconds([&] { monitor.CheckAlerts(moment); }));
  }
  std::printf("tools.alerts.check_ms %.2f\n", Median(times) * 1000);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  bench::CheckAlerts();
  return 0;
}
