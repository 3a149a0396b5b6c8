// What the taker's boxes of amount and duration take: what the trader typed stays as typed, refused in red with a note
// of what the box takes, until it is something that the instrument takes.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gmock/gmock.h>

#include "plugins/rfs/RfsDisplayFrame.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "tests/plugins/support/RfsTakerTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

using test::Child;
using test::Click;
using test::WaitFor;
using RfsTakerWindow = test::RfsTakerTest;

TEST_F(RfsTakerWindow, WritesAnAmountThatCameBeforeItsSecurityTheSecuritysWay) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  // A desktop's amount is in units, and stays so while the securities haven't come.
  security->SetKeyValue(Null);
  ASSERT_EQ(security->CurrentRow(), nullptr);
  Child<QComboBox>(taker, "cbAmount")->setEditText("3000000");
  security->SelectValue("USDRUB_TOM");
  EXPECT_EQ(test::TextOf(taker, "cbAmount"), "3M");
}

TEST_F(RfsTakerWindow, LosesNothingTypedAsTheAmountButRefusesWhatTheInstrumentDoesntTakeAndSaysWhatItTakes) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  Child<TVynLookupCombo>(taker, "SecCode")->SelectValue("USDRUB_TOM");
  auto* amount = Child<QComboBox>(taker, "cbAmount");
  const auto note = [&] { return test::NoteOf(amount); };
  // Unreadable, below a lot, above the instrument's largest, beyond 64 bits once in units, short, nothing.
  const QString typed[] = {"abc", "0.5K",   "10001M",          "18446744073710M", "-5", "1e400", "5млн",
                           "0",   "5.5.5M", QString(20, u'9'), "5 000 000 000M"};
  for (const QString& text : typed) {
    test::Fill(taker, "cbAmount", text);
    EXPECT_TRUE(test::WaitForNote(amount)) << text.toStdString();
    EXPECT_EQ(test::ShownNote(amount), taker->AmountLimitsText());
    if (text == "-5") {
      test::Picture(taker, "rfs-refused-amount");
      test::Picture(note(), "rfs-refused-amount-note");
    }
    EXPECT_FALSE(Child<QPushButton>(taker, "StartStop")->isEnabled()) << text.toStdString();
    // The note goes with the focus, and the text stays.
    test::Press(taker, "Tab");
    EXPECT_FALSE(amount->hasFocus() || note()->isVisible()) << text.toStdString();
    EXPECT_EQ(test::TextOf(taker, "cbAmount"), text);
    taker->StartAuction();
  }
  // A red amount that the focus comes back to tells again what it takes.
  test::Press(taker, "Tab");
  ASSERT_FALSE(note()->isVisible());
  QTest::mouseClick(amount->lineEdit(), Qt::LeftButton);
  ASSERT_TRUE(amount->hasFocus());
  EXPECT_TRUE(test::WaitForNote(amount));
  EXPECT_THAT(taker->AmountLimitsText().toStdString(), testing::StartsWith("Amount takes "));
  EXPECT_EQ(taker->AuctionID(), 0);
  EXPECT_TRUE(Auctions().empty());

  // Once it is right, the note goes and the amount is written the security's way.
  test::Fill(taker, "cbAmount", "2m");
  EXPECT_FALSE(note()->isVisible());
  EXPECT_TRUE(Child<QPushButton>(taker, "StartStop")->isEnabled());
  test::Press(taker, "Tab");
  EXPECT_EQ(test::TextOf(taker, "cbAmount"), "2M");

  // Gold goes in whole grams, which a note that named only the range left a trader who typed a fraction to guess.
  Child<TVynLookupCombo>(taker, "SecCode")->SelectValue("GLDRUB_TOM");
  test::Fill(taker, "cbAmount", "12345.5g");
  ASSERT_TRUE(test::WaitForNote(amount));
  EXPECT_THAT(test::ShownNote(amount).toStdString(), testing::EndsWith(" in lots of 1 g"));
}

