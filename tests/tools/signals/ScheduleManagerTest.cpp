#include <gmock/gmock.h>

#include "store/tables/VynTable.h"
#include "tests/store/support/TestTable.h"
#include "tools/signals/ScheduleManager.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::IsEmpty;

const TDateTime Yesterday = EncodeDate(2026, 12, 27);
const TDateTime Today = EncodeDate(2026, 12, 28);

/// Reminders at 09:00 by their codes; "L" rows fired on the day given.
class ScheduleManagerTest : public testing::Test {
protected:
  ScheduleManagerTest() {
    Scheduler.SetClock(Today + EncodeTime(8, 0, 0));
    Scheduler.OnFired = [this](TVynRecord& row) { Fired.push_back(row.AsString("Code")); };
  }

  /// A reminder at `hour`; a fired one fired on `day`, or on no day when that is 0.
  void Add(const char* code, int hour, const char* status = "A", TDateTime day = 0) {
    std::unique_ptr<TVynRecord> row = Reminders->NewRow();
    row->SetDataN("Code", QString(code));
    row->SetDataN("FireTime", Variant::Date(EncodeTime(hour, 0, 0)));
    row->SetDataN("Status", QString(status));
    row->SetDataN("Urgent", QString("Y"));
    if (day != 0) {
      row->SetDataN("LastDate", Variant::Date(day));
      row->SetDataN("LastTime", Variant::Date(EncodeTime(hour, 0, 0)));
    }
    Reminders->Records().Add(std::move(row));
  }
  TVynRecord& Row(const char* code) const { return *Reminders.Row(code); }
  void At(TDateTime day, int hour, int minute = 0) { Scheduler.SetClock(day + EncodeTime(hour, minute, 0)); }

  TestTable Reminders{
      "Code text key, FireTime time, Status char 1, LastDate date, LastTime time, Message text, "
      "Urgent char 1"};
  TScheduleManager Scheduler;
  std::vector<QString> Fired;
};

TEST_F(ScheduleManagerTest, FiresAnArmedReminderOnceADayWhenItsTimeHasCome) {
  Add("nine", 9);
  Add("noon", 12);
  Scheduler.SetTable(Reminders.get());

  At(Today, 8, 59);
  EXPECT_THAT(Fired, IsEmpty());
  At(Today, 10);
  At(Today, 11);
  EXPECT_THAT(Fired, ElementsAre("nine"));
  EXPECT_EQ(Row("nine").AsString("Status"), "L");
  EXPECT_EQ(Row("nine").GetDataN("LastDate").ToDouble(), Today);
  EXPECT_EQ(ToQTime(Row("nine").GetDataN("LastTime").ToDouble()), QTime(10, 0));
  EXPECT_EQ(Row("noon").AsString("Status"), "A");
}

TEST_F(ScheduleManagerTest, BindingOnALaterDayRearmsWhatFiredBefore) {
  Add("yesterday", 9, "L", Yesterday);
  Add("today", 9, "L", Today);
  Add("undated", 9, "L");
  Add("other", 9, "X");
  At(Today, 10);

  Scheduler.SetTable(Reminders.get());

  EXPECT_EQ(Row("yesterday").AsString("Status"), "A");
  EXPECT_EQ(Row("yesterday").AsString("Urgent"), "N");
  EXPECT_TRUE(Row("yesterday").GetIsNullN("LastDate") && Row("yesterday").GetIsNullN("LastTime"));
  EXPECT_EQ(Row("undated").AsString("Status"), "A");
  EXPECT_EQ(Row("today").AsString("Status"), "L");
  EXPECT_EQ(Row("other").AsString("Status"), "X");
  EXPECT_THAT(Fired, IsEmpty()) << "Binding checks nothing";

  At(Today, 10, 1);
  EXPECT_THAT(Fired, ElementsAre("yesterday", "undated"));
}

TEST_F(ScheduleManagerTest, RebindingTheSameTableRearmsAgain) {
  Add("nine", 9);
  Scheduler.SetTable(Reminders.get());
  At(Yesterday + 1, 9);
  ASSERT_THAT(Fired, ElementsAre("nine"));
  At(Today + 1, 9);
  EXPECT_THAT(Fired, ElementsAre("nine")) << "Only a new binding rearms";

  Scheduler.SetTable(nullptr);
  Scheduler.SetTable(Reminders.get());
  At(Today + 1, 9, 1);
  EXPECT_THAT(Fired, ElementsAre("nine", "nine"));
}

TEST_F(ScheduleManagerTest, RefusesATableWithoutItsColumns) {
  TestTable bare("FireTime time, Status char 1");
  EXPECT_ANY_THROW(Scheduler.SetTable(bare.get()));
  EXPECT_EQ(Scheduler.Table(), nullptr);
  At(Today, 12);
}

}  // namespace
}  // namespace test
