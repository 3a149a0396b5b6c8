#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include "store/tables/VynTable.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/transactions/dialogs/EventEditDialog.h"

namespace test {
namespace {

using namespace salvent;

/// The user's reminders, with one that has fired at ten.
struct EventEdit : TransactionTest {
  TestTable Reminders{"FireTime time, Message text, Urgent char 1, Status char 1", {{0.0, "", "N", ""}}};

  EventEdit() {
    Reminders->Records()[0]->Modify([this] {
      Reminders->Records()[0]->SetDataN("FireTime", ToDateTime(QTime(10, 0)));
      Reminders->Records()[0]->SetDataN("Message", "Call the bank");
      Reminders->Records()[0]->SetDataN("Urgent", "Y");
      Reminders->Records()[0]->SetDataN("Status", "F");
    });
  }
};

TEST_F(EventEdit, EntersANewReminderAtTheNextWholeMinute) {
  Modals.Drive([](TForm& dialog) {
    EXPECT_EQ(Child<QTimeEdit>(&dialog, "edTime")->time().second(), 0);
    Type(Child<QPlainTextEdit>(&dialog, "meMessage"), "   ");
    EXPECT_FALSE(Child<QPushButton>(&dialog, "Ok")->isEnabled());
    Child<QTimeEdit>(&dialog, "edTime")->setTime(QTime(15, 30));
    Type(Child<QPlainTextEdit>(&dialog, "meMessage"), "Roll the swap");
    Click(Child<QCheckBox>(&dialog, "Urgent"));
    Click(&dialog, "Ok");
  });

  ASSERT_TRUE(TdlgEventEdit::Execute(*Reminders, nullptr));

  ASSERT_EQ(Reminders->Records().Count(), 2);
  const TVynRecord* fresh = Reminders->Records()[1];
  EXPECT_EQ(ToQTime(fresh->AsTime("FireTime")), QTime(15, 30));
  EXPECT_EQ(fresh->AsString("Message"), "   Roll the swap");
  EXPECT_EQ(fresh->AsString("Urgent"), "Y");
  EXPECT_EQ(fresh->AsString("Status"), "A");
}

TEST_F(EventEdit, StaysOpenOnATimeThatIsNoneAndSavesTheTimeTypedAfterIt) {
  bool stayed = false;
  QString note;
  Modals.Drive([&](TForm& dialog) {
    auto* time = Child<QTimeEdit>(&dialog, "edTime");
    Type(Child<QPlainTextEdit>(&dialog, "meMessage"), "Roll the swap");
    Press(time, "Ctrl+A");
    Type(time, "24:00");
    // The box refuses the time as the click on OK takes the focus from it.
    ClickOkAndRetype(&dialog, time, "9:5", [&, time] {
      stayed = dialog.isVisible();
      note = ShownNote(time);
    });
  });

  ASSERT_TRUE(TdlgEventEdit::Execute(*Reminders, nullptr));

  EXPECT_TRUE(stayed);
  EXPECT_EQ(note, "Time takes a time such as 14:40:00");
  ASSERT_EQ(Reminders->Records().Count(), 2);
  EXPECT_EQ(ToQTime(Reminders->Records()[1]->AsTime("FireTime")), QTime(9, 5));
}

TEST_F(EventEdit, EnterInTheMessageStartsANewLineWhileTheTimeIsRefused) {
  QString message;
  bool inMessage = false;
  Modals.Drive([&](TForm& dialog) {
    auto* time = Child<QTimeEdit>(&dialog, "edTime");
    auto* memo = Child<QPlainTextEdit>(&dialog, "meMessage");
    Press(time, "Ctrl+A");
    Type(time, "24:00");
    Type(memo, "Roll");
    Press(memo, "Return");
    Type(memo, "the swap");
    message = memo->toPlainText();
    inMessage = memo->hasFocus();
    Press(memo, "Escape");
  });

  EXPECT_FALSE(TdlgEventEdit::Execute(*Reminders, nullptr));
  EXPECT_EQ(message, "Roll\nthe swap");
  EXPECT_TRUE(inMessage);
}

TEST_F(EventEdit, ShowsAReminderWithoutLettingItChange) {
  Modals.Drive([](TForm& dialog) {
    EXPECT_EQ(Child<QTimeEdit>(&dialog, "edTime")->time(), QTime(10, 0));
    EXPECT_EQ(Child<QPlainTextEdit>(&dialog, "meMessage")->toPlainText(), "Call the bank");
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "Urgent")->isChecked());
    EXPECT_FALSE(Child<QPlainTextEdit>(&dialog, "meMessage")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&dialog, "Ok")->isVisible());
    Press(&dialog, "Escape");
  });

  EXPECT_FALSE(TdlgEventEdit::Execute(*Reminders, Reminders->Records()[0]));
  EXPECT_EQ(Reminders->Records()[0]->AsString("Status"), "F");
}

TEST_F(EventEdit, EscapeInTheMessageClosesWithoutSaving) {
  Modals.Drive([](TForm& dialog) {
    auto* message = Child<QPlainTextEdit>(&dialog, "meMessage");
    message->setFocus();
    Type(message, "Not this one");
    Press(message, "Escape");
  });

  EXPECT_FALSE(TdlgEventEdit::Execute(*Reminders, nullptr));
  EXPECT_EQ(Reminders->Records().Count(), 1);
}

}  // namespace
}  // namespace test
