#include <QTimeEdit>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/transactions/dialogs/ChangeEventTimeDialog.h"
#include "ui/transactions/dialogs/TimeSetDialog.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

/// An operator of the exchange with the schedule loaded.
struct Schedule : TransactionTest {
  Schedule() : TransactionTest({.user = simulator::kOperator}) {
    Session.Open("TRDTIMETYPES");
    Session.Open("TRDTIMEGROUPS");
    Session.Open("TRADETIME");
  }

  TdlgTimeSet* NewEvent(const QString& description, const TVynParams& params = {}) {
    auto* dialog = OpenDialog<TdlgTimeSet>(params);
    auto* events = Child<TVynGrid>(dialog, "mgEvent");
    EXPECT_TRUE(WaitFor([&] { return events->RowCount() == 3; }));
    const int row = events->View()->Find({description}, "DESCRIPTION");
    events->FocusRow(row);
    Click(events);
    return dialog;
  }
  auto Events(const std::string& type) { return Session.Simulator.Select("TRADETIME", {{"TYPE", type}}); }
};

TEST_F(Schedule, SetsAnEventForOneBoardAtTheChosenTime) {
  TdlgTimeSet* dialog = NewEvent("Trading closes");
  EXPECT_FALSE(Child<QWidget>(dialog, "lbConfirmation")->isVisible());
  Child<QTimeEdit>(dialog, "dtTime")->setTime(QTime(14, 30));
  Type(Child<QWidget>(dialog, "frmMBISec.lcBoard"), "Order book");
  Send(dialog);

  const auto sent = Session.Simulator.Transactions("OPR_TIME_SET");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].params.at("BOARDID"), "DVNQ");
  const auto events = Events("G");
  ASSERT_THAT(events, SizeIs(2));
  EXPECT_EQ(events[1].at("TIME"), "143000");
  EXPECT_EQ(events[1].at("GROUPTYPE"), "B");
  EXPECT_EQ(events[1].at("STATUS"), "A");
}

TEST_F(Schedule, AlwaysAsksBeforeAnEventForAllMarkets) {
  TdlgTimeSet* dialog = NewEvent("Trading opens");
  Modals.Answer(mrNo);
  Click(dialog, "Ok");
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("FOR ALL MARKETS"));
  EXPECT_THAT(Session.Simulator.Transactions("OPR_TIME_SET"), IsEmpty());
}

TEST_F(Schedule, LeavesTheTimeOfAnEventThatNeedsConfirmationToTheEngine) {
  TdlgTimeSet* dialog = NewEvent("Closing auction", {{"MARKETID", "CURR"}});
  EXPECT_TRUE(Child<QWidget>(dialog, "lbConfirmation")->isVisible());
  EXPECT_FALSE(Child<QWidget>(dialog, "pnTime")->isVisible());
  Send(dialog);

  ASSERT_THAT(Session.Simulator.Transactions("OPR_TIME_SET"), SizeIs(1));
  EXPECT_EQ(Session.Simulator.Transactions("OPR_TIME_SET")[0].params.at("TIME"), "C00900");
  ASSERT_THAT(Events("K"), SizeIs(1));
  EXPECT_EQ(Events("K")[0].at("STATUS"), "U");
}

// The words that stand in for the time take its place: the rest of the dialog stays where it is as events are picked.
TEST_F(Schedule, KeepsItsControlsInPlaceWhenThePickedEventNeedsConfirmation) {
  TdlgTimeSet* dialog = NewEvent("Trading closes");
  Settle();
  auto* market = Child<QWidget>(dialog, "frmMBISec");
  auto* events = Child<TVynGrid>(dialog, "mgEvent");
  const QPoint marketAt = market->mapTo(dialog, QPoint());
  const QRect eventsAt = events->geometry();
  events->FocusRow(events->View()->Find({"Closing auction"}, "DESCRIPTION"));
  Settle();
  ASSERT_TRUE(Child<QWidget>(dialog, "lbConfirmation")->isVisible());
  EXPECT_EQ(market->mapTo(dialog, QPoint()), marketAt);
  EXPECT_EQ(events->geometry(), eventsAt);
  events->FocusRow(events->View()->Find({"Trading opens"}, "DESCRIPTION"));
  Settle();
  ASSERT_TRUE(Child<QWidget>(dialog, "pnTime")->isVisible());
  EXPECT_EQ(market->mapTo(dialog, QPoint()), marketAt);
}

TEST_F(Schedule, ShowsAGivenTimeMarkAsTheNextFewSeconds) {
  TdlgTimeSet* dialog = OpenDialog<TdlgTimeSet>({{"TYPE", "4"}, {"TIME", "C"}});
  EXPECT_TRUE(Child<QCheckBox>(dialog, "TPlus5")->isChecked());
  EXPECT_FALSE(Child<QWidget>(dialog, "dtTime")->isEnabled());
  EXPECT_TRUE(Child<QWidget>(dialog, "Ok")->isEnabled());
  EXPECT_EQ(VarToStr(Gathered(dialog).Get("TIME")), "C");
}

