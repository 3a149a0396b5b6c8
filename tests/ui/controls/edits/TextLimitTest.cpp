#include <functional>

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "tests/ui/controls/edits/EditMenu.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/controls/edits/SpinEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

using test::Press;

class TextLimit : public test::WindowTest {
protected:
  TextLimit() {
    Combo->SetStyle(lcsDropDown);
    for (QLineEdit* box : {&Plain, static_cast<QLineEdit*>(Combo)}) TTextLimit::Set(box, 5);
    caption.setBuddy(&Plain);
    comboCaption.setBuddy(Combo);
    test::ShowActive(&Window);
  }

  QWidget Window;
  QLabel caption{"&Reference:", &Window};
  QLineEdit Plain{&Window};
  QLabel comboCaption{"Client code:", &Window};
  TVynLookupCombo* Combo = new TVynLookupCombo(&Window);
  QLineEdit Other{&Window};
};

TEST_F(TextLimit, KeepsALongerPasteInRedAndRefusesItButStopsTypingAtTheLimit) {
  const std::pair<const char*, std::function<void(QLineEdit&)>> inputs[] = {
      {"Ctrl+V", [](QLineEdit& box) { Press(&box, "Ctrl+V"); }},
      {"Shift+Insert", [](QLineEdit& box) { Press(&box, "Shift+Ins"); }},
      {"menu", [](QLineEdit& box) { ASSERT_TRUE(test::PasteFromMenu(box)); }},
      {"program", [](QLineEdit& box) { box.setText("ABCDEFGH"); }},
  };
  const QColor usual = Other.palette().color(QPalette::Text);
  for (QLineEdit* box : {&Plain, static_cast<QLineEdit*>(Combo)}) {
    const QString note =
        box == &Plain ? "Reference takes at most 5 characters" : "Client code takes at most 5 characters";
    for (const auto& [input, paste] : inputs) {
      SCOPED_TRACE(std::string(input) + " into " + box->metaObject()->className());
      test::Fill(box, "");
      ClipboardCopy("ABCDEFGH");
      box->setFocus();
      paste(*box);
      EXPECT_EQ(box->text(), "ABCDEFGH");
      EXPECT_TRUE(TTextLimit::Exceeded(box));
      EXPECT_EQ(FindRefusedBox(&Window), box);
      EXPECT_EQ(box->palette().color(QPalette::Text), RefusedTextColor);
      EXPECT_TRUE(test::WaitForNote(box, note));

      // Once it is short enough, the box takes it and looks as any other.
      Press(box, "End, Backspace, Backspace, Backspace");
      EXPECT_EQ(box->text(), "ABCDE");
      EXPECT_EQ(FindRefusedBox(&Window), nullptr);
      EXPECT_EQ(box->palette().color(QPalette::Text), usual);
      EXPECT_FALSE(test::NoteOf(box)->isVisible());
    }

    // A key that would type past the limit is lost, and the note says why.
    test::Fill(box, "ABCDEFGH");
    EXPECT_EQ(box->text(), "ABCDE");
    EXPECT_FALSE(TTextLimit::Exceeded(box));
    EXPECT_TRUE(test::WaitForNote(box, note));
    // Over a selection there is room again.
    Press(box, "Shift+Left, Shift+Left");
    test::Type(box, "XYZ");
    EXPECT_EQ(box->text(), "ABCXY");
  }
}

TEST_F(TextLimit, CountsNoBlanksAroundAValueTypedOrPasted) {
  // The text given, and what the box holds once it is typed: a blank within the value counts.
  const std::pair<const char*, const char*> cases[] = {
      {" ABCDE ", " ABCDE "},
      {"  ABCDE  ", "  ABCDE  "},
      {"AB CDE", "AB CD"},
      {" ABCDEF ", " ABCDE "},
  };
  for (QLineEdit* box : {&Plain, static_cast<QLineEdit*>(Combo)}) {
    for (const auto& [given, typed] : cases) {
      SCOPED_TRACE(std::string(given) + " into " + box->metaObject()->className());
      test::Fill(box, given);
      EXPECT_EQ(box->text(), typed);
      EXPECT_FALSE(TTextLimit::Exceeded(box));
      test::Fill(box, "");
      ClipboardCopy(given);
      Press(box, "Ctrl+V");
      EXPECT_EQ(box->text(), given);
      EXPECT_EQ(TTextLimit::Exceeded(box), QString(given).trimmed().size() > 5);
    }
  }
}

TEST_F(TextLimit, LeavesTheNoteOfWhatElseTheBoxTakes) {
  // Another check of the box tells as the user types, and the limit hears of the change after it.
  const QString digits = "Reference takes no digits";
  QObject::connect(&Plain, &QLineEdit::textEdited, &Window, [&] { TInputNote::Of(&Plain).Show(digits); });
  Plain.setFocus();
  test::Type(&Plain, "A1");
  EXPECT_EQ(Plain.text(), "A1");
  EXPECT_TRUE(test::WaitForNote(&Plain, digits));
}

TEST_F(TextLimit, PointsAtTheBoxThatRefusesItsText) {
  Plain.setText("ABCDEFGH");
  Other.setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return Other.hasFocus(); }));
  EXPECT_TRUE(PointAtRefusal(FindRefusedBox(&Window)));
  EXPECT_TRUE(Plain.hasFocus());
  EXPECT_TRUE(test::WaitForNote(&Plain, "Reference takes at most 5 characters"));
  // A box that the user can't reach refuses nothing.
  Plain.hide();
  EXPECT_EQ(FindRefusedBox(&Window), nullptr);
  EXPECT_FALSE(PointAtRefusal(FindRefusedBox(&Window)));
}

TEST_F(TextLimit, RefusesNothingInABoxWhoseTextTheUserCantMend) {
  const std::pair<const char*, std::function<void(bool)>> locks[] = {
      {"read-only",
       [this](bool locked) {
         Plain.setReadOnly(locked);
         Combo->setReadOnly(locked);
       }},
      {"list style",
       [this](bool locked) {
         Plain.setProperty(ChosenText, locked);
         Combo->SetStyle(locked ? lcsDropDownList : lcsDropDown);
       }},
  };
  const QColor usual = Other.palette().color(QPalette::Text);
  for (const auto& [lock, locked] : locks) {
    SCOPED_TRACE(lock);
    locked(true);
    Plain.setText("ABCDEFGH");
    Combo->setText("ABCDEFGH");
    EXPECT_EQ(FindRefusedBox(&Window), nullptr);
    EXPECT_EQ(Plain.palette().color(QPalette::Text), usual);
    // Once the user can write in the box, he is told to make its text shorter.
    locked(false);
    EXPECT_EQ(FindRefusedBox(&Window), &Plain);
    EXPECT_EQ(Plain.palette().color(QPalette::Text), RefusedTextColor);
    Plain.clear();
    Combo->clear();
  }
  // So with a number beyond the range of a read-only spin box.
  TKelmaSpinEdit spin(&Window);
  spin.setRange(1, 5);
  spin.show();
  spin.findChild<QLineEdit*>()->setText("9");
  EXPECT_EQ(FindRefusedBox(&Window), &spin);
  spin.setReadOnly(true);
  EXPECT_EQ(FindRefusedBox(&Window), nullptr);
}

}  // namespace
}  // namespace salvent
