#include <QTimeEdit>

#include <gmock/gmock.h>

#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/shell/support/ShellTest.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// An operator in front of the trading schedule, which holds two more events at noon.
struct ScheduleCommands : ShellTest {
  void SetUp() override {
    PutNoonEvent("21", "DVNQ");
    PutNoonEvent("22", "SDBP");
    LogOn(simulator::kOperator);
    Action("TradeTime").Execute();
    ASSERT_TRUE(WaitFor([this] {
      const IVynBrowser* browser = Main->GetActiveBrowser();
      return browser && browser->GetGridView() && browser->GetGridView()->Records().Count() == 4;
    }));
  }

  /// An event of the practice exchange's schedule that closes the trading of the board at noon.
  void PutNoonEvent(const char* recId, const char* board) {
    Simulator.Put("TRADETIME", {{"RECID", recId},
                                {"TIME", "120000"},
                                {"TYPE", "G"},
                                {"STATUS", "A"},
                                {"GROUPTYPE", "B"},
                                {"BOARDID", board},
                                {"CONFIRMATION", "N"}});
  }

  IVynBrowser& Schedule() const { return *Main->GetActiveBrowser(); }
  void Mark(std::initializer_list<int> recIds) {
    const auto row = [this](int recId) { return Schedule().GetGridView()->Find({recId}, "RECID"); };
    Schedule().SetFocused({0, row(*recIds.begin())});
    for (const int recId : recIds) Schedule().GetSelection()->Append(Schedule().GetGridView()->Records()[row(recId)]);
    Main->UpdateActions();
  }
  std::string Status(const std::string& recId) {
    return Simulator.Select("TRADETIME", {{"RECID", recId}}).at(0).at("STATUS");
  }
};

TEST_F(ScheduleCommands, DeleteMarkedEventsAfterOneQuestion) {
  Mark({21, 22});
  ASSERT_TRUE(Action("AdminTimeReset").isEnabled());
  EXPECT_FALSE(Action("AdminTimeEdit").isEnabled());

  Modals.Answer(mrYes);
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Action("AdminTimeReset").Execute();

  ASSERT_TRUE(WaitFor([this] { return Status("22") == "D"; }));
  EXPECT_EQ(Status("21"), "D");
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("delete 2 time events"));
}

TEST_F(ScheduleCommands, KeepAnEventThatHasTakenPlace) {
  Mark({1});
  EXPECT_FALSE(Action("AdminTimeEdit").isEnabled());
  EXPECT_FALSE(Action("AdminTimeReset").isEnabled());
  EXPECT_TRUE(Action("AdminTimeSet").isEnabled());
}

TEST_F(ScheduleCommands, OfferAnEditedEventAgainAsAResetEventAndNotAsAnOrder) {
  Mark({21});
  QStringList texts;
  Modals.Answer(mrYes);
  Modals.Drive([&](TForm& dialog) {
    texts = VisibleTexts(&dialog);
    Click(&dialog, "Cancel");
  });
  Action("AdminTimeEdit").Execute();

  ASSERT_TRUE(WaitFor([&] { return !texts.isEmpty(); }));
  EXPECT_EQ(Status("21"), "D");
  EXPECT_THAT(texts.join('\n').toStdString(), HasSubstr("Event reset. Click \"Restore\" to restore it"));
  EXPECT_THAT(texts.join('\n').toStdString(), Not(HasSubstr("order")));
}

// The event types come to the dialog after the event: "Trading opens" comes after "Trading closes" in their order.
TEST_F(ScheduleCommands, SetAnEditedEventAgainWithItsOwnType) {
  Simulator.Put("TRADETIME", {{"RECID", "23"},
                              {"TIME", "120000"},
                              {"TYPE", "4"},
                              {"STATUS", "A"},
                              {"GROUPTYPE", "B"},
                              {"BOARDID", "DVNQ"},
                              {"CONFIRMATION", "N"}});
  ASSERT_TRUE(WaitFor([this] { return Schedule().GetGridView()->Find({23}, "RECID") >= 0; }));
  Mark({23});
  Modals.Answer(mrYes);
  Modals.Drive([](TForm& dialog) {
    ASSERT_TRUE(WaitFor([&] { return Child<QWidget>(&dialog, "Ok")->isEnabled(); }));
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  Action("AdminTimeEdit").Execute();

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("OPR_TIME_SET").size() == 1; }));
  EXPECT_EQ(Simulator.Transactions("OPR_TIME_SET").at(0).params.at("TYPE"), "4");
}

