#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <gmock/gmock.h>

#include "settings/access/AccessManager.h"
#include "settings/profile/SignalSettings.h"
#include "tests/settings/support/ScopedSettings.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "tools/signals/SignalManager.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;

/// A signals button on a shown toolbar, its menu, and watched tables whose rows are events.
class SignalManagerTest : public WindowTest, public ISignalManagerHost {
protected:
  SignalManagerTest() {
    AccessManager().SetupUserRole(0, 0, "Trader");
    Button->setText("Signals");
    Toolbar->addWidget(Button);
    Manager = new TSignalManager(Menu, *Button, *this);
    Window.show();
  }

  TDateTime SystemDateTime() const override { return Clock; }
  QString SignalPrefixByAction(const TVynContextAction& /*action*/) const override { return {}; }
  TMDIManager* MDIManagerGetting() override { return nullptr; }

  TVynBrowseAction& Action(const QString& name) {
    if (auto* found = Actions.findChild<TVynBrowseAction*>(name)) return *found;
    auto* action = new TVynBrowseAction(
        &Actions, {.caption = name, .onExecute = [this, name](const PVynContext&) { Opened << name; }},
        {.table = "T", .options = boLateBinding});
    action->setObjectName(name);
    return *action;
  }
  TSignalItem& Item(const QString& name) { return *Manager->Item(Action(name)); }
  bool Append(const QString& name, int position = 10, TSignalItemSettings* settings = nullptr,
              TSignalSeparator separator = spNone) {
    return Manager->AppendEvent(Action(name), csBothActiveTotal, settings, position, separator, true);
  }
  TVynRecord* Row(const char* code) const { return Rows.Row(code); }
  /// The menu's texts, with "-" for a separator.
  QStringList MenuTexts() const {
    QStringList texts;
    for (const QAction* action : Menu.actions()) texts << (action->isSeparator() ? "-" : action->text());
    return texts;
  }
  void At(int hour, int minute, int second = 0) { Clock = EncodeDate(2026, 12, 28) + EncodeTime(hour, minute, second); }

  ScopedSettings TestSettings;
  QObject Actions;
  /// The actions that ran.
  QStringList Opened;
  QWidget Window;
  QToolBar* Toolbar = new QToolBar(&Window);
  QToolButton* Button = new QToolButton(&Window);
  QMenu Menu;
  TSignalManager* Manager = nullptr;
  TestTable Rows{"CODE key", {{"a"}, {"b"}, {"c"}}};
  TDateTime Clock = EncodeDate(2026, 12, 28) + EncodeTime(10, 0, 0);
};

TEST_F(SignalManagerTest, OrdersItemsByPositionAndAnEqualOneAfterTheOthers) {
  Append("First");
  Menu.addAction("Not a signal");
  Append("Second");
  Append("Third", 10, nullptr, spAfter);
  Append("Early", 5, nullptr, spBefore);

  EXPECT_FALSE(Append("Second", 1));
  EXPECT_THAT(MenuTexts(),
              ElementsAre("-", "Early: \t0/0", "First: \t0/0", "Not a signal", "Second: \t0/0", "Third: \t0/0", "-"));
}

TEST_F(SignalManagerTest, CountsARecordOnceAndLetsItSignalAgainOnlyWhenForgotten) {
  Append("Deals");
  TVynBrowseAction& deals = Action("Deals");

  Manager->SignalEvent(deals, Row("a"), false);
  Manager->SignalEvent(deals, Row("a"), false);
  EXPECT_EQ(Item("Deals").text(), "Deals: \t1/1");

  Manager->RemoveEvent(deals, Row("a"), false);
  Manager->SignalEvent(deals, Row("a"), false);
  EXPECT_EQ(Item("Deals").text(), "Deals: \t0/1");

  Manager->RemoveEvent(deals, Row("a"), true);
  EXPECT_EQ(Item("Deals").text(), "Deals: \t0/0");
  Manager->SignalEvent(deals, nullptr, false);
  EXPECT_EQ(Item("Deals").text(), "Deals: \t1/1") << "A null record is an event too";

  Manager->SignalEvent(Action("Unwatched"), Row("b"), false);
  EXPECT_EQ(Manager->Item(Action("Unwatched")), nullptr);
}

