#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "tests/support/Sandbox.h"
#include "tests/ui/controls/edits/EditMenu.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/edits/DateEdit.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

using test::Press;
using test::Type;

class DateEdit : public test::WindowTest {
protected:
  DateEdit() {
    test::ShowActive(&Window);
    Edit.setFocus();
  }

  /// The note under the box, empty when it shows none.
  QString Note() {
    const QString text = test::ShownNote(&Edit);
    if (QLabel* note = test::NoteOf(&Edit)) note->hide();
    return text;
  }

  /// Three hours from UTC, where Qt keeps the box's value: what is typed must come out the same there.
  test::ScopedTimeZone Zone{"Europe/Moscow"};
  QWidget Window;
  TDateEdit Edit{&Window};
};

TEST_F(DateEdit, TakesADateTypedInTheOrderOfItsFormatWithAnySeparatorsOrRefusesItWithANote) {
  const struct {
    const char* format;
    const char* before;  ///< Keys that place the caret or select.
    const char* typed;
    QDate date;
    const char* note = "";
  } cases[] = {
      // Over the whole date, with the box's own separator, with another one, the Russian keys of "." and ",", or
      // none; what is not typed keeps the year shown.
      {"MM/dd/yyyy", "Ctrl+A", "01/02/2027", QDate(2027, 1, 2)},
      {"MM/dd/yyyy", "Ctrl+A", "1/2/2027", QDate(2027, 1, 2)},
      {"MM/dd/yyyy", "Ctrl+A", "01.02.2027", QDate(2027, 1, 2)},
      {"MM/dd/yyyy", "Ctrl+A", "01022027", QDate(2027, 1, 2)},
      {"MM/dd/yyyy", "Ctrl+A", "3/5", QDate(2026, 3, 5)},
      {"dd.MM.yyyy", "Ctrl+A", "01.02.2027", QDate(2027, 2, 1)},
      {"dd.MM.yyyy", "Ctrl+A", "1/2/2027", QDate(2027, 2, 1)},
      {"dd.MM.yyyy", "Ctrl+A", "1ю2ю2027", QDate(2027, 2, 1)},
      {"dd.MM.yyyy", "Ctrl+A", "1б2б2027", QDate(2027, 2, 1)},
      {"dd.MM.yyyy", "Ctrl+A", "31.12", QDate(2026, 12, 31)},
      // A day that the month shown lacks, before the month or the year that has it.
      {"MM/dd/yyyy", "Ctrl+A", "2/29/2028", QDate(2028, 2, 29)},
      {"dd.MM.yyyy", "Ctrl+A", "29.02.2028", QDate(2028, 2, 29)},
      // Over a section, the rest stays.
      {"dd.MM.yyyy", "Home", "15", QDate(2026, 6, 15)},
      {"dd.MM.yyyy", "Home", "04", QDate(2026, 6, 4)},
      {"dd.MM.yyyy", "End", "2030", QDate(2030, 6, 15)},
      {"dd.MM.yyyy", "Home Right Right Right", "03", QDate(2026, 3, 15)},
      // No such date, or a year cut short: the date stays as it was, and the note shows one that the box takes.
      {"dd.MM.yyyy", "Ctrl+A", "31.02.2027", QDate(2026, 6, 15), "Takes a date such as 31.12.2026"},
      {"MM/dd/yyyy", "Ctrl+A", "2/30/2028", QDate(2026, 6, 15), "Takes a date such as 12/31/2026"},
      {"dd.MM.yyyy", "Ctrl+A", "01.02.27", QDate(2026, 6, 15), "Takes a date such as 31.12.2026"},
      // A day that Qt took as the 4th, moving on to the month by itself.
      {"dd.MM.yyyy", "Ctrl+A", "45.01.2027", QDate(2026, 6, 15), "Takes a date such as 31.12.2026"},
  };
  for (const auto& [format, before, typed, date, note] : cases) {
    Edit.setDisplayFormat(format);
    Edit.setDate(QDate(2026, 6, 15));
    for (const QString& key : QString(before).split(u' ')) Press(&Edit, key);
    Type(&Edit, typed);
    Press(&Edit, "Return");
    EXPECT_EQ(Edit.date(), date) << format << " " << before << " " << typed << ": " << Edit.text().toStdString();
    EXPECT_EQ(Note(), note) << format << " " << typed;
    // What was refused holds back the window that the box is in, and Enter only tells again why.
    EXPECT_EQ(Edit.Refused(), *note != 0) << format << " " << typed;
    if (Edit.Refused()) {
      Press(&Edit, "Return");
      EXPECT_EQ(Note(), note) << format << " " << typed;
    }
    Press(&Edit, "Tab");
    Edit.setFocus();
  }
}

TEST_F(DateEdit, TakesAWholeDatePastedWhereverTheCaretIsOrRefusesItWithANote) {
  Edit.setDisplayFormat("dd.MM.yyyy");
  const struct {
    const char* pasted;
    const char* keys;
    QDate date;
  } cases[] = {{"01.02.2027", "Ctrl+V", QDate(2027, 2, 1)},
               {" 1/2/2027 ", "Shift+Insert", QDate(2027, 2, 1)},
               {"01022027", "Ctrl+М", QDate(2027, 2, 1)}};
  for (const auto& [pasted, keys, date] : cases) {
    Edit.setDate(QDate(2026, 6, 15));
    ClipboardCopy(pasted);
    Press(&Edit, "End");
    Press(&Edit, keys);
    EXPECT_EQ(Edit.date(), date) << pasted << ": " << Edit.text().toStdString();
    EXPECT_EQ(Note(), "") << pasted;
  }
  Edit.setDate(QDate(2026, 6, 15));
  Press(&Edit, "End");
  ClipboardCopy("14.03.2027");
  ASSERT_TRUE(test::PasteFromMenu(Edit));
  EXPECT_EQ(Edit.date(), QDate(2027, 3, 14));
  for (const char* pasted : {"31.02.2027", "01.02.27", "next week"}) {
    ClipboardCopy(pasted);
    Press(&Edit, "Ctrl+V");
    EXPECT_EQ(Edit.date(), QDate(2027, 3, 14)) << pasted;
    EXPECT_EQ(Note(), "Takes a date such as 31.12.2027") << pasted;
  }
}

}  // namespace
}  // namespace salvent
