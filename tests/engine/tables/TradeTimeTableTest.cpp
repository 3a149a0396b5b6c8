#include <gmock/gmock.h>

#include "engine/tables/QELTables.h"
#include "platform/DateTime.h"
#include "store/model/VynStore.h"
#include "store/views/VynView.h"
#include "tests/store/support/EventLog.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A trading schedule of an event that is done, one that waits for its confirmation at 10:00:30 and one at 09:59.
struct TradeTimeTable : testing::Test {
  TVynStore store{"TE"};
  TestTable events{store,
                   "TRADETIME",
                   "RECID key int, TIME time, MARKETID text, INSTRID text, BOARDID text, SECCODE text, TYPE text, "
                   "STATUS text, CONFIRMATION text",
                   {{1, EncodeTime(9, 0, 0), "CURR", "", "", "", "4", "L", "N"},
                    {2, EncodeTime(10, 0, 30), "CURR", "", "", "", "K", "U", "Y"},
                    {3, EncodeTime(9, 59, 0), "CURR", "", "", "", "K", "U", "Y"}}};
  TTradeTimeTable schedule{store};
};

TEST_F(TradeTimeTable, GivesTheTimeLeftUntilAnEventFromTheWholeSecond) {
  const TDateTime now = EncodeDate(2026, 12, 31) + EncodeTime(10, 0, 0, 750);

  EXPECT_EQ(MilliSecondsTo(0, schedule.GetEventLifeTime(now, events.Row(2))), 30'000);
  EXPECT_EQ(schedule.GetEventLifeTime(now, events.Row(3)), 0);
  EXPECT_EQ(schedule.GetEventLifeTime(EncodeTime(10, 0, 30), events.Row(2)), 0);
  EXPECT_EQ(schedule.GetEventLifeTime(now, nullptr), 0);
}

TEST_F(TradeTimeTable, PostsTheUnconfirmedEventsAgainForTheirWindowsToRedraw) {
  EventLog shown(events.View("TIME"));

  schedule.UpdateLifeTime();

  EXPECT_THAT(shown, ElementsAre(StatusChanged(2)));
  events.Set(3, "STATUS", "A");
  events.Set(2, "STATUS", "A");
  shown.clear();
  schedule.UpdateLifeTime();
  EXPECT_THAT(shown, IsEmpty());
}

}  // namespace
}  // namespace salvent
