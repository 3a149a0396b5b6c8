#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/basic/WrappedCheckBox.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/forms/ScreenPlacement.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

using namespace test;

/// A switch whose sentence is longer than a laptop's screen at 200% is wide, above a list.
struct TSwitchDialog : TdlgBaseOkCancel {
  explicit TSwitchDialog(bool sizeable) : TdlgBaseOkCancel(MainForm()) {
    if (sizeable) SetBorderStyle(TFormBorderStyle::Sizeable);
    SetContent(Column{Switch, MinSize(Names, 30, 6)});
  }

  TWrappedCheckBox* Switch = Add<TWrappedCheckBox>(
      "Switch",
      "Turn on the maximum buy and sell intraday positions limits of every security of every board, in lots, "
      "and the limits of money positions of every trading account and every client code of the firm");
  QListWidget* Names = Add<QListWidget>("Names");
};

class WrappedCheckBox : public WindowTest {
protected:
  WrappedCheckBox() { SetMainForm(Main); }

  TfmBase* Main = Open<TfmBase>();
};

TEST_F(WrappedCheckBox, BreaksItsCaptionIntoLinesOnANarrowScreenAndLooksAsAnyCheckBoxElsewhere) {
  const QRect tall = Main->screen()->availableGeometry();
  const QRect zoomed = ZoomedLaptopScreen().availableGeometry();
  for (const bool sizeable : {false, true}) {
    Main->SetBounds({tall.topLeft() + QPoint(100, 100), QSize(500, 400)});
    auto* wide = Open<TSwitchDialog>(sizeable);
    const QCheckBox plain(wide->Switch->text());
    EXPECT_EQ(wide->Switch->size(), plain.sizeHint()) << sizeable;
    // A caption that grows once shown has the room of its line, where the dialog follows its content.
    if (!sizeable) {
      wide->Switch->setText(wide->Switch->text() + ", from today");
      const QCheckBox longer(wide->Switch->text());
      EXPECT_TRUE(WaitFor([&] { return wide->Switch->size() == longer.sizeHint(); }));
    }

    Main->SetBounds({zoomed.topLeft() + QPoint(50, 50), QSize(500, 300)});
    auto* dialog = Open<TSwitchDialog>(sizeable);
    EXPECT_FALSE(TBodyScroller::Of(*dialog)) << sizeable;
    const QRect whole(dialog->pos(), dialog->size().grownBy(WindowFrameOf(*dialog)));
    EXPECT_TRUE(zoomed.contains(whole)) << sizeable;
    EXPECT_LT(dialog->Switch->width(), plain.sizeHint().width()) << sizeable;
    EXPECT_GE(dialog->Switch->height(), 2 * dialog->Switch->fontMetrics().height()) << sizeable;
    EXPECT_THAT(ClippedTexts(*dialog), testing::IsEmpty()) << sizeable;
    // Its last line switches it as its first does.
    QTest::mouseClick(dialog->Switch, Qt::LeftButton, {}, {dialog->Switch->width() / 2, dialog->Switch->height() - 4});
    EXPECT_TRUE(dialog->Switch->isChecked()) << sizeable;
  }
}

/// A short switch in a row with room to spare, above a list too wide for a laptop's screen at 200%.
struct TShortSwitchDialog : TdlgBaseOkCancel {
  TShortSwitchDialog() : TdlgBaseOkCancel(MainForm()) {
    SetContent(Column{Row{Caption, Stretch(), Switch}, MinSize(Names, 150, 6)});
  }

  QLabel* Caption = Add<QLabel>("Caption", "Specified:");
  TWrappedCheckBox* Switch = Add<TWrappedCheckBox>("Switch", "Modify existing parameters");
  QListWidget* Names = Add<QListWidget>("Names");
};

TEST_F(WrappedCheckBox, KeepsItsLineWhereTheListsGiveUpTheWidthThatTheDialogLacks) {
  const QRect zoomed = ZoomedLaptopScreen().availableGeometry();
  Main->SetBounds({zoomed.topLeft() + QPoint(50, 50), QSize(500, 300)});
  auto* dialog = Open<TShortSwitchDialog>();
  EXPECT_TRUE(zoomed.contains(QRect(dialog->pos(), dialog->size().grownBy(WindowFrameOf(*dialog)))));
  EXPECT_LT(dialog->Names->width(), 150 * dialog->Names->fontMetrics().averageCharWidth());
  const QCheckBox plain(dialog->Switch->text());
  EXPECT_EQ(dialog->Switch->size(), plain.sizeHint());
}

/// The look of the box as it is drawn in its dialog.
QImage Look(QWidget* box) {
  return box->grab().toImage();
}

TEST_F(WrappedCheckBox, OfLinesTakesTheKeysAndTheGreyStateAsAnyCheckBox) {
  const QRect zoomed = ZoomedLaptopScreen().availableGeometry();
  Main->SetBounds({zoomed.topLeft() + QPoint(50, 50), QSize(500, 300)});
  auto* dialog = Open<TSwitchDialog>(false);
  TWrappedCheckBox* box = dialog->Switch;
  box->setText("&" + box->text());
  ASSERT_TRUE(WaitFor([&] { return box->height() >= 2 * box->fontMetrics().height(); }));

  box->setFocus(Qt::TabFocusReason);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(box->isChecked()) << "Space";
  QTest::keyClick(dialog, Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(WaitFor([&] { return !box->isChecked(); })) << "its mnemonic";
  EXPECT_TRUE(box->hasFocus());

  // The grey mark shows beside the first line, and a click checks the box.
  const QImage unchecked = Look(box);
  box->SetState(cbGrayed);
  const QImage grey = Look(box);
  box->SetState(cbChecked);
  const QImage checked = Look(box);
  EXPECT_NE(grey, unchecked);
  EXPECT_NE(grey, checked);
  box->SetState(cbGrayed);
  QTest::mouseClick(box, Qt::LeftButton, {}, {box->width() / 2, box->height() - 4});
  EXPECT_EQ(box->State(), cbChecked);
}

}  // namespace
}  // namespace salvent