struct ChangeEventTime : Schedule {
  ChangeEventTime() {
    for (int recId = 11; recId <= 15; ++recId) {
      Session.Simulator.Put("TRADETIME", {{"RECID", std::to_string(recId)},
                                          {"TIME", "120000"},
                                          {"TYPE", "G"},
                                          {"STATUS", "A"},
                                          {"GROUPTYPE", "S"},
                                          {"BOARDID", "DVNQ"},
                                          {"SECCODE", "SEC" + std::to_string(recId)},
                                          {"CONFIRMATION", "N"}});
    }
    EXPECT_TRUE(WaitFor([&] { return Session.Store.Tables().GetTable("TRADETIME")->Records().Count() == 7; }));
    for (int recId = 11; recId <= 15; ++recId) {
      const TVynRecord* row = Session.Store.Tables().GetTable("TRADETIME")->Records().Find({recId});
      TVynParams params{{"TIME", row->GetDataN("TIME")}, {"TYPE", "G"}, {"BOARDID", "DVNQ"}};
      params.Put("SECCODE", row->GetDataN("SECCODE"));
      Events.push_back(params);
    }
  }

  /// Selects two rows, presses the button and tells the new order by the events' numbers.
  std::vector<int> Moved(const char* button) {
    const auto dialog = CreateOwned<TdlgChangeEventTime>(Shell.Get());
    dialog->SetEvents(Session.Manager(), Events);
    ShowActive(dialog.Get());
    auto* list = Child<TVynGrid>(dialog.Get(), "EventList");
    list->SetSelected(2, true);
    list->SetSelected(3, true);
    Settle();
    Click(dialog.Get(), button);
    std::vector<int> order;
    for (const TVynRecord* row : dialog->Events()) order.push_back(row->AsInteger("RECID") - 11);
    Press(dialog.Get(), "Escape");
    return order;
  }

  std::list<TVynParams> Events;
};

TEST_F(ChangeEventTime, MovesTheSelectedEventsTogether) {
  EXPECT_THAT(Moved("btMoveDn"), ElementsAre(0, 1, 4, 2, 3));
  EXPECT_THAT(Moved("btMoveBtm"), ElementsAre(0, 1, 4, 2, 3));
  EXPECT_THAT(Moved("btMoveUp"), ElementsAre(0, 2, 3, 1, 4));
  EXPECT_THAT(Moved("btMoveTop"), ElementsAre(2, 3, 0, 1, 4));
}

TEST_F(ChangeEventTime, ReportsTheNewTimeAfterTheConfirmation) {
  const auto dialog = CreateOwned<TdlgChangeEventTime>(Shell.Get());
  dialog->Confirmation = "change time/sequence for %d %[event;events]";
  dialog->SetEvents(Session.Manager(), Events);
  EXPECT_THAT(TextOf(dialog.Get(), "EventInfo").toStdString(), HasSubstr("The following 5 events"));
  Modals.Drive([](TForm& form) {
    Child<QTimeEdit>(&form, "dtNewTime")->setTime(QTime(15, 45, 10));
    Click(&form, "Ok");
  });
  ASSERT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(TimeToStr(dialog->Time().ToDateTime()), "15:45:10");
  EXPECT_THAT(dialog->Events(), SizeIs(5));
}

TEST_F(ChangeEventTime, StaysOpenOnATimeThatIsNoneAndReportsTheTimeTypedAfterIt) {
  const auto dialog = CreateOwned<TdlgChangeEventTime>(Shell.Get());
  dialog->SetEvents(Session.Manager(), Events);
  bool stayed = false;
  Modals.Drive([&](TForm& form) {
    auto* time = Child<QTimeEdit>(&form, "dtNewTime");
    Press(time, "Ctrl+A");
    Type(time, "09:05:60");
    ClickOkAndRetype(&form, time, "9:5:7", [&] { stayed = form.isVisible(); });
  });
  ASSERT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(TimeToStr(dialog->Time().ToDateTime()), "09:05:07");
}

TEST_F(ChangeEventTime, ShowsTheEventAndItsMarketWholeOnALaptopsScreenAt200Percent) {
  // The practice exchange's opening of trading on the currency market: the event and the market are its only texts.
  const TVynRecord* opening = Session.Store.Tables().GetTable("TRADETIME")->Records().Find({1});
  ASSERT_TRUE(opening);
  const std::list<TVynParams> events = {
      TVynParams{{"TIME", opening->GetDataN("TIME")}, {"TYPE", "4"}, {"MARKETID", "CURR"}}};
  const QRect zoomed = ZoomedLaptopScreen().availableGeometry();
  Shell->setGeometry({zoomed.topLeft() + QPoint(20, 20), QSize(600, 340)});
  const auto dialog = CreateOwned<TdlgChangeEventTime>(Shell.Get());
  dialog->SetEvents(Session.Manager(), events);
  ShowActive(dialog.Get());
  Settle();
  ASSERT_LE(dialog->frameGeometry().width(), zoomed.width());
  auto* list = Child<TVynGrid>(dialog.Get(), "EventList");
  ASSERT_EQ(list->RowCount(), 1);
  Picture(dialog.Get(), "change-event-time-zoomed");
  EXPECT_EQ((CutCells(*dialog) + CutHeaders(*dialog)).join('\n').toStdString(), "");
  Press(dialog.Get(), "Escape");
}

TEST_F(ChangeEventTime, GivesUpADeclinedChangeOnceTheSessionIsGone) {
  Settings().Profile().ConfirmTransactions = true;
  const auto dialog = CreateOwned<TdlgChangeEventTime>(Shell.Get());
  dialog->Confirmation = "change time/sequence for %d %[event;events]";
  dialog->SetEvents(Session.Manager(), Events);
  Session.LogOff();
  Modals.Drive([&](TForm& form) {
    Modals.Answer(mrNo);
    Click(&form, "Ok");
  });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("change time/sequence for 5 events"));
}

}  // namespace
}  // namespace test
