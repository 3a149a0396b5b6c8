#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTimeEdit>

#include "engine/UlmarManager.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "ui/shell/signals/SignalCommands.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// An operator in front of the reminder schedule.
struct Reminders : EditionTest {
  void SetUp() override {
    LogOn(simulator::kOperator);
    Action("Schedule").Execute();
    ASSERT_TRUE(WaitFor([this] { return Browser() && Browser()->GetGridView(); }));
  }

  IVynBrowser* Browser() const { return Main->GetActiveBrowser(); }
  TVynTable& Table() const { return *Main->Module<TSignalCommands>().Schedule().Table(); }
  TSignalItem& Item() const { return *Main->Module<TSignalCommands>().Signals().Item(Main->BrowseAction("Schedule")); }
  /// Enters a reminder that is due at once; `fired` handles the dialog that an urgent one opens.
  void Append(const QString& message, bool urgent, std::function<void(TForm&)> fired = {}) {
    Modals.Drive([&](TForm& dialog) {
      Child<QTimeEdit>(&dialog, "edTime")->setTime(QTime(0, 0, 1));
      Child<QPlainTextEdit>(&dialog, "meMessage")->setPlainText(message);
      Child<QCheckBox>(&dialog, "Urgent")->setChecked(urgent);
      Click(&dialog, "Ok");
    });
    if (fired) Modals.Drive(std::move(fired));
    Main->UpdateActions();
    ASSERT_TRUE(Action("ScheduleAppend").isEnabled());
    Action("ScheduleAppend").Execute();
    ShowActive(Main.Get());
  }
  TVynRecord* Row(const QString& message) const {
    for (TVynRecord* row : Table().Records()) {
      if (row->AsString("Message") == message) return row;
    }
    return nullptr;
  }
};

TEST_F(Reminders, AnOrdinaryReminderIsSignalledUntilItIsDisplayed) {
  Append("Call the bank", false);
  ASSERT_NE(Row("Call the bank"), nullptr);

  ASSERT_TRUE(WaitFor([this] { return Item().ActiveCount() == 1; }));
  EXPECT_EQ(Row("Call the bank")->AsString("Status"), "L");
  EXPECT_TRUE(Row("Call the bank")->RowFlags().Has(rfHighlight));

  Browser()->SetFocused({0, Browser()->GetGridView()->IndexOf(Row("Call the bank"))});
  Main->UpdateActions();
  QString shown;
  Modals.Drive([&](TForm& dialog) {
    shown = Child<QPlainTextEdit>(&dialog, "meMessage")->toPlainText();
    EXPECT_TRUE(Child<QPlainTextEdit>(&dialog, "meMessage")->isReadOnly());
    Press(&dialog, "Escape");
  });
  Action("ScheduleModify").Execute();

  EXPECT_EQ(shown, "Call the bank");
  EXPECT_EQ(Item().TotalCount(), 0) << "It may signal again";
  EXPECT_FALSE(Row("Call the bank")->RowFlags().Has(rfHighlight));
}

TEST_F(Reminders, AnUrgentReminderShowsItselfWhenItFiresAndARemovedOneIsGone) {
  QString shown;
  Append("Fix the limit", true, [&](TForm& dialog) {
    shown = Child<QPlainTextEdit>(&dialog, "meMessage")->toPlainText();
    Press(&dialog, "Escape");
  });
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, "Fix the limit");
  EXPECT_EQ(Item().TotalCount(), 0);
  ShowActive(Main.Get());

  Browser()->SetFocused({0, Browser()->GetGridView()->IndexOf(Row("Fix the limit"))});
  Main->UpdateActions();
  Modals.Answer(mrYes);
  Action("ScheduleRemove").Execute();
  EXPECT_EQ(Row("Fix the limit"), nullptr);
}

}  // namespace
}  // namespace salvent
