#include <QTimeEdit>

#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using namespace std::chrono_literals;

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
  /// Moves the events 21, 22 and 23 to 16:00 with the fault waiting at the gateway from the moment the new time is
  /// chosen. After the question come that many windows, the runs and what they bring; the others are told Close. The
  /// text of the last window shown.
  QString MoveThreeEvents(simulator::Fault fault, int windows) {
    PutNoonEvent("23", "CNGD");
    if (!WaitFor([this] { return Schedule().GetGridView()->Find({23}, "RECID") >= 0; })) return {};
    Mark({21, 22, 23});
    Modals.Drive([&](TForm& dialog) {
      Simulator.Trading().Inject(fault);
      Child<QTimeEdit>(&dialog, "dtNewTime")->setTime(QTime(16, 0));
      Click(&dialog, "Ok");
    });
    Modals.Answer(mrYes);
    for (int window = 0; window < windows; ++window) {
      Modals.Drive([](TForm& form) {
        // A run closes by itself once its answers are in.
        if (dynamic_cast<TdlgMultipleExecute*>(&form)) return;
        Picture(&form, "move-events-" + form.windowTitle());
        ClickButtonWithResult(form, mrClose);
      });
    }
    Action("AdminTimeChangeTime").Execute();
    return Modals.LastText();
  }
  /// The transaction after the first `passing` breaks the link, and breaks it again when the client library sends it
  /// once more: the library gives the server up, and the session is lost. Its notice comes between the runs' windows.
  QString MoveLosingTheSessionAfter(int passing) {
    return MoveThreeEvents(simulator::Fault::DropAfter().On(simulator::Request::Transaction).After(passing).Times(2),
                           4);
  }
  static inline const std::string NotSetAgain = "These events were deleted and not set again; enter them anew:\n";
  static inline const std::string MaybeDeleted =
      "The answer to the deletion of these events was lost, and they were not set again; enter anew those that are "
      "gone:\n";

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

TEST_F(ScheduleCommands, MoveEventsThoughTheLinkIsCutAndMadeAgainDuringTheDeletions) {
  // The answer to the second deletion is lost with the link, which the client library makes again by itself.
  const QString summary =
      MoveThreeEvents(simulator::Fault::DropAfter().On(simulator::Request::Transaction).After(1), 3);

  EXPECT_THAT(summary.toStdString(), HasSubstr("Succeded\nExecuted:\t3 of 3"));
  EXPECT_THAT(Simulator.Select("TRADETIME", {{"TIME", "160000"}, {"STATUS", "A"}}), SizeIs(3));
}

TEST_F(ScheduleCommands, NameTheEventsWhoseDeletionLostItsAnswerWhenTheLibraryReconnectsToAnotherServer) {
  // The second deletion is done, but the gateway that the library reaches again can't say so.
  const QString summary =
      MoveThreeEvents(simulator::Fault::DropAfter().On(simulator::Request::Transaction).After(1).AsAnotherServer(), 3);

  EXPECT_THAT(summary.toStdString(), AllOf(HasSubstr("Executed:\t2 of 2"), EndsWith(MaybeDeleted + "SDBP, 12:00:00")));
  EXPECT_EQ(Status("22"), "D");
  EXPECT_THAT(Simulator.Select("TRADETIME", {{"TIME", "160000"}, {"STATUS", "A"}}), SizeIs(2));
}

TEST_F(ScheduleCommands, NameTheEventsDeletedAndNotSetAgainWhenTheSessionIsLostDuringTheDeletions) {
  // The second deletion is done, and its answer goes with the link.
  EXPECT_THAT(MoveLosingTheSessionAfter(1).toStdString(),
              EndsWith(NotSetAgain + "DVNQ, 12:00:00\n\n" + MaybeDeleted + "SDBP, 12:00:00"));
  EXPECT_EQ(Status("22"), "D");
  EXPECT_THAT(Simulator.Transactions("OPR_TIME_SET"), IsEmpty());
}

TEST_F(ScheduleCommands, NameTheEventsDeletedAndNotSetAgainWhenTheSessionIsLostWhileTheyAreSet) {
  EXPECT_THAT(MoveLosingTheSessionAfter(4).toStdString(), EndsWith(NotSetAgain + "SDBP, 12:00:00\nCNGD, 12:00:00"));
}

using TradeTimeWindow = ShellTest;