TEST_F(ScheduleCommands, ShowTheTimeOfTheEventsToMoveWhole) {
  Mark({21, 22});
  QStringList cut;
  Modals.Drive([&](TForm& dialog) {
    Settle();
    cut = CutCells(dialog);
    Click(&dialog, "Cancel");
  });
  Action("AdminTimeChangeTime").Execute();
  EXPECT_THAT(cut, IsEmpty());
}

TEST_F(ScheduleCommands, RefuseToMoveEventsOfDifferentTimes) {
  Mark({2, 21});
  Modals.Answer(mrClose);
  Action("AdminTimeChangeTime").Execute();
  EXPECT_EQ(Modals.LastText(), "All selected events must have the same time");
  EXPECT_THAT(Simulator.Transactions("OPR_TIME_RESET"), IsEmpty());
}

TEST_F(ScheduleCommands, MoveEventsByDeletingAndSettingThemAgain) {
  Mark({21, 22});
  Modals.Drive([](TForm& dialog) {
    Child<QTimeEdit>(&dialog, "dtNewTime")->setTime(QTime(16, 0));
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  Modals.Drive([](TForm&) {});
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Action("AdminTimeChangeTime").Execute();

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("OPR_TIME_SET").size() == 2; }));
  EXPECT_THAT(Simulator.Transactions("OPR_TIME_RESET"), SizeIs(2));
  EXPECT_THAT(Simulator.Select("TRADETIME", {{"TIME", "160000"}, {"STATUS", "A"}}), SizeIs(2));
}

TEST_F(ScheduleCommands, MoveNoMarkedEventsWhileTheFocusedOneIsLeftOutOfThem) {
  // The operator has marked two events and moved the focus on to one of the same time that he hasn't marked.
  PutNoonEvent("23", "CNGD");
  ASSERT_TRUE(WaitFor([this] { return Schedule().GetGridView()->Find({23}, "RECID") >= 0; }));
  Mark({21, 22});
  Schedule().SetFocused({0, Schedule().GetGridView()->Find({23}, "RECID")});
  Schedule().GetSelection()->Clear();
  for (const int recId : {21, 22}) {
    Schedule().GetSelection()->Append(
        Schedule().GetGridView()->Records()[Schedule().GetGridView()->Find({recId}, "RECID")]);
  }
  Main->UpdateActions();
  EXPECT_FALSE(Action("AdminTimeChangeTime").isEnabled());
  EXPECT_FALSE(Action("AdminTimeReset").isEnabled());

  Modals.Clear();
  EXPECT_FALSE(Action("AdminTimeChangeTime").Execute());
  EXPECT_THAT(Modals.Shown(), IsEmpty()) << Modals.Texts().join('\n').toStdString();
  EXPECT_THAT(Simulator.Transactions("OPR_TIME_RESET"), IsEmpty());
}

TEST_F(ScheduleCommands, SetAgainOnlyTheEventsThatCouldBeDeleted) {
  Mark({21, 22});
  Modals.Drive([this](TForm& dialog) {
    Simulator.Put("TRADETIME", {{"RECID", "22"}, {"STATUS", "D"}});
    Child<QTimeEdit>(&dialog, "dtNewTime")->setTime(QTime(16, 0));
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Action("AdminTimeChangeTime").Execute();

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("OPR_TIME_SET").size() == 1; }));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Executed with errors"));
  EXPECT_EQ(Simulator.Transactions("OPR_TIME_SET").at(0).params.at("BOARDID"), "DVNQ");
  EXPECT_THAT(Simulator.Select("TRADETIME", {{"TIME", "160000"}, {"STATUS", "A"}}), SizeIs(1));
}

}  // namespace
}  // namespace salvent
