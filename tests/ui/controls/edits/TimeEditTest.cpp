#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/Sandbox.h"
#include "tests/ui/controls/edits/EditMenu.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/edits/DateEdit.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

using test::Press;
using test::Type;

class TimeEdit : public test::WindowTest {
protected:
  TimeEdit() {
    Edit.setDisplayFormat("HH:mm:ss");
    test::ShowActive(&Window);
    Edit.setFocus();
  }

  /// Three hours from UTC, where Qt keeps the box's value: what is typed must come out the same there.
  test::ScopedTimeZone Zone{"Europe/Moscow"};
  QWidget Window;
  TTimeEdit Edit{&Window};
};

TEST_F(TimeEdit, LosesNothingThatIsTypedOverTheWholeTimeOrOverASection) {
  const struct {
    const char* before;  ///< Keys that place the caret or select.
    const char* typed;
    QTime time;
  } cases[] = {
      // The box's own separator, typed with Shift after a section that moved on by itself, or after one that didn't.
      {"Ctrl+A", "14:40:00", QTime(14, 40)},
      {"Ctrl+A", "13:35", QTime(13, 35)},
      {"Ctrl+A", "09:30:00", QTime(9, 30)},
      {"Ctrl+A", "1:5:7", QTime(1, 5, 7)},
      // Any other separator, the keys of "." and "," on a Russian layout among them, and none at all.
      {"Ctrl+A", "14.40.00", QTime(14, 40)},
      {"Ctrl+A", "9.30", QTime(9, 30)},
      {"Ctrl+A", "1,5", QTime(1, 5)},
      {"Ctrl+A", "14ю40б05", QTime(14, 40, 5)},
      {"Ctrl+A", "014000", QTime(1, 40)},
      {"Ctrl+A", "1440", QTime(14, 40)},
      // Over a section, the rest stays.
      {"Home", "7", QTime(7, 49, 59)},
      {"End", "3", QTime(23, 49, 3)},
      {"Home Right Right Right", "05", QTime(23, 5, 59)},
      {"Home", "08:15", QTime(8, 15, 59)},
  };
  for (const auto& [before, typed, time] : cases) {
    Edit.setTime(QTime(23, 49, 59));
    for (const QString& key : QString(before).split(u' ')) Press(&Edit, key);
    Type(&Edit, typed);
    Press(&Edit, "Return");
    EXPECT_EQ(Edit.time(), time) << before << " " << typed << ": " << Edit.text().toStdString();
  }
  // The seconds typed into a box that shows none are not kept, as when pasted, rather than taken for its minutes.
  Edit.setDisplayFormat("HH:mm");
  for (const char* typed : {"09:05:7", "09:05:60", "9:05:30", "9:5:30"}) {
    Edit.setTime(QTime(23, 49));
    Press(&Edit, "Ctrl+A");
    Type(&Edit, typed);
    Press(&Edit, "Return");
    EXPECT_EQ(Edit.time(), QTime(9, 5)) << typed << ": " << Edit.text().toStdString();
    EXPECT_FALSE(Edit.Refused()) << typed;
  }
}

// Qt takes the 7 of 75 as a minute and moves on by itself, or takes the 6 of 60 as the seconds and waits for no other
// digit: the digit that follows is still the user's for that section, and makes no time.
TEST_F(TimeEdit, RefusesATimeTypedWithASectionBeyondItsRangeWithANote) {
  for (const char* typed : {"09:05:60", "9:75", "12:34:99", "09:61:00", "24:00"}) {
    Edit.setTime(QTime(23, 49, 59));
    Press(&Edit, "Ctrl+A");
    Type(&Edit, typed);
    Press(&Edit, "Return");
    EXPECT_EQ(Edit.time(), QTime(23, 49, 59)) << typed << ": " << Edit.text().toStdString();
    EXPECT_TRUE(Edit.Refused()) << typed;
    EXPECT_EQ(test::ShownNote(&Edit), "Takes a time such as 14:40:00") << typed;
    Press(&Edit, "Tab");
    Edit.setFocus();
  }
}

TEST_F(TimeEdit, NamesTheFieldOfItsLabelInItsNote) {
  QLabel label("&Start time:", &Window);
  label.setBuddy(&Edit);
  Press(&Edit, "Ctrl+A");
  Type(&Edit, "9:75");
  Press(&Edit, "Return");
  auto* note = Edit.findChild<QLabel*>("LimitsNote");
  ASSERT_TRUE(note && note->isVisible());
  EXPECT_EQ(note->text(), "Start time takes a time such as 14:40:00");
}

