#include <random>
#include <tuple>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/platform/support/Values.h"
#include "tests/ui/controls/edits/EditMenu.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/SpinEdit.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

using test::Press;

class NumberEdit : public test::WindowTest {
protected:
  NumberEdit() {
    Edit.SetFormat(nefFixed);
    Edit.SetPrecision(2);
    test::ShowActive(&Window);
    Edit.setFocus();
  }

  QString Typed(const QString& keys) {
    Edit.Clear();
    test::Type(&Edit, keys);
    return Edit.text();
  }

  QWidget Window;
  TKelmaNumberEdit Edit{&Window};
  QLineEdit Other{&Window};
};

TEST_F(NumberEdit, TypesTheDecimalMarkWithAnyOfItsKeysAndExpandsMagnitudeLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"1,5", "1.5"},    {"1/25", "1.25"},  {"1ю5", "1.5"},           {"2Б25", "2.25"}, {"t", "000"},
      {"2.5h", "200.5"}, {"3ь", "3000000"}, {"1mm", "1000000000000"}, {"1 234", "1234"}};
  for (const auto& [keys, text] : cases) {
    EXPECT_EQ(Typed(keys), text) << keys;
    EXPECT_TRUE(Edit.Valid()) << keys;
  }
  EXPECT_TRUE(Edit.Modified);
}

TEST_F(NumberEdit, LosesNothingTypedButRefusesWhatItCantTakeAndNamesTheFieldAndWhatItTakes) {
  QLabel caption("&Limit price:", &Window);
  caption.setBuddy(&Edit);
  Edit.SetMaxLength(9);
  Edit.SetPrecision(4);
  const auto note = [&] { return test::NoteOf(&Edit); };
  const QString limits = "Limit price takes numbers from 0 to 99,999.9999";
  // What the box can't take stays as it was typed, holds no value, and the user learns why: the minus sign, a digit
  // too many, a zero too many, a decimal too many, a second separator, an exponent, a letter. Where the decimals alone
  // or a plus sign alone are wrong, the note says so.
  const QString decimals = "Limit price takes at most 4 decimals";
  const QString plus = "Limit price takes no \"+\" sign";
  const QString marks =
      "Limit price takes one decimal point, which the comma key types too; the box groups the digits itself";
  for (const auto& [keys, text, told] : {std::tuple{"-5", "-5", limits},
                                         {"+5", "+5", plus},
                                         {"+92.5", "+92.5", plus},
                                         {"+99999999999", "+99999999999", limits},
                                         {"99999999999", "99999999999", limits},
                                         {"999t", "999000", limits},
                                         {"1.23456", "1.23456", decimals},
                                         {"-1.23456", "-1.23456", limits},
                                         {"123456.78901", "123456.78901", limits},
                                         {"5.5.5", "5.5.5", marks},
                                         {"1,000.50", "1.000.50", marks},
                                         {"1e30", "1e30", limits},
                                         {"-+a 7", "-+a7", limits}}) {
    Edit.HideLimits();
    EXPECT_EQ(Typed(keys), text) << keys;
    EXPECT_TRUE(Edit.Refused() && !Edit.Valid()) << keys;
    EXPECT_TRUE(test::WaitForNote(&Edit, told)) << keys;
  }
  EXPECT_THROW(Edit.AsFixed(), EInvalidOperation);

  // So with a paste, after which the caret is where it was. The note stays while the user types on, and goes once the
  // field is left; the text stays, in red.
  Edit.Clear();
  Edit.HideLimits();
  ClipboardCopy("123456");
  Press(&Edit, "Ctrl+V");
  EXPECT_TRUE(test::WaitForNote(&Edit, limits));
  test::Type(&Edit, "1");
  EXPECT_TRUE(note()->isVisible());
  Other.setFocus();
  EXPECT_TRUE(test::WaitFor([&] { return !note()->isVisible(); }));
  EXPECT_EQ(Edit.text(), "1123456");
  EXPECT_TRUE(Edit.Refused());
  EXPECT_NE(Edit.palette().color(QPalette::Text), Other.palette().color(QPalette::Text));
  // Coming back to the red box, the user reads again what it takes.
  Press(&Other, "Shift+Tab");
  ASSERT_TRUE(Edit.hasFocus());
  EXPECT_TRUE(test::WaitForNote(&Edit, limits));

  // Once it is right, the edit holds the number and looks as any other, and says nothing when it is come back to.
  Press(&Edit, "End, Backspace, Backspace, Backspace");
  EXPECT_FALSE(note()->isVisible());
  Other.setFocus();
  Press(&Other, "Shift+Tab");
  ASSERT_TRUE(Edit.hasFocus());
  EXPECT_FALSE(note()->isVisible());
  EXPECT_FALSE(Edit.Refused());
  EXPECT_EQ(Edit.AsFixed(), TFixed(1123, 0));
  EXPECT_EQ(Edit.palette().color(QPalette::Text), Other.palette().color(QPalette::Text));

  Edit.SetOptions(neoNegativeAllowed);
  caption.setBuddy(nullptr);
  Edit.setPlaceholderText("Position");
  EXPECT_EQ(Typed("-5"), "-5");
  EXPECT_TRUE(Edit.Valid());
  EXPECT_EQ(Edit.LimitsText(), "Position takes numbers from -9,999.9999 to 99,999.9999");
  EXPECT_EQ(Typed("+5"), "+5");
  EXPECT_EQ(Edit.LimitsText(), "Position takes no \"+\" sign");
  Edit.SetPrecision(0);
  EXPECT_EQ(Typed("-1.5"), "-1.5");
  EXPECT_EQ(Edit.LimitsText(), "Position takes whole numbers only");
  Edit.SetPrecision(1);
  EXPECT_EQ(Typed("-1.25"), "-1.25");
  EXPECT_EQ(Edit.LimitsText(), "Position takes at most one decimal");
}

