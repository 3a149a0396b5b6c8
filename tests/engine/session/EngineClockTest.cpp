#include <gtest/gtest.h>

#include "engine/tables/QELTables.h"
#include "tests/engine/session/SessionTest.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;

/// An engine clock that is fed rows by hand.
class EngineClock : public testing::Test {
protected:
  EngineClock() {
    session.Connect();
    engine.StoreCreated(*session->Market());
  }

  void Receive(TDateTime time, TDateTime gatewayTime = 0) {
    const TSysTimeTable& table = *session->Market()->SysTimeTable;
    const auto row = table.Table()->NewRow();
    row->SetDataC(table.cTEDate, Variant::Date(DateOf(time)));
    row->SetDataC(table.cTETime, Variant::Date(TimeOf(WithoutMilliseconds(time))));
    row->SetDataC(table.cTEMSec, ToQTime(time).msec() * 1000);
    row->SetDataC(table.cGWTime, Variant::Date(gatewayTime));
    engine.UpdateSystemTime(table, *row, 1, false);
  }

  const TDateTime day = EncodeDate(2026, 3, 2);
  TManualClock clock{day};
  TestSession session{{.logOn = false}};
  TQelSystemDateTime engine;
};

TEST_F(EngineClock, RunsOnBetweenRowsAndIsCorrectedOnceAMinute) {
  const TDateTime start = day + EncodeTime(10, 0, 0, 250);
  const auto elapsedMs = [&] { return MilliSecondsTo(start, engine.SystemDateTime()); };
  Receive(start);
  EXPECT_EQ(engine.TradeSessionDate(), day);
  EXPECT_EQ(engine.TomorrowDate(), day + 1);

  clock.Advance(30s);
  Receive(IncMilliSecond(start, 90'000));
  EXPECT_EQ(elapsedMs(), 30'000);

  clock.Advance(30s);
  Receive(IncMilliSecond(start, 120'000));
  EXPECT_EQ(elapsedMs(), 120'000);
}

TEST_F(EngineClock, NoticesAGatewayThatFallsBehindAlsoAtMidnight) {
  engine.SetCheckGWSlowdown(true);
  Receive(day + EncodeTime(23, 59, 58), EncodeTime(23, 59, 45));
  Receive(day + 1 + EncodeTime(0, 0, 3), EncodeTime(23, 59, 46));
  EXPECT_TRUE(engine.GWSlowdown());
  EXPECT_EQ(engine.GWSlowdownMsg("G"), "Gateway G slowdown detected (17 sec)");

  Receive(day + 1 + EncodeTime(0, 0, 5), EncodeTime(0, 0, 4));
  EXPECT_FALSE(engine.GWSlowdown());
}

}  // namespace
}  // namespace salvent