TEST_F(TradeTimeWindow, CountsDownTheEventsThatWaitForTheirConfirmationInTheirAlarmColours) {
  // The terminal's clock moves with the exchange's alone.
  TManualClock clock(Now());
  Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
  const auto put = [this](const char* recId, const char* time, const char* status, const char* confirmation) {
    Simulator.Put("TRADETIME", {{"RECID", recId},
                                {"TIME", time},
                                {"TYPE", "K"},
                                {"STATUS", status},
                                {"GROUPTYPE", "M"},
                                {"MARKETID", "CURR"},
                                {"CONFIRMATION", confirmation}});
  };
  put("31", "121000", "U", "Y");
  put("32", "000000", "U", "Y");
  put("33", "130000", "A", "Y");
  LogOn();
  auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable("TradeTime"));
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return window->GetGridView()->Records().Count() == 5; }));
  TVynGrid& grid = *window->Grid;
  int time = -1;
  for (const TVynGridColumn* column : grid.Columns().Items()) {
    if (column->Mapping() == "TIME") time = column->Index();
  }
  const auto row = [&](int recId) { return window->GetGridView()->Find({recId}, "RECID"); };
  const auto left = [&] { return MilliSecondsTo(0, StrToTime(grid.GetCellText({time, row(31)}))) / 1000; };

  EXPECT_EQ(grid.GetCellText({time, row(32)}), "");
  EXPECT_EQ(grid.GetCellText({time, row(33)}), TimeToStr(EncodeTime(13, 0, 0)));
  EXPECT_THAT(left(), AllOf(Le(600), Ge(590)));
  Simulator.MoveClockTo(simulator::Clock::At(20270104, 120700));
  clock.Advance(7min);
  EXPECT_THAT(left(), AllOf(Le(180), Ge(170)));
  Simulator.MoveClockTo(simulator::Clock::At(20270104, 121500));
  clock.Advance(8min);
  EXPECT_EQ(left(), 0);

  Settle();
  const QImage drawn = grid.grab().toImage();
  const auto back = [&](int column, int recId) {
    const QRect cell = grid.GetActualCellBounds({column, row(recId)});
    return drawn.pixelColor((cell.topLeft() + QPoint(2, 2)) * drawn.devicePixelRatio()).rgba();
  };
  EXPECT_EQ(back(time, 31), 0xFFFF2B05);
  EXPECT_NE(back(time, 33), 0xFFFF2B05);
  EXPECT_NE(back(time + 1, 31), 0xFFFF2B05);
}

TEST_F(TradeTimeWindow, ConfirmsAnEventThatWaitsForItsConfirmationInItsOwnRowAtItsOwnTime) {
  Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
  Simulator.Put("TRADETIME", {{"RECID", "31"},
                              {"TIME", "121000"},
                              {"TYPE", "K"},
                              {"STATUS", "U"},
                              {"GROUPTYPE", "M"},
                              {"MARKETID", "CURR"},
                              {"CONFIRMATION", "Y"}});
  LogOn(simulator::kOperator);
  auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable("TradeTime"));
  ASSERT_TRUE(window);
  const auto events = [&] { return window->GetGridView()->Records().Count(); };
  ASSERT_TRUE(WaitFor([&] { return events() == 3; }));
  window->SetFocused({0, window->GetGridView()->Find({31}, "RECID")});
  Main->UpdateActions();
  ASSERT_TRUE(Action("AdminTimeConfirm").isEnabled());

  Modals.Answer(mrYes);
  Action("AdminTimeConfirm").Execute();

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("OPR_TIME_SET").size() == 1; }));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("confirm time event"));
  EXPECT_THAT(Simulator.Transactions("OPR_TIME_SET").at(0).reply, HasSubstr("Time event confirmed"));
  const auto schedule = Simulator.Select("TRADETIME", {{"TYPE", "K"}});
  ASSERT_EQ(schedule.size(), 1);
  EXPECT_EQ(schedule[0].at("STATUS"), "A");
  EXPECT_EQ(schedule[0].at("TIME"), "121000");
  EXPECT_TRUE(WaitFor([&] {
    const TVynRecord* row = window->GetGridView()->Records()[window->GetGridView()->Find({31}, "RECID")];
    return row->AsString("STATUS") == "A";
  }));
  EXPECT_EQ(events(), 3);
}

}  // namespace
}  // namespace salvent
