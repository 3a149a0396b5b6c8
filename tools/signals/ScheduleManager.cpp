#include "tools/signals/ScheduleManager.h"

#include <cmath>
#include <tuple>

#include "platform/Clock.h"
#include "store/tables/VynColumnList.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

int DayNumber(TDateTime value) {
  return static_cast<int>(std::floor(value));
}

}  // namespace

TScheduleManager::TScheduleManager(QObject* owner) : QObject(owner), fClock(Now()) {
  setObjectName("ScheduleManager");
}

TScheduleManager::~TScheduleManager() {
  SetTable(nullptr);
}

void TScheduleManager::SetClock(TDateTime clock) {
  if (clock == fClock) return;
  fClock = clock;
  Update();
}

void TScheduleManager::SetTable(TVynTable* table) {
  if (table == fTable.get()) return;
  fTable = nullptr;
  cFireTime = cStatus = cLastDate = cLastTime = cUrgent = cMessage = nullptr;
  if (!table) return;
  // A table without one of the columns stays unbound.
  const TVynColumnList& columns = table->Columns();
  TVynColumn* const fireTime = columns.GetName("FireTime");
  TVynColumn* const lastDate = columns.GetName("LastDate");
  TVynColumn* const lastTime = columns.GetName("LastTime");
  TVynColumn* const status = columns.GetName("Status");
  TVynColumn* const urgent = columns.GetName("Urgent");
  TVynColumn* const message = columns.GetName("Message");
  fTable = table;
  std::tie(cFireTime, cLastDate, cLastTime, cStatus, cUrgent, cMessage) =
      std::tuple{fireTime, lastDate, lastTime, status, urgent, message};

  const int today = DayNumber(fClock);
  for (TVynRecord* row : table->Records()) {
    if (row->AsString(cStatus) != "L") continue;
    // A row that fired without a date counts as one of day 0.
    const int fired = row->GetIsNullC(cLastDate) ? 0 : DayNumber(row->GetDataC(cLastDate).ToDouble());
    if (fired < today) ClearEvent(*row);
  }
}

void TScheduleManager::ClearEvent(TVynRecord& row) {
  row.Modify([&] {
    row.SetDataC(cStatus, QString("A"));
    row.SetDataC(cUrgent, QString("N"));
    row.SetNullC(cLastDate);
    row.SetNullC(cLastTime);
  });
}

void TScheduleManager::CheckEvent(TVynRecord& row) {
  if (row.AsString(cStatus) != "A" || !row.GetIsNullC(cLastDate)) return;
  // A reminder without a time has nothing to wait for; the others are checked all the same.
  if (row.GetIsNullC(cFireTime)) return;
  if (TimeOf(fClock) < TimeOf(row.GetDataC(cFireTime).ToDouble())) return;
  row.Modify([&] {
    row.SetDataC(cStatus, QString("L"));
    row.SetDataC(cLastDate, Variant::Date(DateOf(fClock)));
    row.SetDataC(cLastTime, Variant::Date(TimeOf(fClock)));
  });
  if (OnFired) OnFired(row);
}

void TScheduleManager::Update() {
  TVynTable* table = fTable;
  if (!table) return;
  // A handler may open a dialog, in which rows come and go: walk a copy, and skip what has gone meanwhile.
  std::vector<std::uint32_t> rows;
  for (const TVynRecord* row : table->Records()) rows.push_back(row->RowID());
  for (const std::uint32_t id : rows) {
    if (!fTable) return;
    if (TVynRecord* row = table->Records().FindRowID(id)) CheckEvent(*row);
  }
}

}  // namespace salvent