TEST_F(NumberEdit, RefusesANumberBelowItsLeastAndTellsWhereItsNumbersBegin) {
  Edit.SetFormat(nefInteger);
  Edit.SetMaxLength(5);
  Edit.SetLeast(TNumberEditValue{1, 0});
  const auto note = [&] { return test::NoteOf(&Edit); };
  const QString limits = "Takes numbers from 1 to 99,999";
  for (const char* keys : {"0", "00", "-1"}) {
    Edit.HideLimits();
    EXPECT_EQ(Typed(keys), keys);
    EXPECT_TRUE(Edit.Refused() && Edit.IsZeroOrNull()) << keys;
    EXPECT_TRUE(test::WaitForNote(&Edit, limits)) << keys;
  }
  EXPECT_TRUE((Typed("05"), Edit.Valid()));
  EXPECT_FALSE(note()->isVisible());
  // A spin stops at it, also from a number below it.
  Edit.SetText("1");
  Press(&Edit, "Down");
  EXPECT_EQ(Edit.Text(), "1");
  // A number that the program gives below it, as a stored one may be, stays as it is and is refused; the note waits
  // for the user to come to the box.
  Other.setFocus();
  for (const auto& set : {+[](TKelmaNumberEdit& edit) { edit.SetAsInteger(0); },
                          +[](TKelmaNumberEdit& edit) { edit.PutValueOrClear(Variant(0.0)); }}) {
    set(Edit);
    EXPECT_EQ(Edit.text(), "0");
    EXPECT_TRUE(Edit.Refused());
    EXPECT_FALSE(note()->isVisible());
    Edit.setFocus();
    EXPECT_TRUE(test::WaitForNote(&Edit, limits));
    Press(&Edit, "Down");
    EXPECT_EQ(Edit.Text(), "1");
    EXPECT_TRUE(Edit.Valid());
    Other.setFocus();
  }
  EXPECT_FALSE(Edit.WithinLimits(0));
  EXPECT_TRUE(Edit.WithinLimits(1));

  Edit.SetFormat(nefFixed);
  Edit.SetPrecision(2);
  Edit.SetLeast(TNumberEditValue{5, 1});
  EXPECT_TRUE((Typed("0,49"), Edit.Refused()));
  EXPECT_EQ(Edit.LimitsText(), "Takes numbers from 0.50 to 999.99");
  EXPECT_TRUE((Typed("0.5"), Edit.Valid()));
  // A least that comes above the number which the box holds refuses it, and one that goes takes it back.
  Edit.SetLeast(TNumberEditValue{6, 1});
  EXPECT_TRUE(Edit.Refused());
  Edit.SetLeast(std::nullopt);
  EXPECT_TRUE(Edit.Valid());
}