// The window may put in a time of its own, such as the one of another row chosen: the box holds back nothing after it.
TEST_F(TimeEdit, TakesBackItsRefusalWhenTheWindowPutsInAnotherTime) {
  Edit.setTime(QTime(23, 49, 59));
  Press(&Edit, "Ctrl+A");
  Type(&Edit, "9:75");
  Press(&Edit, "Return");
  ASSERT_TRUE(Edit.Refused());
  Edit.setTime(QTime(10, 0));
  EXPECT_FALSE(Edit.Refused());
  auto* note = Edit.findChild<QLabel*>("LimitsNote");
  EXPECT_FALSE(note && note->isVisible());
}

TEST_F(TimeEdit, TakesATimeTypedOverTheWholeTextThatTheMouseSelected) {
  // A triple click selects the whole text, whichever section it lands on.
  for (const int at : {0, 3, 7}) {
    Edit.setTime(QTime(23, 49, 59));
    auto* line = Edit.findChild<QLineEdit*>();
    const QPoint point(4 + line->fontMetrics().horizontalAdvance(line->text().left(at)), line->height() / 2);
    QTest::mouseDClick(line, Qt::LeftButton, {}, point);
    QTest::mouseClick(line, Qt::LeftButton, {}, point);
    ASSERT_EQ(line->selectedText(), line->text());
    Type(&Edit, "00:03:00");
    Press(&Edit, "Return");
    EXPECT_EQ(Edit.time(), QTime(0, 3)) << at << ": " << Edit.text().toStdString();
  }
}

TEST_F(TimeEdit, LosesNothingOfAPastedTimeWhereverTheCaretIs) {
  const std::pair<const char*, QTime> cases[] = {
      {"14:40:00", QTime(14, 40)}, {" 9:05 ", QTime(9, 5)}, {"14.40.15", QTime(14, 40, 15)}, {"1440", QTime(14, 40)}};
  for (const auto& [pasted, time] : cases) {
    Edit.setTime(QTime(23, 49, 59));
    ClipboardCopy(pasted);
    Press(&Edit, "End");
    Press(&Edit, "Ctrl+V");
    EXPECT_EQ(Edit.time(), time) << pasted;
  }
  // So with the Russian layout, and into a box that shows no seconds.
  Edit.setDisplayFormat("HH:mm");
  ClipboardCopy("10:20:30");
  Press(&Edit, "Ctrl+М");
  EXPECT_EQ(Edit.time(), QTime(10, 20));
  // What is no time leaves the time as it was, and the note under the box shows one that it takes.
  ClipboardCopy("25:70");
  Press(&Edit, "Ctrl+V");
  EXPECT_EQ(Edit.time(), QTime(10, 20));
  EXPECT_EQ(test::ShownNote(&Edit), "Takes a time such as 14:40");
}

TEST_F(TimeEdit, LosesNothingOfATimePastedFromItsMenu) {
  Edit.setTime(QTime(23, 49, 59));
  Press(&Edit, "End");
  ClipboardCopy("14:40:00");
  ASSERT_TRUE(test::PasteFromMenu(Edit));
  EXPECT_EQ(Edit.time(), QTime(14, 40));
}

// Tab and Shift+Tab go on to the next box and back from wherever the caret is in a time or a date, as from any other
// box of a form; the arrows and the separators move between the sections.
TEST(TimeAndDateBoxes, TabLeavesFromAnySectionAndComesBackInOneStep) {
  QWidget window;
  QLineEdit before(&window);
  TTimeEdit time(&window);
  time.setDisplayFormat("HH:mm:ss");
  TDateEdit date(&window);
  QLineEdit after(&window);
  test::ShowActive(&window);
  const auto focus = [] { return QApplication::focusWidget(); };

  const std::pair<const char*, QWidget*> steps[] = {{"Tab", &time},       {"Tab", &date},       {"Tab", &after},
                                                    {"Shift+Tab", &date}, {"Shift+Tab", &time}, {"Shift+Tab", &before}};
  before.setFocus();
  for (const auto& [key, expected] : steps) {
    Press(&window, key);
    EXPECT_EQ(focus(), expected) << key << " to " << expected->metaObject()->className();
  }

  for (QDateTimeEdit* box : {static_cast<QDateTimeEdit*>(&time), static_cast<QDateTimeEdit*>(&date)}) {
    for (const int section : {0, 1}) {
      for (const bool forward : {true, false}) {
        box->setFocus();
        box->setCurrentSectionIndex(section);
        Press(&window, forward ? "Tab" : "Shift+Tab");
        EXPECT_NE(focus(), box) << box->metaObject()->className() << ", section " << section << ", "
                                << (forward ? "Tab" : "Shift+Tab");
      }
    }
  }
}

}  // namespace
}  // namespace salvent
