#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/toolkit/forms/Frame.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

using namespace test;

struct TFieldFrame : TFrame {
  TFieldFrame(QWidget* owner, const QString& caption) : TFrame(owner) {
    SetLayout(Field(Add<QLabel>("Label", caption), Add<QLineEdit>("Edit")));
  }
};

/// Declares its controls in another order than it lays them out.
struct TFieldsForm : TForm {
  TFieldsForm() {
    SetBorderStyle(TFormBorderStyle::Single);
    SetLayout(Column{Price, Inside(Box, Column{Account, Row{Buy, Sell}}), Quantity});
  }

  int EditorLeft(QWidget* frame) const { return Child(frame, "Edit")->mapTo(this, QPoint()).x(); }

  QWidget* Quantity = Add<TFieldFrame>("Quantity", "Quantity, in lots of a thousand:");
  QGroupBox* Box = Add<QGroupBox>("Box", "Box");
  QRadioButton* Sell = Add<QRadioButton>("Sell", "Sell");
  QRadioButton* Buy = Add<QRadioButton>("Buy", "Buy");
  QWidget* Account = Add<TFieldFrame>("Account", "Account:");
  QWidget* Price = Add<TFieldFrame>("Price", "Price:");
};

/// Two titled lists over a line that wraps, as a dialog of choices has them.
struct TListsForm : TForm {
  TListsForm() {
    SetBorderStyle(TFormBorderStyle::Single);
    for (QListWidget* list : {Left, Right}) list->setMinimumHeight(300);
    SetLayout(
        Column{Grow(Grid{{LeftTitle, RightTitle}, {Grow(MinSize(Left, 24, 12)), Grow(MinSize(Right, 36, 12), 3)}}),
               Wrapped(Hint, 60)});
  }

  QLabel* LeftTitle = Add<QLabel>("LeftTitle", "Markets:");
  QLabel* RightTitle = Add<QLabel>("RightTitle", "Boards:");
  QListWidget* Left = Add<QListWidget>("Left");
  QListWidget* Right = Add<QListWidget>("Right");
  QLabel* Hint =
      Add<QLabel>("Hint", "Select markets from the market list first. Then select boards from the board list.");
};

using Layout = WindowTest;

TEST_F(Layout, LinesUpFieldsAcrossFramesAndGroupBoxes) {
  auto* form = Open<TFieldsForm>();
  const int left = form->EditorLeft(form->Quantity);
  EXPECT_EQ(form->EditorLeft(form->Price), left);
  EXPECT_EQ(form->EditorLeft(form->Account), left);

  Child<QLabel>(form, "Account.Label")->setText("The trading account that pays for all of this:");

  ASSERT_TRUE(WaitFor([&] { return form->EditorLeft(form->Price) > left; }));
  EXPECT_EQ(form->EditorLeft(form->Account), form->EditorLeft(form->Price));
}

TEST_F(Layout, ADialogClosesTheGapOfAHiddenFrame) {
  auto* form = Open<TFieldsForm>();
  const int height = form->height();

  form->Price->hide();
  Settle();

  EXPECT_EQ(form->height(), height - form->Price->height() - ControlSpacing);
}

TEST_F(Layout, FocusFollowsReadingOrder) {
  auto* form = Open<TFieldsForm>();
  form->Buy->setChecked(true);

  for (const char* name : {"Price.Edit", "Account.Edit", "Buy", "Quantity.Edit", "Price.Edit"}) {
    EXPECT_EQ(form->focusWidget(), Child(form, name)) << name;
    Press(form, "Tab");
  }
  EXPECT_EQ(FindNextControl(form, form->Box), Child(form, "Quantity.Edit"));
  EXPECT_EQ(FindNextControl(form, form->Box, false), Child(form, "Price.Edit"));
}

TEST_F(Layout, OwnFlagsAndRadioPositionsHoldBeforeTheFormShows) {
  const auto form = CreateOwned<TFieldsForm>();
  form->Price->hide();
  form->Box->setEnabled(false);
  SetItemIndex(form->Box, 1);
  SetItemIndex(form->Box, 5);

  EXPECT_FALSE(OwnVisible(form->Price));
  EXPECT_TRUE(OwnVisible(Child(form->Price, "Edit")));
  EXPECT_TRUE(OwnEnabled(form->Buy));
  EXPECT_FALSE(CanFocus(form->Buy));
  EXPECT_TRUE(form->Sell->isChecked());
  EXPECT_EQ(GetItemIndex(form->Box), 1);
}

TEST_F(Layout, AFixedDialogHasRoomForTitlesAboveGrowingLists) {
  auto* form = Open<TListsForm>();
  EXPECT_EQ(ClippedTexts(*form).join("; ").toStdString(), "");
  EXPECT_LE(form->Left->geometry().bottom(), form->Hint->y());
}

}  // namespace
}  // namespace salvent