TEST_F(NumberEdit, PutsBackATypedTextAsItStandsAndRefusesWhatItNoLongerTakes) {
  Other.setFocus();
  int changes = 0;
  QObject::connect(&Edit, &TKelmaNumberEdit::OnChange, [&] { ++changes; });
  // Typed for a box of four decimals, put back into one of two: neither rounded nor taken.
  Edit.SetTypedText("92.4951");
  EXPECT_EQ(Edit.text(), "92.4951");
  EXPECT_TRUE(Edit.Refused() && !Edit.Valid());
  EXPECT_EQ(changes, 1);
  Edit.setFocus();
  Other.setFocus();
  EXPECT_EQ(Edit.text(), "92.4951");
  // Once the box takes it again, it holds it.
  Edit.SetPrecision(4);
  EXPECT_TRUE(Edit.Valid());
  EXPECT_EQ(Edit.AsFixed(), TFixed(924951, 4));
  Edit.SetTypedText("7.5");
  EXPECT_EQ(Edit.text(), "7.5000");
  EXPECT_TRUE(Edit.Valid());
}

TEST_F(NumberEdit, TellsOnTheFocusWhatARefusedNumberTakesInTheCaptionAndFontThatTheBoxHasByThen) {
  // A window being set up gives its boxes their numbers first, and their captions and font after.
  QLabel caption("&Price:", &Window);
  caption.setBuddy(&Edit);
  Edit.SetFormat(nefInteger);
  Edit.SetMaxLength(5);
  Edit.SetLeast(TNumberEditValue{1, 0});
  Other.setFocus();
  Edit.SetAsInteger(0);
  ASSERT_TRUE(Edit.Refused());
  caption.setText("&Limit price:");
  QFont larger = Edit.font();
  larger.setPointSizeF(2 * larger.pointSizeF());
  Edit.setFont(larger);
  Edit.setFocus();
  EXPECT_TRUE(test::WaitForNote(&Edit, "Limit price takes numbers from 1 to 99,999"));
  EXPECT_EQ(test::NoteOf(&Edit)->margin(), Edit.fontMetrics().height() / 4);
}

TEST_F(NumberEdit, LeavesTheBoxUnderItsNoteToTheMouse) {
  // The next box of a form lies under the note, which the user may click before the note has gone.
  Window.resize(Window.width(), 3 * Edit.height());
  Other.setGeometry(Edit.x(), Edit.geometry().bottom() + 1, Edit.width(), Edit.height());
  Edit.SetMaxLength(3);
  test::Type(&Edit, "12345");
  ASSERT_TRUE(test::WaitForNote(&Edit));
  QLabel* note = test::NoteOf(&Edit);
  const QPoint point = Other.mapToGlobal(QPoint(4, Other.height() / 2));
  ASSERT_TRUE(note->geometry().contains(point));
  QTest::mouseClick(note, Qt::LeftButton, {}, note->mapFromGlobal(point));
  EXPECT_TRUE(test::WaitFor([&] { return Other.hasFocus(); }));
  EXPECT_FALSE(note->isVisible());
}

