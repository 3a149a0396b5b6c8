#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimeEdit>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/tools/support/SignalOutputLog.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/shell/signals/SignalCommands.h"
#include "ui/tables/browse/BaseBrowse.h"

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
    // The exchange's welcome has been signalled, and heard.
    const TSignalItem* messages = Signals().Item(Main->BrowseAction("BCMessages"));
    ASSERT_TRUE(WaitFor([&] { return messages->TotalCount() == 1 && !Signals().Updating(); }));
  }

  IVynBrowser* Browser() const { return Main->GetActiveBrowser(); }
  TVynTable& Table() const { return *Main->Module<TSignalCommands>().Schedule().Table(); }
  TSignalManager& Signals() const { return Main->Module<TSignalCommands>().Signals(); }
  TSignalItem& Item() const { return *Signals().Item(Main->BrowseAction("Schedule")); }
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
  SignalOutputLog output;
  Append("Call the bank", false);
  ASSERT_NE(Row("Call the bank"), nullptr);

  ASSERT_TRUE(WaitFor([this] { return Item().ActiveCount() == 1 && !Signals().Updating(); }));
  EXPECT_THAT(output.Calls, ElementsAre("play", "flash"));
  // The window has fitted its columns to its first reminder, now bold.
  Settle();
  TVynGrid& grid = *dynamic_cast<TfrBaseBrowse&>(*Browser()).Grid;
  const int line = Browser()->GetGridView()->IndexOf(Row("Call the bank"));
  QFont bold = grid.font();
  bold.setBold(true);
  for (const TVynGridColumn* column : grid.Columns().Items()) {
    if (!column->Visible()) continue;
    const int room = (grid.GetActualCellBounds({column->Index(), line}) - TTavroGrid::CellPadding).width();
    EXPECT_LE(QFontMetrics(grid.font()).horizontalAdvance(column->ActualCaption()), room);
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(grid.GetCellText({column->Index(), line})), room)
        << column->ActualCaption().toStdString();
  }
  if (const QString folder = qEnvironmentVariable("PICTURES"); !folder.isEmpty()) {
    Main->grab().save(folder + "/reminders.png");
    QMenu& menu = *Main->Module<TSignalCommands>().SignalsSubmenu;
    menu.popup(Main->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    menu.grab().save(folder + "/reminders-menu.png");
    menu.hide();
  }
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
  SignalOutputLog output;
  QString shown;
  QStringList heard;
  Append("Fix the limit", true, [&](TForm& dialog) {
    shown = Child<QPlainTextEdit>(&dialog, "meMessage")->toPlainText();
    heard = output.Calls;
    Press(&dialog, "Escape");
  });
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, "Fix the limit");
  EXPECT_THAT(heard, ElementsAre("play", "flash")) << "Before the dialog waits for the user";
  EXPECT_EQ(Item().TotalCount(), 0);
  ShowActive(Main.Get());

  Browser()->SetFocused({0, Browser()->GetGridView()->IndexOf(Row("Fix the limit"))});
  Main->UpdateActions();
  Modals.Answer(mrYes);
  Action("ScheduleRemove").Execute();
  EXPECT_EQ(Row("Fix the limit"), nullptr);
}

TEST_F(Reminders, TheScheduleWindowAppendsOnInsDisplaysOnEnterAndRemovesOnDel) {
  QWidget& grid = *dynamic_cast<TfrBaseBrowse&>(*Browser()).Grid;
  // On the empty schedule Enter and Del say why they do nothing.
  const auto* status = Main->findChild<QLabel*>("StatusText");
  for (const char* key : {"Return", "Del"}) {
    Press(&grid, key);
    EXPECT_EQ(status->text().toStdString(),
              "No reminder is chosen: choose one in the schedule, or add one by Append... (Ins).")
        << key;
  }
  Modals.Drive([](TForm& dialog) {
    Child<QTimeEdit>(&dialog, "edTime")->setTime(QTime(23, 59, 59));
    Type(Child<QPlainTextEdit>(&dialog, "meMessage"), "Close the day");
    Picture(&dialog, "reminder");
    Click(&dialog, "Ok");
  });
  Press(&grid, "Ins");
  ASSERT_NE(Row("Close the day"), nullptr);

  QString shown;
  Modals.Drive([&](TForm& dialog) {
    shown = Child<QPlainTextEdit>(&dialog, "meMessage")->toPlainText();
    Press(&dialog, "Escape");
  });
  Press(&grid, "Return");
  EXPECT_EQ(shown, "Close the day");

  Modals.Answer(mrYes);
  Press(&grid, "Del");
  EXPECT_EQ(Row("Close the day"), nullptr);
}

/// An operator who has chosen Russian.
struct RemindersInRussian : Reminders {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    Reminders::SetUp();
  }
};

TEST_F(RemindersInRussian, TheReminderDialogReadsInRussianAndItsNoteNamesTheTimeThatItRefuses) {
  QStringList english, clipped;
  QString note;
  Modals.Drive([&](TForm& dialog) {
    english = EnglishTexts(dialog);
    auto* time = Child<QTimeEdit>(&dialog, "edTime");
    Press(time, "Ctrl+A");
    Type(time, "24:00");
    Press(time, "Return");
    if (const auto* shown = time->findChild<QLabel*>("LimitsNote"); shown && shown->isVisible()) note = shown->text();
    clipped = ClippedTexts(dialog);
    Picture(&dialog, "reminder-russian");
    Click(&dialog, "Cancel");
  });
  Main->UpdateActions();
  Action("ScheduleAppend").Execute();

  // Nothing but the schedule's name, which reads the same in Russian, is English.
  EXPECT_THAT(english, ElementsAre("Caption: Событие Davuzi"));
  EXPECT_EQ(note, "Время: допустимо время вида 14:40:00");
  EXPECT_THAT(clipped, IsEmpty());
}

}  // namespace
}  // namespace salvent