TEST_F(SignalManagerTest, ASilentEventCountsInTheTotalButCallsForNoAttention) {
  Append("Deals");
  Manager->SignalEvent(Action("Deals"), Row("a"), true);

  EXPECT_EQ(Item("Deals").text(), "Deals: \t0/1");
  EXPECT_FALSE(Item("Deals").HasSignals());
  EXPECT_EQ(Manager->TotalActivated(), 0);
  EXPECT_EQ(Button->text(), "Signals");
}

TEST_F(SignalManagerTest, RemindsOfUnacknowledgedEventsFromTheStartupTimeOnEveryInterval) {
  TSignalItemSettings settings("Deals", "Deals");
  settings.Remind = true;
  settings.Startup = QTime(17, 0);
  settings.Interval = 900;
  Append("Deals", 10, &settings);
  TVynBrowseAction& deals = Action("Deals");

  At(16, 0);
  Manager->SignalEvent(deals, Row("a"), true);
  Manager->UpdateMenu(false);
  EXPECT_FALSE(Item("Deals").HasSignals()) << "A quiet event before the startup time";
  Manager->SignalEvent(deals, Row("b"), false);
  EXPECT_TRUE(Item("Deals").HasSignals());
  Item("Deals").ResetEvents();
  EXPECT_FALSE(Item("Deals").HasSignals());

  At(17, 0);
  Manager->UpdateMenu(false);
  EXPECT_TRUE(Item("Deals").HasSignals()) << "The delay began before the startup time and has long passed";
  EXPECT_TRUE(Item("Deals").font().bold());

  Item("Deals").ResetEvents();
  At(17, 14, 59);
  Manager->UpdateMenu(false);
  EXPECT_FALSE(Item("Deals").HasSignals());
  At(17, 15);
  Manager->UpdateMenu(false);
  EXPECT_TRUE(Item("Deals").HasSignals());
  EXPECT_EQ(Manager->LastActiveItem(), &Item("Deals"));
}

TEST_F(SignalManagerTest, FlashesTheButtonWhileAnyItemIsActive) {
  Append("Deals");
  Append("Messages", 20);
  Manager->SignalEvent(Action("Deals"), Row("a"), false);
  At(10, 1);
  Manager->SignalEvent(Action("Messages"), Row("a"), false);

  EXPECT_EQ(Button->text(), "Signals: 2");
  EXPECT_EQ(Manager->LastActiveItem(), &Item("Messages"));
  EXPECT_EQ(Manager->State(), ssOnDown);
  Manager->UpdateMenu(false);
  EXPECT_EQ(Manager->State(), ssOnUp);
  EXPECT_EQ(Button->palette().color(QPalette::ButtonText), QColor(Qt::white));
  // The white caption stands on the flash colour, which shows beside the button, rather than on the bar's own.
  const auto beside = [&] { return Toolbar->grab().toImage().pixelColor(1, Toolbar->height() / 2); };
  EXPECT_EQ(beside(), QColor(0xff2b05));
  Manager->UpdateMenu(false);
  EXPECT_EQ(Manager->State(), ssOnDown);
  EXPECT_FALSE(Toolbar->autoFillBackground());
  EXPECT_NE(beside(), QColor(0xff2b05));

  Manager->ClearEvents();
  EXPECT_EQ(Manager->State(), ssOff);
  EXPECT_EQ(Button->text(), "Signals");
}

TEST_F(SignalManagerTest, ChangesNothingWhileItsToolbarIsHidden) {
  Append("Deals");
  Toolbar->hide();
  Manager->SignalEvent(Action("Deals"), Row("a"), false);

  EXPECT_EQ(Item("Deals").text(), "Deals: \t1/1");
  EXPECT_EQ(Manager->TotalActivated(), 0);
  EXPECT_EQ(Button->text(), "Signals");
}