TEST_F(NumberEdit, ShowsWhatItTakesWithinTheScreenWhereTheBoxStandsAtItsEdge) {
  QLabel caption("&Limit of the account's cash position:", &Window);
  caption.setBuddy(&Edit);
  const QRect area = Window.screen()->availableGeometry();
  const auto note = [&] { return test::NoteOf(&Edit); };
  Edit.move(0, 0);
  Window.setFixedSize(Edit.size());
  // The box at the right edge of the screen, and then at its bottom right corner.
  for (const QPoint corner : {QPoint(area.right(), area.center().y()), area.bottomRight()}) {
    Edit.HideLimits();
    Window.setGeometry(QRect(corner - QPoint(Window.width(), Window.height()) + QPoint(1, 1), Window.size()));
    ASSERT_TRUE(test::WaitFor([&] { return area.contains(Edit.rect().translated(Edit.mapToGlobal(QPoint()))); }));
    Typed("-5");
    ASSERT_TRUE(test::WaitForNote(&Edit));
    const QRect box = Edit.rect().translated(Edit.mapToGlobal(QPoint()));
    EXPECT_GT(note()->width(), Edit.width());
    EXPECT_TRUE(area.contains(note()->frameGeometry()))
        << note()->frameGeometry().x() << ',' << note()->frameGeometry().y();
    EXPECT_FALSE(note()->frameGeometry().intersects(box));
  }
}

TEST_F(NumberEdit, ShowsTheWholeNoteOfAFieldWithALongNameWithinTheScreen) {
  QLabel caption(&Window);
  caption.setBuddy(&Edit);
  const QRect area = Window.screen()->availableGeometry();
  const auto note = [&] { return test::NoteOf(&Edit); };
  // Notes wider than two thirds of the screen, and wider than the screen itself.
  for (const int width : {area.width() * 5 / 6, area.width() * 3 / 2}) {
    QString name = "Limit";
    while (Edit.fontMetrics().horizontalAdvance(name) < width) name += " of the clearing organisation";
    caption.setText(name + ':');
    Edit.HideLimits();
    Typed("1.234");
    ASSERT_TRUE(test::WaitForNote(&Edit)) << width;
    const QRect text = note()->contentsRect().marginsRemoved(QMargins() + note()->margin());
    const QRect needed = note()->fontMetrics().boundingRect(text, Qt::TextWordWrap, note()->text());
    EXPECT_TRUE(text.contains(needed)) << width << ": " << needed.width() << 'x' << needed.height() << " in "
                                       << text.width() << 'x' << text.height();
    EXPECT_TRUE(area.contains(note()->frameGeometry())) << width;
  }
}

TEST_F(NumberEdit, KeepsItsNoteWithinTheWindowBrokenIntoLinesWhereItIsWiderThanTheWindow) {
  QLabel caption(&Window);
  caption.setBuddy(&Edit);
  const auto note = [&] { return test::NoteOf(&Edit); };
  const int line = Edit.fontMetrics().averageCharWidth();
  Window.setFixedSize(60 * line, 12 * Edit.height());
  // The box at the window's right edge, and at its bottom right corner, where the note goes above it.
  for (const int top : {Edit.height(), Window.height() - Edit.height()}) {
    Edit.move(Window.width() - Edit.width(), top);
    // A note narrower than the window, which stays on one line, and one wider, which takes more.
    for (const int characters : {20, 90}) {
      QString name = "Limit";
      while (Edit.fontMetrics().horizontalAdvance(name) < characters * line) name += " of the clearing organisation";
      caption.setText(name + ':');
      Edit.HideLimits();
      Typed("1.234");
      ASSERT_TRUE(test::WaitForNote(&Edit)) << top << ' ' << characters;
      const QRect box = Edit.rect().translated(Edit.mapToGlobal(QPoint()));
      const QRect shown = note()->frameGeometry();
      EXPECT_TRUE(Window.geometry().contains(shown)) << top << ' ' << characters << ": " << shown.x() << ','
                                                     << shown.y() << ' ' << shown.width() << 'x' << shown.height();
      EXPECT_FALSE(shown.intersects(box)) << top << ' ' << characters;
      const QRect text = note()->contentsRect().marginsRemoved(QMargins() + note()->margin());
      const QRect needed = note()->fontMetrics().boundingRect(text, Qt::TextWordWrap, note()->text());
      EXPECT_TRUE(text.contains(needed)) << top << ' ' << characters;
      EXPECT_EQ(note()->wordWrap(), characters > 60) << top << ' ' << characters;
    }
  }
}

