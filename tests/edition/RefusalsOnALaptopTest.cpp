// A Russian trader on a laptop's screen at 200%: each of his dialogs that sends an order, a deal or a transfer shows
// the note of a value that its box refuses whole, in sight under the box and within the screen.

#include <functional>

#include <QScreen>

#include <gmock/gmock.h>

#include "edition/dialogs/OrderDialog.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/transactions/frames/TransElemPricePMLFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

struct RefusalsOnALaptop : EditionTest {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    LogOn();
    Main->showNormal();
    Main->move(ZoomedLaptopScreen().availableGeometry().topLeft());
    Main->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return FillsTheWorkArea(*Main, ZoomedLaptopScreen()); }));
  }

  /// Focuses the dollar's row of that board in the instruments' window, opening it first.
  void FocusTheDollar(const char* board) {
    if (!Secs) Secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
    ASSERT_TRUE(Secs);
    ASSERT_TRUE(WaitFor([&] {
      return Focus({{"SECBOARD", board}, {"SECCODE", "USDRUB_TOM"}}) && Action("OrderFromMenu").isEnabled();
    }));
  }

  TfrBaseBrowse* Secs = nullptr;
};

TEST_F(RefusalsOnALaptop, ShowTheNoteOfARefusedValueWholeUnderItsBoxAndWithinTheScreen) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<QWidget*(TForm&)> box;
    const char* typed;
    const char* note;
  };
  const auto atPath = [](const char* path) { return [path](TForm& dialog) { return Child<QWidget>(&dialog, path); }; };
  const Case cases[] = {
      {"order",
       [&] {
         FocusTheDollar("DVNQ");
         Press(Main->focusWidget(), "F2");
       },
       [](TForm& dialog) -> QWidget* {
         return dynamic_cast<TdlgTransOrder&>(dialog).FindFrame<TfrmTransElemPricePML>()->PriceEdit();
       },
       "92,12345", "Цена: знаков после запятой — не более 4"},
      {"negdeal",
       [&] {
         FocusTheDollar("CNGD");
         Press(Main->focusWidget(), "F2");
       },
       atPath("frmPrice.edPrice"), "92,12345", "Цена: знаков после запятой — не более 4"},
      {"transfer", [&] { Action("Transfer").trigger(); }, atPath("frmValue.edOrderValue"), "1000,123",
       "Объём: знаков после запятой — не более 2"},
  };
  const QRect screen = ZoomedLaptopScreen().availableGeometry();
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    bool shown = false;
    Modals.Drive([&](TForm& dialog) {
      shown = true;
      Settle();
      QWidget* box = row.box(dialog);
      Click(box);
      Press(box, "Ctrl+A");
      Type(box, QString::fromUtf8(row.typed));
      EXPECT_TRUE(WaitForNote(box, QString::fromUtf8(row.note)));
      Settle();
      EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
      EXPECT_TRUE(InSight(box));
      // The note stands right under its box, so that it is read with it.
      const QLabel* note = NoteOf(box);
      ASSERT_TRUE(note);
      const QRect boxPlace(box->mapToGlobal(QPoint()), box->size());
      EXPECT_LE(std::abs(note->geometry().top() - boxPlace.bottom()), box->height());
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
      Picture(&dialog, QString("refused-laptop-%1-russian").arg(row.name));
      dialog.Close();
    });
    row.open();
    EXPECT_TRUE(WaitFor([&] { return shown; }));
  }
  EXPECT_THAT(Simulator.Transactions("ORDER"), IsEmpty());
  EXPECT_THAT(Simulator.Transactions("NEGDEAL"), IsEmpty());
  EXPECT_THAT(Simulator.Transactions("COMPLEX_TRANSFER"), IsEmpty());
}

}  // namespace
}  // namespace salvent