// Another security's own amounts take the place of none typed and of one of the last security's amounts that the new
// one lacks: an amount that the trader typed stays, refused in red where the new security doesn't take it, rather than
// give way to the security's first amount, which Start would send.
TEST_F(RfsTakerWindow, KeepsTheAmountTypedWhenAnotherSecurityIsChosen) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  auto* amount = Child<QComboBox>(taker, "cbAmount");
  security->SelectValue("USDRUB_TOM");
  amount->setCurrentIndex(2);
  const QString chosen = test::TextOf(taker, "cbAmount");
  security->SelectValue("GLDRUB_TOM");
  EXPECT_EQ(test::TextOf(taker, "cbAmount"), "10 000 g") << chosen.toStdString();
  EXPECT_TRUE(Child<QPushButton>(taker, "StartStop")->isEnabled());

  test::Fill(taker, "cbAmount", "12345g");
  test::Press(taker, "Tab");
  const QString grams = test::TextOf(taker, "cbAmount");
  ASSERT_EQ(grams, "12 345 g");
  security->SelectValue("USDRUB_TOM");
  EXPECT_EQ(test::TextOf(taker, "cbAmount"), grams);
  EXPECT_FALSE(Child<QPushButton>(taker, "StartStop")->isEnabled());
  QTest::mouseClick(amount->lineEdit(), Qt::LeftButton);
  EXPECT_TRUE(test::WaitForNote(amount));
  EXPECT_EQ(test::ShownNote(amount), taker->AmountLimitsText());

  // An amount left empty takes the security's first one.
  test::Fill(taker, "cbAmount", "");
  security->SelectValue("GLDRUB_TOM");
  EXPECT_EQ(test::TextOf(taker, "cbAmount"), "10 000 g");

  security->SelectValue("USDRUB_TOM");
  test::Fill(taker, "cbAmount", "7m");
  test::Press(taker, "Tab");
  test::Fill(taker, "cbDuration", "30");
  EXPECT_EQ(StartedWith(taker, "QUANTITY"), "7000");
}

TEST_F(RfsTakerWindow, LosesNothingTypedAsTheDurationButTakesWholeSecondsAloneAndAsksForTheOneThatItShows) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  auto* duration = Child<QComboBox>(taker, "cbDuration");
  // What is no number of seconds, or one of more digits than the exchange's field of it holds, stays as typed, says
  // what the box takes and starts nothing; a box left empty or blank shows the duration that is asked for, and a
  // pasted number loses the spaces around it.
  for (const auto& [typed, shown] : {std::pair{"4a5", "4a5"},
                                     {"-20", "-20"},
                                     {"1.5", "1.5"},
                                     {"12345", "12345"},
                                     {"", "30"},
                                     {"  ", "30"},
                                     {" 60 ", "60"},
                                     {"9999", "9999"}}) {
    test::Fill(duration, typed);
    const bool refused = QString(typed) == shown && QString(typed) != "9999";
    EXPECT_EQ(test::ShownNote(duration).toStdString(), refused ? "Duration takes whole seconds, at most 4 digits" : "")
        << typed;
    if (QString(typed) == "12345") test::Picture(taker, "rfs-refused-duration");
    test::Press(taker, "Tab");
    EXPECT_EQ(duration->currentText(), shown) << typed;
  }
  ClipboardCopy("1 000");
  test::Fill(duration, "");
  test::Press(duration, "Ctrl+V");
  EXPECT_EQ(duration->currentText(), "1 000");
  Child<TVynLookupCombo>(taker, "SecCode")->SelectValue("USDRUB_TOM");
  test::Fill(taker, "cbAmount", "2m");
  EXPECT_FALSE(Child<QPushButton>(taker, "StartStop")->isEnabled());
  taker->StartAuction();
  EXPECT_TRUE(Auctions().empty());
  EXPECT_TRUE(duration->lineEdit()->hasFocus());

  const auto seconds = [](const std::string& time) {
    const int hhmmss = std::stoi(time);
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
  };
  ASSERT_NO_FATAL_FAILURE(Start(taker, "45"));
  EXPECT_EQ(duration->currentText(), "45");
  EXPECT_EQ(seconds(Auctions().back().at("ENDTIME")) - seconds(Auctions().back().at("STARTTIME")), 45);
}

TEST_F(RfsTakerWindow, ShowsTheFirstDurationForAStoredOneThatCouldNotHaveBeenTyped) {
  LogOnBoth();
  auto* action = dynamic_cast<TVynBrowseAction*>(&Action("RfsTakerFrame"));
  ASSERT_NE(action, nullptr);
  for (const char* stored : {"abc", "-5", "1e3"}) {
    const PVynContext context = action->CreateContext();
    context->GetParams().Put("DURATION", stored);
    const QPointer window =
        qobject_cast<TfrRfsDisplay*>(Main->MDIManager().AppendChild(&ClassOf<TfrRfsDisplay>(), context, {}, true));
    ASSERT_NE(window, nullptr) << stored;
    window->Display();
    ASSERT_NE(window->ActionFrame(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return Child<TVynLookupCombo>(window->ActionFrame(), "SecCode")->CurrentRow(); }));
    EXPECT_EQ(test::TextOf(window->ActionFrame(), "cbDuration"), "30") << stored;
    window->Frame()->Close();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
  }
}

}  // namespace
}  // namespace salvent