TEST_F(NumberEdit, KeepsItsNoteUnderTheBoxAndWithinTheWindowWhileTheWindowMovesOrNarrows) {
  QLabel caption("Limit of the clearing organisation:", &Window);
  caption.setBuddy(&Edit);
  const int line = Edit.fontMetrics().averageCharWidth();
  Window.setFixedSize(70 * line, 12 * Edit.height());
  Edit.move(Window.width() - Edit.width(), Edit.height());
  Typed("1.234");
  ASSERT_TRUE(test::WaitForNote(&Edit));
  // As a dialog that arranges itself for its screen, or comes back inside the work area, once its box has a note.
  const std::pair<QPoint, int> changes[] = {{{40, 30}, 70}, {{-20, 10}, 45}};
  for (const auto& [by, characters] : changes) {
    Window.move(Window.pos() + by);
    Window.setFixedSize(characters * line, Window.height());
    Edit.move(Window.width() - Edit.width(), Edit.height());
    const auto placed = [&] {
      const QRect note = test::NoteOf(&Edit)->frameGeometry();
      return Window.geometry().contains(note) && note.top() == Edit.mapToGlobal(QPoint(0, Edit.height())).y();
    };
    EXPECT_TRUE(test::WaitFor(placed, 1000))
        << characters << ": " << test::NoteOf(&Edit)->x() << '+' << test::NoteOf(&Edit)->width() << " in " << Window.x()
        << '+' << Window.width();
    EXPECT_TRUE(test::NoteOf(&Edit)->isVisible()) << characters;
  }
}

TEST_F(NumberEdit, RefusesWhatTheLengthPrecisionAndSignLeaveNoRoomFor) {
  Edit.SetMaxLength(4);
  const std::pair<const char*, bool> cases[] = {{"12.34", true}, {"123", false}, {"1.234", false}};
  for (const auto& [keys, taken] : cases) {
    EXPECT_EQ(Typed(keys), keys);
    EXPECT_EQ(Edit.Valid(), taken) << keys;
  }
  Edit.SetOptions({neoSignRequired, neoNegativeAllowed});
  EXPECT_FALSE((Typed("12"), Edit.Valid()));
  EXPECT_TRUE((Typed("-1.3"), Edit.Valid()));
  // A text given by the program is not held to the rules.
  Edit.SetText("12345");
  EXPECT_FALSE(Edit.Refused());
}

TEST_F(NumberEdit, KeepsAPasteThatIsNoNumberItTakesButRefusesIt) {
  for (const auto& [pasted, taken] : {std::pair{"1,5", false}, {"1e3", false}, {"1.234", false}, {"12.5", true}}) {
    Edit.Clear();
    ClipboardCopy(pasted);
    Press(&Edit, "Ctrl+V");
    EXPECT_EQ(Edit.text(), pasted);
    EXPECT_EQ(Edit.Valid(), taken) << pasted;
  }
}

TEST_F(NumberEdit, KeepsTheCaretBeforeWhatIsPastedByKeysOrFromItsMenu) {
  const auto pasteAtOne = [&](const std::function<void()>& paste) {
    Edit.SetText("12");
    Edit.setCursorPosition(1);
    ClipboardCopy("34");
    paste();
    return std::pair(Edit.Text(), Edit.cursorPosition());
  };
  EXPECT_EQ(pasteAtOne([&] { Press(&Edit, "Ctrl+V"); }), std::pair(QString("1342"), 1));
  EXPECT_EQ(pasteAtOne([&] { ASSERT_TRUE(test::PasteFromMenu(Edit)); }), std::pair(QString("1342"), 1));
}