TEST_F(SignalManagerTest, KeepsCaptionsUntilTheOutermostUpdateEnds) {
  Append("Deals");
  Manager->BeginUpdate();
  Manager->BeginUpdate();
  Manager->SignalEvent(Action("Deals"), Row("a"), false);
  Manager->EndUpdate();
  EXPECT_EQ(Item("Deals").text(), "Deals: \t0/0");

  Manager->EndUpdate();
  EXPECT_EQ(Item("Deals").text(), "Deals: \t1/1");
  EXPECT_EQ(Button->text(), "Signals: 1");
}

TEST_F(SignalManagerTest, AClickOnTheButtonAcknowledgesTheLastActiveItemAfterItsAction) {
  int clicks = 0;
  Manager->OnButtonClick = [&](bool) { ++clicks; };
  Append("Deals");
  Button->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(Opened, testing::IsEmpty());

  Manager->SignalEvent(Action("Deals"), Row("a"), false);
  Button->click();
  EXPECT_EQ(clicks, 2);
  EXPECT_THAT(Opened, ElementsAre("Deals"));
  EXPECT_EQ(Item("Deals").ActiveCount(), 1) << "The reset waits for the event loop";
  ASSERT_TRUE(WaitFor([&] { return Item("Deals").ActiveCount() == 0; }));
  EXPECT_EQ(Item("Deals").TotalCount(), 1);
}

TEST_F(SignalManagerTest, CallsForAttentionOnceForEachNewEventOrBatchAndWhenAReminderComesRound) {
  int calls = 0;
  Manager->OnSignalled = [&] { ++calls; };
  TSignalItemSettings settings("Deals", "Deals");
  settings.Remind = true;
  settings.Interval = 900;
  Append("Deals", 10, &settings);
  TVynBrowseAction& deals = Action("Deals");

  Manager->SignalEvent(deals, Row("a"), false);
  Manager->SignalEvent(deals, Row("a"), false);
  Manager->SignalEvent(deals, Row("b"), true);
  EXPECT_EQ(calls, 1) << "Neither a repeated nor a silent event";

  Manager->BeginUpdate();
  Manager->BeginUpdate();
  Manager->SignalEvent(deals, Row("c"), false);
  Manager->RemoveEvent(deals, Row("a"), true);
  Manager->SignalEvent(deals, Row("a"), false);
  Manager->EndUpdate();
  EXPECT_EQ(calls, 1);
  Manager->EndUpdate();
  EXPECT_EQ(calls, 2);
  Manager->BeginUpdate();
  Manager->RemoveEvent(deals, Row("c"), true);
  Manager->SignalEvent(deals, Row("c"), false);
  Manager->ClearEvents();
  Manager->EndUpdate();
  EXPECT_EQ(calls, 2) << "Nothing is left to hear of";
  Manager->SignalEvent(deals, Row("a"), false);
  EXPECT_EQ(calls, 3);

  At(17, 30);
  Item("Deals").ResetEvents();
  At(17, 44, 59);
  Manager->UpdateMenu(false);
  EXPECT_EQ(calls, 3);
  At(17, 45);
  Manager->UpdateMenu(false);
  EXPECT_EQ(calls, 4) << "The reminder";
  Manager->UpdateMenu(false);
  EXPECT_EQ(calls, 4);
}

TEST_F(SignalManagerTest, ForgetsADeletedItemThatWasLastActiveOrHadAResetQueued) {
  Append("Deals");
  Manager->SignalEvent(Action("Deals"), Row("a"), false);
  ASSERT_EQ(Manager->LastActiveItem(), &Item("Deals"));
  Item("Deals").trigger();
  Toolbar->hide();

  Manager->DeleteEvent(Action("Deals"));
  EXPECT_EQ(Manager->LastActiveItem(), nullptr);
  EXPECT_THAT(MenuTexts(), testing::IsEmpty());
  QCoreApplication::processEvents();
  Button->click();
  EXPECT_THAT(Opened, ElementsAre("Deals"));
}

}  // namespace
}  // namespace test