TEST_F(NumberEdit, TakesANumberPastedAsTheLanguageShowsItAndShowsItSo) {
  Edit.SetThousands(true);
  const auto pasted = [&](const QString& text) {
    Edit.Clear();
    ClipboardCopy(text);
    Press(&Edit, "Ctrl+V");
    return Edit.Text();
  };
  // A comma groups in English, so that "1,5" is no number; blanks group as the Russian terminal shows a number, but
  // not amid commas, and a tab or a line's end, as between two cells of a table, groups nothing in either language.
  const QString nbsp(QChar::Nbsp);
  for (const auto& [text, bare] : {std::pair{QString("1,234,567.5"), QString("1234567.5")},
                                   {"1,5", "1,5"},
                                   {"12,34.5", "12,34.5"},
                                   {"1 000", "1000"},
                                   {"1" + nbsp + "234" + nbsp + "567.5", "1234567.5"},
                                   {"1 234,567", "1 234,567"},
                                   {"12\t345", "12\t345"},
                                   {"12\n345", "12\n345"},
                                   {"1 23", "1 23"}}) {
    EXPECT_EQ(pasted(text), bare) << text.toStdString();
  }
  EXPECT_TRUE(Edit.Refused());

  const TScopedLocale russian("ru_RU");
  for (const auto& [text, bare] : {std::pair{"1" + nbsp + "234" + nbsp + "567,5", QString("1234567,5")},
                                   {"1 234 567,5", "1234567,5"},
                                   {"1 234 567.5", "1234567,5"},
                                   {"0.5", "0,5"},
                                   {"1 23,5", "1 23,5"},
                                   {"12\t345,5", "12\t345,5"},
                                   {"1,2.5", "1,2.5"}}) {
    EXPECT_EQ(pasted(text), bare) << text.toStdString();
  }
  pasted("1 234 567,5");
  Other.setFocus();
  EXPECT_EQ(Edit.text(), "1" + nbsp + "234" + nbsp + "567,50");
}

TEST_F(NumberEdit, AlwaysShowsTheValueThatItAnswers) {
  Edit.SetMaxLength(6);
  Edit.SetOptions(neoNegativeAllowed);
  Edit.SetThousands(true);
  const char* const keys[] = {"1",    "9",    "0",           ".",  "-",      "T",      "Backspace", "Del",
                              "Left", "Home", "Shift+Right", "Up", "Ctrl+Z", "Ctrl+X", "Ctrl+V"};
  std::mt19937 random(1);
  for (int step = 0; step < 3000; ++step) {
    Edit.setFocus();
    Press(&Edit, keys[random() % std::size(keys)]);
    if (step % 9 == 0) Other.setFocus();
    // Unless it refuses what the user typed, and answers no value.
    const auto shown = Edit.Refused() ? std::nullopt : TextToValue(Edit.text().remove(u','));
    ASSERT_EQ(shown.has_value(), Edit.Valid()) << step;
    if (shown) ASSERT_EQ(CompareValue(*shown, Edit.AsValue()), 0) << step;
  }
}

TEST_F(NumberEdit, GroupsDigitsOnlyWithoutTheFocusAndReportsOnlyNewNumbers) {
  Edit.SetThousands(true);
  Typed("01234567.5");
  int changes = 0;
  QObject::connect(&Edit, &TKelmaNumberEdit::OnChange, [&] { ++changes; });
  Other.setFocus();
  EXPECT_EQ(Edit.text(), "1,234,567.50");
  Edit.setFocus();
  EXPECT_EQ(Edit.text(), "1234567.50");
  EXPECT_EQ(changes, 0);

  Edit.clear();
  EXPECT_EQ(changes, 1);
  EXPECT_THROW(Edit.AsFixed(), EInvalidOperation);
}

TEST_F(NumberEdit, RoundsAndClampsWhatItIsGiven) {
  Edit.SetAsDouble(0.285);
  EXPECT_EQ(Edit.Text(), "0.29");
  Edit.SetAsFixed({5, -2});
  EXPECT_EQ(Edit.Text(), "500.00");
  Edit.SetAsDouble(1e30);
  EXPECT_EQ(Edit.Text(), "9999999999999999.99");
  Edit.SetAsInteger(-1);
  EXPECT_EQ(Edit.Text(), "0.00");
  Edit.SetText("-2.5");
  EXPECT_EQ(Edit.AsInteger(), -3);
  Edit.SetText("1.00005");
  EXPECT_EQ(Edit.AsCurrency().Units, 10001);

  Edit.SetFormat(nefFloat);
  Edit.SetMaxLength(5);
  Edit.SetAsDouble(3.14159);
  EXPECT_EQ(Edit.Text(), "3.1416");
  Edit.SetOptions(neoSignRequired);
  EXPECT_EQ(Edit.Text(), "+3.142");
}

// A dialog that keeps a typed amount as a double and gives it back gets the amount as it was typed, up to the cents of
// fourteen integer digits; beyond that the double holds no nearer value.
TEST_F(NumberEdit, GetsBackATypedAmountThatWentThroughADouble) {
  Edit.SetOptions(neoNegativeAllowed);
  const std::pair<const char*, const char*> cases[] = {
      {"12345678901234.56", "12345678901234.56"}, {"-12345678901234.56", "-12345678901234.56"},
      {"99999999999999.98", "99999999999999.98"}, {"99999999999999.99", "99999999999999.98"},
      {"12345678901234.50", "12345678901234.50"}, {"1234567890123.45", "1234567890123.45"},
      {"100000000000000", "100000000000000.00"},  {"0.29", "0.29"},
  };
  for (const auto& [typed, back] : cases) {
    SCOPED_TRACE(typed);
    Typed(typed);
    Edit.SetAsDouble(Edit.AsDouble());
    EXPECT_EQ(Edit.Text(), back);
  }
  const TScopedLocale russian("ru_RU");
  Typed("12345678901234,56");
  Edit.SetAsDouble(Edit.AsDouble());
  EXPECT_EQ(Edit.Text(), "12345678901234,56");
}

TEST_F(NumberEdit, SpinsOntoItsGridAndStopsAtTheLimits) {
  Edit.SetOptions({neoMultipleOfIncrement, neoNegativeAllowed});
  Edit.SetIncrement(0.25);
  Edit.OnGetSpinOrigin = [](TNumberEditValue& origin) { origin = {7, 0}; };
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"1.10", "Up", "1.25"},    {"1.10", "Down", "1.00"},   {"1.25", "Down", "1.00"},
      {"-1.10", "Up", "-1.00"},  {"-1.10", "Down", "-1.25"}, {"1.00", "Shift+Up", "26.00"},
      {"", "Ctrl+Down", "4.50"}, {"1.00", "Alt+Up", "1.00"}, {"9999999999999999.90", "Up", "9999999999999999.99"}};
  for (const auto& [before, key, after] : cases) {
    Edit.SetText(before);
    Press(&Edit, key);
    EXPECT_EQ(Edit.Text(), after) << before << key;
  }

  const TNumberRules fine{.Format = nefFloat, .Increment = 0.001};
  EXPECT_EQ(fine.ValueToText(fine.Spin({900'000'000'000'000'000, 0}, 1000)), "900000000000000001");
}

TEST_F(NumberEdit, ASpinBoxTakesAWholeNumberPastedGroupedAsTheLanguageShowsIt) {
  TKelmaSpinEdit spin(&Window);
  spin.setRange(1, 1440);
  spin.show();
  auto* line = spin.findChild<QLineEdit*>();
  const auto pasted = [&](const QString& text) {
    line->clear();
    ClipboardCopy(text);
    Press(line, "Ctrl+V");
    return spin.text();
  };
  const QString nbsp(QChar::Nbsp);
  for (const auto& [text, bare] : {std::pair{QString("1 000"), QString("1000")},
                                   {"1" + nbsp + "000", "1000"},
                                   {" 30\n", "30"},
                                   {"2 000", "2000"}}) {
    EXPECT_EQ(pasted(text), bare) << text.toStdString();
  }
  // Beyond the range, and so refused with a note of the range rather than dropped.
  EXPECT_TRUE(spin.Refused());

  const TScopedLocale russian("ru_RU");
  EXPECT_EQ(pasted("1 000"), "1000");
  EXPECT_EQ(spin.value(), 1000);
}

}  // namespace
}  // namespace salvent
