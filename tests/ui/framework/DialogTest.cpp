#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "foundation/translation/Translator.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/dialogs/Wizard.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/forms/DialogPositions.h"
#include "ui/framework/forms/ScreenPlacement.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/layout/BodyScroller.h"

namespace salvent {
namespace {

using namespace test;

struct TSampleDialog : TdlgBaseOkCancel {
  TSampleDialog() : TdlgBaseOkCancel(MainForm()) {
    Kind->addItems({"Limit", "Market"});
    Kind->setCurrentIndex(1);
    SetContent(Column{Kind, Inside(Side, Row{Buy, Sell, Both})});
  }
  bool SavePosition() const override { return true; }
  QString InstanceName() const override { return "Sample"; }
  bool CanWorkOffline() const override { return Offline; }

  bool Offline = false;
  QComboBox* Kind = Add<QComboBox>("Kind");
  QGroupBox* Side = Add<QGroupBox>("Side", "Side");
  QRadioButton* Buy = Add<QRadioButton>("Buy", "Buy");
  QRadioButton* Sell = Add<QRadioButton>("Sell", "Sell");
  QRadioButton* Both = Add<QRadioButton>("Both", "Both");
};

struct TSizeableDialog : TSampleDialog {
  TSizeableDialog() { SetBorderStyle(TFormBorderStyle::Sizeable); }
};

/// Forty numbers one below the other, a list of them halfway, and their total: taller than a laptop's screen.
struct TTallDialog : TdlgBaseOkCancel {
  explicit TTallDialog(bool sizeable = false) : TdlgBaseOkCancel(MainForm()) {
    if (sizeable) SetBorderStyle(TFormBorderStyle::Sizeable);
    TLayoutItems fields;
    for (int i = 0; i < 40; ++i) {
      if (i == 20) fields.push_back(MinSize(Names, 20, 12));
      Numbers.push_back(Add<QSpinBox>(QString("Number%1").arg(i)));
      fields.push_back(Field(Add<QLabel>(QString("Label%1").arg(i), QString("Number %1:").arg(i)), Numbers.back()));
      Names->addItem(QString("Number %1").arg(i));
    }
    fields.push_back(Total);
    SetContent(Column(fields));
  }

  std::vector<QSpinBox*> Numbers;
  QListWidget* Names = Add<QListWidget>("Names");
  QLabel* Total = Add<QLabel>("Total", "Total: 0");
};

/// A filter, a list of forty names that asks for 24 lines, and a count: taller than a laptop's screen at 200%; or one
/// that asks for 130 characters of 8 lines: wider than it.
struct TListDialog : TdlgBaseOkCancel {
  explicit TListDialog(bool sizeable, bool wide = false) : TdlgBaseOkCancel(MainForm()) {
    if (sizeable) SetBorderStyle(TFormBorderStyle::Sizeable);
    for (int i = 0; i < 40; ++i) Names->addItem(QString("Name %1").arg(i));
    SetContent(Column{Filter, wide ? MinSize(Names, 130, 8) : MinSize(Names, 30, 24), Count});
  }

  QLineEdit* Filter = Add<QLineEdit>("Filter");
  QListWidget* Names = Add<QListWidget>("Names");
  QLabel* Count = Add<QLabel>("Count", "40 names");
};

/// Rows of twelve choices, each at least 150 wide: wider than a laptop's screen, with room to size it.
struct TWideDialog : TdlgBaseOkCancel {
  explicit TWideDialog(int rows = 1) : TdlgBaseOkCancel(MainForm()) {
    SetBorderStyle(TFormBorderStyle::Sizeable);
    TLayoutItems lines;
    for (int row = 0; row < rows; ++row) {
      TLayoutItems boxes;
      for (int i = 0; i < 12; ++i) {
        Boxes.push_back(Add<QCheckBox>(QString("Box%1_%2").arg(row).arg(i), QString("Choice %1").arg(i)));
        Boxes.back()->setMinimumWidth(150);
        boxes.push_back(Boxes.back());
      }
      lines.push_back(Row(boxes));
    }
    SetContent(Column(lines));
  }

  std::vector<QCheckBox*> Boxes;
};

/// A row of boxes to type in, wider than a laptop's screen: a spin box between edits and an editable combo box last.
struct TWideEntryDialog : TdlgBaseOkCancel {
  TWideEntryDialog() : TdlgBaseOkCancel(MainForm()) {
    SetBorderStyle(TFormBorderStyle::Sizeable);
    TLayoutItems boxes;
    for (int i = 0; i < 6; ++i) Boxes.push_back(Add<QLineEdit>(QString("Edit%1").arg(i)));
    Boxes.insert(Boxes.begin() + 3, Add<QSpinBox>("Spin"));
    Boxes.push_back(Add<QComboBox>("Combo"));
    static_cast<QComboBox*>(Boxes.back())->setEditable(true);
    for (QWidget* box : Boxes) {
      box->setMinimumWidth(260);
      boxes.push_back(box);
    }
    SetContent(Row(boxes));
  }

  std::vector<QWidget*> Boxes;
};

class Dialog : public WindowTest {
protected:
  Dialog() {
    Main->SetBounds({100, 100, 500, 400});
    SetMainForm(Main);
    LoadDialogs({});
  }

  static TXmlNode Saved() {
    const auto layout = TXmlNode::Create("Layout");
    SaveDialogs(layout);
    return layout.Child("Dialogs").Child("Dialog");
  }
  static void Load(const QString& attributes) {
    LoadDialogs(ParseXml("<Layout><Dialogs><Dialog Name='Sample' " + attributes + "/></Dialogs></Layout>"));
  }
  bool IsCentred(const TForm* dialog) const { return dialog->Bounds() == CenteredIn(dialog->size(), Main->Bounds()); }

  /// Opens the dialog over the main window on the tall screen.
  template <class T, class... Args>
  T* OpenOnTheTallScreen(Args&&... arguments) {
    Main->SetBounds({Tall.topLeft() + QPoint(100, 100), QSize(500, 400)});
    return Open<T>(std::forward<Args>(arguments)...);
  }
  /// How far down its window the control lies.
  static int Top(const QWidget* control) { return control->mapTo(control->window(), QPoint()).y(); }

  TfmBase* Main = Open<TfmBase>();
  /// The work areas of the tall screen on which windows open and of a laptop's screen at 200%.
  const QRect Tall = Main->screen()->availableGeometry();
  const QRect Zoomed = ZoomedLaptopScreen().availableGeometry();
};

TEST_F(Dialog, ComesBackWhereItWasLeftAndUncoversItsCopies) {
  auto* first = Open<TSampleDialog>();
  EXPECT_TRUE(IsCentred(first));
  EXPECT_EQ(first->PopupParent(), Main);
  EXPECT_FALSE(Saved());

  first->move(30, 40);
  Free(first);

  EXPECT_EQ(Saved().GetIntAttr("mainX"), 350);
  EXPECT_EQ(Open<TSampleDialog>()->pos(), QPoint(30, 40));
  EXPECT_EQ(Open<TSampleDialog>()->pos(), QPoint(54, 64));
  EXPECT_EQ(Open<TSampleDialog>()->pos(), QPoint(78, 88));
}

TEST_F(Dialog, IgnoresAndThenForgetsAPlaceOffTheScreen) {
  for (const char* place : {"x='5000' y='10'", "x='-32768' y='10'", "x='2147483647' y='2147483647'"}) {
    Load(place + QString(" w='300' h='200'"));
    auto* dialog = Open<TSampleDialog>();
    EXPECT_TRUE(IsCentred(dialog)) << place;
    Free(dialog);
    EXPECT_FALSE(Saved().HasAttr("x"));
    EXPECT_EQ(Saved().GetIntAttr("w"), 300);
  }
}

TEST_F(Dialog, ASizeKeptFromALargerScreenShrinksToTheSmallerOne) {
  const QRect laptop = LaptopScreen().availableGeometry();
  Main->SetBounds({laptop.topLeft() + QPoint(100, 100), QSize(500, 400)});
  // Left on the desktop's screen, with the main window there or on this one.
  for (const char* place :
       {"x='200' y='200' mainX='1000' mainY='800'", "x='200' y='2300'", "mainX='1000' mainY='800'"}) {
    Load(place + QString(" w='2400' h='1500'"));
    auto* dialog = Open<TSizeableDialog>();
    EXPECT_TRUE(laptop.contains(dialog->frameGeometry())) << place;
    Free(dialog);
  }
}

/// The window of the dialog with its frame and title bar, on any platform.
QRect Whole(const QWidget& dialog) {
  return {dialog.pos(), dialog.size().grownBy(WindowFrameOf(dialog))};
}

TEST_F(Dialog, CentredOnAMainWindowLargerThanItsScreenLiesWholeInTheWorkArea) {
  const QRect laptop = LaptopScreen().availableGeometry();
  Main->SetBounds({laptop.topLeft(), laptop.size() * 2});
  auto* dialog = Open<TSampleDialog>();
  EXPECT_TRUE(laptop.contains(Whole(*dialog)));
  EXPECT_EQ(Whole(*dialog).bottomRight(), laptop.bottomRight());
}

TEST_F(Dialog, OfFixedSizeThatGrowsKeepsItsPlaceAndComesBackInsideOnlyWhereItWouldReachPast) {
  const QRect laptop = LaptopScreen().availableGeometry();
  Main->SetBounds({laptop.topLeft() + QPoint(100, 100), QSize(500, 400)});
  auto* dialog = Open<TSampleDialog>();
  const auto grow = [dialog] {
    const int width = dialog->width();
    dialog->Kind->setMinimumWidth(width + 50);
    return WaitFor([&] { return dialog->width() > width; });
  };

  // Away from the edges of the work area, it stays where it was put.
  const QPoint placed = laptop.topLeft() + QPoint(30, 40);
  dialog->move(placed);
  ASSERT_TRUE(grow());
  EXPECT_EQ(dialog->pos(), placed);

  // Against the right edge, it comes back across by what it grew, and only across.
  dialog->move(laptop.right() + 1 - Whole(*dialog).width(), placed.y());
  ASSERT_TRUE(laptop.contains(Whole(*dialog)));
  ASSERT_TRUE(grow());
  EXPECT_TRUE(laptop.contains(Whole(*dialog)));
  EXPECT_EQ(Whole(*dialog).right(), laptop.right());
  EXPECT_EQ(dialog->y(), placed.y());
}

/// A sizeable dialog that its controls grow once shown, as the data sets on a page that shows the file of a set on a
/// laptop's screen at 200%: against the bottom edge it comes back up by what it grew, and one that grows past the work
/// area's height keeps its caption in sight at the top.
TEST_F(Dialog, SizeableThatGrowsComesBackInsideOnlyWhereItWouldReachPast) {
  const QRect laptop = LaptopScreen().availableGeometry();
  Main->SetBounds({laptop.topLeft() + QPoint(100, 100), QSize(500, 400)});
  auto* dialog = Open<TSizeableDialog>();
  const auto grow = [dialog](int by) {
    const int height = dialog->height();
    dialog->Kind->setMinimumHeight(dialog->Kind->height() + by);
    return WaitFor([&] { return dialog->height() > height; });
  };
  const QPoint placed = laptop.topLeft() + QPoint(30, 40);
  dialog->move(placed);
  ASSERT_TRUE(grow(30));
  EXPECT_EQ(dialog->pos(), placed);

  dialog->move(placed.x(), laptop.bottom() + 1 - Whole(*dialog).height());
  ASSERT_TRUE(laptop.contains(Whole(*dialog)));
  ASSERT_TRUE(grow(30));
  EXPECT_TRUE(laptop.contains(Whole(*dialog)));
  EXPECT_EQ(Whole(*dialog).bottom(), laptop.bottom());
  EXPECT_EQ(dialog->x(), placed.x());

  ASSERT_TRUE(grow(laptop.height()));
  EXPECT_EQ(Whole(*dialog).top(), laptop.top());
  EXPECT_EQ(dialog->x(), placed.x());
}

TEST_F(Dialog, ThatWasNeverShownKeepsItsStoredPlace) {
  Load("x='30' y='40'");
  CreateOwned<TSampleDialog>();
  EXPECT_EQ(Saved().GetIntAttr("x"), 30);
}

TEST_F(Dialog, IsTranslatedFromTheSectionsOfItsClasses) {
  const struct {
    const char *section, *key, *text;
  } texts[] = {{"Base", "Caption", "Base"},      {"BaseOkCancel", "Caption", "Заявка"},
               {"Base", "sell.Text", "Продажа"}, {"Base", "Side.Caption", " Сторона "},
               {"Base", "Ok.Hint", "Отправить"}, {"Base", "Kind.Items.Strings", "Лимит\nРынок"}};
  for (const auto& [section, key, text] : texts) Translator().Replace(section, key, text);
  const auto dialog = CreateOwned<TSampleDialog>();
  for (const auto& [section, key, text] : texts) Translator().Delete(section, key);

  EXPECT_EQ(dialog->Caption(), "Заявка");
  EXPECT_EQ(dialog->Sell->text(), "Продажа");
  EXPECT_EQ(dialog->Side->title(), "Сторона");
  EXPECT_EQ(Child(dialog.Get(), "Ok")->toolTip(), "Отправить");
  EXPECT_EQ(dialog->Kind->currentText(), "Рынок");
}

TEST_F(Dialog, ChecksARadioButtonByPosition) {
  auto* dialog = Open<TSampleDialog>();
  dialog->Sell->setEnabled(false);
  for (const auto& [index, onlyEnabled, checked] :
       {std::tuple{1, false, 1}, {1, true, 2}, {0, true, 0}, {9, false, 2}}) {
    TdlgBase::SetRadioGroupItemIndex(dialog->Side, index, onlyEnabled);
    EXPECT_EQ(GetItemIndex(dialog->Side), checked) << index;
  }
}

TEST_F(Dialog, LosingTheSessionClosesOnlyWhatNeedsIt) {
  auto* online = Open<TSampleDialog>();
  auto* offline = Open<TSampleDialog>();
  offline->Offline = true;
  Modals.Drive([&](TForm& box) {
    EXPECT_EQ(CancelModalForms(false, false), 0);
    EXPECT_FALSE(online->isVisible());
    EXPECT_TRUE(offline->isVisible());
    EXPECT_EQ(box.ModalResult(), mrNone);
    EXPECT_EQ(CancelModalForms(true, true), 1);
  });

  EXPECT_EQ(MessageDlg("Hello", mtInformation), mrCancel);
  EXPECT_FALSE(offline->isVisible());
  EXPECT_TRUE(Main->isVisible());
}

TEST_F(Dialog, TallerThanItsScreenScrollsWhatLiesAboveItsButtons) {
  const QRect workArea = LaptopScreen().availableGeometry();
  Main->SetBounds({workArea.topLeft() + QPoint(100, 100), QSize(500, 400)});
  auto* dialog = Open<TTallDialog>();
  TBodyScroller* scroller = TBodyScroller::Of(*dialog);
  ASSERT_TRUE(scroller);
  EXPECT_TRUE(workArea.contains(dialog->frameGeometry()));
  EXPECT_TRUE(scroller->Scrolls());
  for (const char* button : {"Ok", "Cancel"}) EXPECT_TRUE(InSight(Child(dialog, button))) << button;
  EXPECT_EQ(dialog->focusWidget(), dialog->Numbers.front());
  EXPECT_FALSE(InSight(dialog->Numbers.back()));
  // The list gave up all the height it could before the form had to scroll.
  EXPECT_LE(dialog->Names->height(), 6 * dialog->Names->fontMetrics().height());

  Press(Child(dialog, "Ok"), "Shift+Tab");
  EXPECT_EQ(dialog->focusWidget(), dialog->Numbers.back());
  EXPECT_TRUE(InSight(dialog->Numbers.back()));
  EXPECT_TRUE(InSight(dialog->Total));

  // A turn of the wheel over a number without the focus scrolls the form, and leaves the number and the focus alone.
  QSpinBox* passed = dialog->Numbers[30];
  ASSERT_TRUE(InSight(passed));
  const QScrollBar* form = scroller->verticalScrollBar();
  const int scrolled = form->value();
  Wheel(passed, 1);
  EXPECT_EQ(passed->value(), 0);
  EXPECT_EQ(dialog->focusWidget(), dialog->Numbers.back());
  EXPECT_LT(form->value(), scrolled);
  Wheel(dialog->Numbers.back(), 1);
  EXPECT_EQ(dialog->Numbers.back()->value(), 1);
  // A list scrolls itself.
  scroller->ensureWidgetVisible(dialog->Names);
  const int listShown = form->value();
  Wheel(dialog->Names, -1);
  EXPECT_GT(dialog->Names->verticalScrollBar()->value(), 0);
  EXPECT_EQ(form->value(), listShown);

  Press(dialog, "Escape");
  EXPECT_FALSE(dialog->isVisible());
}

/// Two columns of fields that lie side by side on a tall screen, and are wider together than a laptop's at 200%, with a
/// column of buttons beside them that turns into a row below them there.
struct TColumnsDialog : TdlgBaseOkCancel {
  TColumnsDialog() : TdlgBaseOkCancel(MainForm()) {
    SetContent(Stacking(Row{Column{Field(Order, Width(edOrder, 50))}, Column{Field(Account, Width(edAccount, 50))},
                            Turning(Column{Insert, Remove})}));
  }

  QLabel* Order = Add<QLabel>("Order", "Order:");
  QLineEdit* edOrder = Add<QLineEdit>("edOrder");
  QLabel* Account = Add<QLabel>("Account", "Account:");
  QLineEdit* edAccount = Add<QLineEdit>("edAccount");
  QPushButton* Insert = AddButton("Insert", "Insert");
  QPushButton* Remove = AddButton("Remove", "Remove");
};

TEST_F(Dialog, OnANarrowScreenItsColumnsLieOneBelowTheOtherRatherThanScrollAcross) {
  const auto sideBySide = [](const TColumnsDialog& dialog) {
    return dialog.edAccount->mapTo(&dialog, QPoint()).x() >
           dialog.edOrder->mapTo(&dialog, QPoint(dialog.edOrder->width(), 0)).x();
  };
  // The buttons lie one below the other beside the fields, or side by side below them.
  const auto buttonsAcross = [](const TColumnsDialog& dialog) {
    return dialog.Remove->y() == dialog.Insert->y() && dialog.Remove->x() > dialog.Insert->x() &&
           dialog.Insert->mapTo(&dialog, QPoint()).y() > dialog.edAccount->mapTo(&dialog, QPoint()).y();
  };
  auto* dialog = OpenOnTheTallScreen<TColumnsDialog>();
  EXPECT_TRUE(sideBySide(*dialog));
  EXPECT_GT(dialog->Remove->y(), dialog->Insert->y());
  EXPECT_FALSE(buttonsAcross(*dialog));
  const int width = dialog->width();
  ASSERT_GT(width, Zoomed.width());

  Main->SetBounds({Zoomed.topLeft() + QPoint(50, 50), QSize(500, 300)});
  dialog = Open<TColumnsDialog>();
  EXPECT_FALSE(sideBySide(*dialog));
  EXPECT_GT(dialog->edAccount->mapTo(dialog, QPoint()).y(), dialog->edOrder->mapTo(dialog, QPoint()).y());
  EXPECT_TRUE(buttonsAcross(*dialog));
  EXPECT_TRUE(Zoomed.contains(Whole(*dialog)));
  const TBodyScroller* scroller = TBodyScroller::Of(*dialog);
  EXPECT_FALSE(scroller && scroller->ScrollsSideways());

  // Moved to a Tall screen and shown again, the columns lie side by side again.
  dialog->hide();
  dialog->move(Tall.topLeft() + QPoint(100, 100));
  ShowActive(dialog);
  EXPECT_TRUE(sideBySide(*dialog));
  EXPECT_FALSE(buttonsAcross(*dialog));
  EXPECT_EQ(dialog->width(), width);
}

/// Three boxes, a list and four options below it: too Tall for a laptop's screen at 200% even with a list of a few
/// lines, unless the options come up beside the boxes; a last option could only lie beside a box too wide for both.
/// With a `Tall` figure below them, all this scrolls there even so, above the buttons.
struct TRoomDialog : TdlgBaseOkCancel {
  explicit TRoomDialog(bool Tall = false) : TdlgBaseOkCancel(MainForm()) {
    SetBorderStyle(TFormBorderStyle::Sizeable);
    TLayoutItems options;
    for (int i = 0; i < 4; ++i)
      options.push_back(Add<QCheckBox>(QString("Option%1").arg(i), QString("Option %1").arg(i)));
    const TLayoutItem room = RoomFor(Options);
    const TLayoutItem wideRoom = RoomFor(Last);
    for (int i = 0; i < 40; ++i) Names->addItem(QString("Name %1").arg(i));
    Figure->setMinimumHeight(300);
    Figure->setVisible(Tall);
    TLayoutItems items{Row{Column{Field(NameLabel, Width(edName, 20)), edKind, edNote}, Stretch(), room},
                       MinSize(Names, 30, 20),
                       Row{Width(edWide, 80), wideRoom},
                       Inside(Options, Column(options)),
                       Last,
                       Figure};
    // What scrolls then lies in the same column as the buttons.
    if (Tall) {
      items.push_back(Buttons{Ok, Cancel});
      SetLayout(Column(items));
    } else {
      SetContent(Column(items));
    }
  }

  QLabel* NameLabel = Add<QLabel>("NameLabel", "Name:");
  QLineEdit* edName = Add<QLineEdit>("edName");
  QLineEdit* edKind = Add<QLineEdit>("edKind");
  QLineEdit* edNote = Add<QLineEdit>("edNote");
  QListWidget* Names = Add<QListWidget>("Names");
  QLineEdit* edWide = Add<QLineEdit>("edWide");
  QGroupBox* Options = Add<QGroupBox>("Options", "Options");
  QCheckBox* Last = Add<QCheckBox>("Last", "The last option of all");
  QFrame* Figure = Add<QFrame>("Figure");

  /// Hidden and shown again within that screen's area, as when the user takes it there.
  void ShowAgainOn(const QRect& area) {
    hide();
    move(area.topLeft() + QPoint(100, 100));
    ShowActive(this);
  }

  /// Where Tab goes from the fourth option.
  QWidget* TabFromTheFourthOption() {
    Child(this, "Option3")->setFocus();
    Press(Child(this, "Option3"), "Tab");
    return QApplication::focusWidget();
  }
};

TEST_F(Dialog, OnAShortScreenWhatHasRoomBesideOthersRisesThereRatherThanItsBodyScrolling) {
  const auto beside = [&](const TRoomDialog& dialog) {
    return Top(dialog.Options) < Top(dialog.Names) &&
           dialog.Options->mapTo(&dialog, QPoint()).x() > dialog.edName->mapTo(&dialog, QPoint()).x();
  };
  auto* dialog = OpenOnTheTallScreen<TRoomDialog>();
  EXPECT_FALSE(beside(*dialog));
  EXPECT_GT(Top(dialog->Options), Top(dialog->Names));
  const QSize size = dialog->size();

  Main->SetBounds({Zoomed.topLeft() + QPoint(50, 50), QSize(500, 300)});
  dialog = Open<TRoomDialog>();
  EXPECT_TRUE(beside(*dialog));
  EXPECT_FALSE(TBodyScroller::Of(*dialog));
  EXPECT_TRUE(Zoomed.contains(Whole(*dialog)));
  for (QWidget* control : std::initializer_list<QWidget*>{dialog->edNote, dialog->Names, dialog->Options, dialog->Last,
                                                          Child(dialog, "Ok"), Child(dialog, "Cancel")}) {
    EXPECT_TRUE(InSight(control)) << control->objectName().toStdString();
  }
  // What has no width beside the box stays where it was.
  EXPECT_GT(Top(dialog->Last), Top(dialog->Options));
  // Tab goes on from the boxes to the options that lie beside them, and from these to the list.
  dialog->edNote->setFocus();
  Press(dialog->edNote, "Tab");
  EXPECT_EQ(QApplication::focusWidget(), Child(dialog, "Option0"));
  EXPECT_EQ(dialog->TabFromTheFourthOption(), dialog->Names);

  // Moved to a Tall screen and shown again, the options lie below the list again, as they first did.
  dialog->ShowAgainOn(Tall);
  EXPECT_FALSE(beside(*dialog));
  EXPECT_EQ(dialog->size(), size);
  EXPECT_EQ(dialog->TabFromTheFourthOption(), dialog->Last);
}

TEST_F(Dialog, TakenToAShorterScreenAndBackArrangesItselfForEachAtOnceKeepingWhatWasTyped) {
  auto* dialog = OpenOnTheTallScreen<TRoomDialog>();
  const QSize size = dialog->size();
  const QRect place = dialog->geometry();
  Fill(dialog->edNote, "Call the bank");
  dialog->edNote->setCursorPosition(4);

  // Still shown, as the user drags it there, or as its screen comes to lie elsewhere.
  dialog->move(Zoomed.topLeft() + QPoint(20, 20));
  ASSERT_TRUE(WaitFor([&] { return dialog->screen() == &ZoomedLaptopScreen(); }));
  EXPECT_TRUE(WaitFor([&] { return Zoomed.contains(Whole(*dialog)); })) << dialog->width() << 'x' << dialog->height();
  // And stays so once the window system has done with the move.
  Settle();
  EXPECT_TRUE(Zoomed.contains(Whole(*dialog))) << dialog->width() << 'x' << dialog->height();
  EXPECT_LT(Top(dialog->Options), Top(dialog->Names));
  for (QWidget* control : std::initializer_list<QWidget*>{dialog->Names, dialog->Options, Child(dialog, "Ok")})
    EXPECT_TRUE(InSight(control)) << control->objectName().toStdString();
  EXPECT_EQ(dialog->edNote->text(), "Call the bank");
  EXPECT_EQ(QApplication::focusWidget(), dialog->edNote);
  EXPECT_EQ(dialog->edNote->cursorPosition(), 4);
  EXPECT_EQ(dialog->TabFromTheFourthOption(), dialog->Names);

  // Back on the Tall screen it is as it first was.
  dialog->edNote->setFocus();
  dialog->move(place.topLeft());
  ASSERT_TRUE(WaitFor([&] { return dialog->screen() == Main->screen(); }));
  EXPECT_TRUE(WaitFor([&] { return dialog->size() == size; })) << dialog->width() << 'x' << dialog->height();
  EXPECT_GT(Top(dialog->Options), Top(dialog->Names));
  EXPECT_EQ(dialog->edNote->text(), "Call the bank");
  EXPECT_EQ(QApplication::focusWidget(), dialog->edNote);
  EXPECT_EQ(dialog->TabFromTheFourthOption(), dialog->Last);
}

TEST_F(Dialog, WhoseScreenChangesItsScaleArrangesItselfForThatScreensNewWorkAreaKeepingWhatWasTyped) {
  auto* dialog = OpenOnTheTallScreen<TRoomDialog>();
  dialog->move(Zoomed.topLeft() + QPoint(20, 20));
  ASSERT_TRUE(WaitFor([&] { return dialog->screen() == &ZoomedLaptopScreen(); }));
  Settle();
  Fill(dialog->edNote, "Call the bank");
  dialog->edNote->setCursorPosition(4);
  // A larger scale leaves the dialog taller than its screen's work area, which the window system then tells anew.
  const QSize enlarged = dialog->size() + QSize(0, 200);
  dialog->resize(enlarged);
  Settle();
  ASSERT_FALSE(Zoomed.contains(Whole(*dialog)));

  // The screen that it has left is none of its concern.
  Q_EMIT Main->screen()->availableGeometryChanged(Tall);
  Settle();
  EXPECT_EQ(dialog->size(), enlarged);
  Q_EMIT ZoomedLaptopScreen().availableGeometryChanged(Zoomed);
  EXPECT_TRUE(WaitFor([&] { return Zoomed.contains(Whole(*dialog)); })) << dialog->width() << 'x' << dialog->height();
  EXPECT_TRUE(InSight(Child(dialog, "Ok")));
  EXPECT_EQ(dialog->edNote->text(), "Call the bank");
  EXPECT_EQ(QApplication::focusWidget(), dialog->edNote);
  EXPECT_EQ(dialog->edNote->cursorPosition(), 4);
}

TEST_F(Dialog, ResizedByTheUserKeepsHisSizeOnAScreenWhereItFitsAndStaysPutWhileDraggedWithinOne) {
  auto* dialog = OpenOnTheTallScreen<TSizeableDialog>();
  const QSize his(400, 300);
  dialog->resize(his);
  Settle();
  // Dragged about the tall screen, and then to the laptop's, which has room for his size.
  for (const QPoint place :
       {Tall.topLeft() + QPoint(300, 200), Zoomed.topLeft() + QPoint(20, 20), Zoomed.topLeft() + QPoint(60, 40)}) {
    dialog->move(place);
    Settle();
    EXPECT_EQ(dialog->pos(), place);
    EXPECT_EQ(dialog->size(), his);
  }

  auto* room = OpenOnTheTallScreen<TRoomDialog>();
  const QSize wider = room->size() + QSize(60, 30);
  room->resize(wider);
  Settle();
  const QPoint place = room->pos() + QPoint(40, 30);
  room->move(place);
  Settle();
  EXPECT_EQ(room->pos(), place);
  EXPECT_EQ(room->size(), wider);
  EXPECT_GT(Top(room->Options), Top(room->Names));
  room->move(Zoomed.topLeft() + QPoint(20, 20));
  ASSERT_TRUE(WaitFor([&] { return room->screen() == &ZoomedLaptopScreen(); }));
  Settle();
  EXPECT_TRUE(Zoomed.contains(Whole(*room)));
  room->move(place);
  ASSERT_TRUE(WaitFor([&] { return room->screen() == Main->screen(); }));
  Settle();
  EXPECT_EQ(room->size(), wider);
}

TEST_F(Dialog, WhatRoseWhileItsBodyScrolledGoesBackIntoTheBodyOnATallScreen) {
  Main->SetBounds({Zoomed.topLeft() + QPoint(50, 50), QSize(500, 300)});
  auto* dialog = Open<TRoomDialog>(true);
  ASSERT_TRUE(TBodyScroller::Of(*dialog));
  EXPECT_TRUE(TBodyScroller::Of(*dialog)->Scrolls());
  EXPECT_LT(Top(dialog->Options), Top(dialog->Names));

  dialog->ShowAgainOn(Tall);
  // Between the list and the last option, in the body, as the dialog laid it; not below the body.
  EXPECT_TRUE(TBodyScroller::Of(*dialog)->widget()->isAncestorOf(dialog->Options));
  EXPECT_GT(Top(dialog->Options), Top(dialog->Names));
  EXPECT_LT(Top(dialog->Options), Top(dialog->Last));
  EXPECT_EQ(dialog->TabFromTheFourthOption(), dialog->Last);
}

TEST_F(Dialog, OnAShortOrNarrowScreenItsListGivesUpRoomSoThatNothingScrolls) {
  const QRect tall = Main->screen()->availableGeometry();
  const QRect zoomed = ZoomedLaptopScreen().availableGeometry();
  // A list too tall for the screen gives up height down to a few rows; one too wide gives up width and keeps its rows.
  const struct {
    bool wide;
    int rows;
  } cases[] = {{false, 3}, {true, 7}};
  for (const auto& [wide, rows] : cases) {
    const auto extent = [wide](QSize size) { return wide ? size.width() : size.height(); };
    for (const bool sizeable : {false, true}) {
      const std::string where = (wide ? "wide, " : "tall, ") + std::string(sizeable ? "sizeable" : "fixed");
      Main->SetBounds({tall.topLeft() + QPoint(100, 100), QSize(500, 400)});
      const int asked = extent(Open<TListDialog>(sizeable, wide)->Names->size());
      if (wide) ASSERT_GT(asked, zoomed.width());

      Main->SetBounds({zoomed.topLeft() + QPoint(50, 50), QSize(500, 300)});
      auto* dialog = Open<TListDialog>(sizeable, wide);
      EXPECT_FALSE(TBodyScroller::Of(*dialog)) << where;
      EXPECT_TRUE(zoomed.contains(Whole(*dialog))) << where;
      for (QWidget* control : std::initializer_list<QWidget*>{dialog->Filter, dialog->Names, dialog->Count,
                                                              Child(dialog, "Ok"), Child(dialog, "Cancel")}) {
        EXPECT_TRUE(InSight(control)) << where << control->objectName().toStdString();
      }
      // The list keeps all the room that the screen leaves it, and its rows.
      EXPECT_LT(extent(dialog->Names->size()), asked) << where;
      EXPECT_GE(extent(Whole(*dialog).size()), extent(zoomed.size()) - 2) << where;
      EXPECT_GE(dialog->Names->viewport()->height(), rows * dialog->Names->sizeHintForRow(0)) << where;

      // Moved to a tall screen and shown again, the dialog has its list's room back, sizeable or not.
      dialog->hide();
      dialog->move(tall.topLeft() + QPoint(100, 100));
      ShowActive(dialog);
      if (!sizeable) EXPECT_EQ(extent(dialog->Names->size()), asked) << where;
      EXPECT_GE(extent(dialog->Names->size()), asked) << where;
      EXPECT_GE(extent(dialog->Names->minimumSize()), asked) << where;
      EXPECT_TRUE(tall.contains(Whole(*dialog))) << where;
    }
  }
}

TEST_F(Dialog, ASizeableOneThatCantShrinkToItsScreenScrollsWhatLiesAboveItsButtonsToo) {
  const QRect workArea = LaptopScreen().availableGeometry();
  Main->SetBounds({workArea.topLeft() + QPoint(100, 100), QSize(500, 400)});
  auto* dialog = Open<TTallDialog>(true);
  ASSERT_TRUE(TBodyScroller::Of(*dialog));
  EXPECT_TRUE(workArea.contains(dialog->frameGeometry()));
  for (const char* button : {"Ok", "Cancel"}) EXPECT_TRUE(InSight(Child(dialog, button))) << button;
  Press(Child(dialog, "Ok"), "Shift+Tab");
  EXPECT_TRUE(InSight(dialog->Total));
  Press(dialog, "Escape");
}

TEST_F(Dialog, WiderThanItsScreenScrollsWhatLiesAboveItsButtonsSideways) {
  const QRect workArea = LaptopScreen().availableGeometry();
  Main->SetBounds({workArea.topLeft() + QPoint(100, 100), QSize(500, 400)});
  // One row, and rows that make it taller than the screen too.
  for (const int rows : {1, 40}) {
    auto* dialog = Open<TWideDialog>(rows);
    TBodyScroller* scroller = TBodyScroller::Of(*dialog);
    ASSERT_TRUE(scroller) << rows;
    EXPECT_TRUE(scroller->ScrollsSideways()) << rows;
    EXPECT_EQ(scroller->Scrolls(), rows > 1);
    EXPECT_TRUE(workArea.contains(dialog->frameGeometry()))
        << rows << ": " << dialog->frameGeometry().width() << 'x' << dialog->frameGeometry().height();
    for (const char* button : {"Ok", "Cancel"}) EXPECT_TRUE(InSight(Child(dialog, button))) << button << rows;
    EXPECT_FALSE(InSight(dialog->Boxes.back())) << rows;
    Press(Child(dialog, "Ok"), "Shift+Tab");
    EXPECT_EQ(dialog->focusWidget(), dialog->Boxes.back()) << rows;
    EXPECT_TRUE(InSight(dialog->Boxes.back())) << rows;
    Press(dialog, "Escape");
  }
}

TEST_F(Dialog, WiderThanItsScreenBringsTheWholeOfEachBoxThatTabReachesIntoSight) {
  const QRect workArea = LaptopScreen().availableGeometry();
  Main->SetBounds({workArea.topLeft() + QPoint(100, 100), QSize(500, 400)});
  auto* dialog = Open<TWideEntryDialog>();
  ASSERT_TRUE(TBodyScroller::Of(*dialog));
  ASSERT_TRUE(TBodyScroller::Of(*dialog)->ScrollsSideways());
  // Both ways, as the caret of an edit stands at its left end and the buttons of a spin or combo box at its right.
  const auto boxOf = [&](const QWidget* focused) -> QWidget* {
    const auto found = std::ranges::find_if(
        dialog->Boxes, [&](const QWidget* box) { return box == focused || box->isAncestorOf(focused); });
    return found == dialog->Boxes.end() ? nullptr : *found;
  };
  for (const char* keys : {"Tab", "Shift+Tab"}) {
    dialog->Boxes.front()->setFocus();
    for (std::size_t i = 0; i < dialog->Boxes.size() + 3; ++i) {
      Press(dialog->focusWidget(), keys);
      if (const QWidget* box = boxOf(dialog->focusWidget()))
        EXPECT_TRUE(InSight(box)) << keys << ' ' << box->objectName().toStdString();
    }
  }
  Press(dialog, "Escape");
}

struct TLoggingWizard : TWizardProcess {
  struct TPage : TWizardFrame {
    using TWizardFrame::TWizardFrame;
    void DoSave() override { static_cast<TLoggingWizard*>(Process())->Log += QString::number(Process()->Active()); }
  };
  TLoggingWizard() {
    for (int i = 0; i < 3; ++i) Add(new TPage(this));
  }
  void DoFinish() override { Log += "F"; }
  void DoCancel() override { Log += "C"; }

  QString Log;
};

TEST_F(Dialog, AWizardSavesPagesGoingForwardAndFinishesOnlyOnTheLast) {
  TLoggingWizard wizard;
  Modals.Drive([](TForm& dialog) {
    for (const char* button : {"Finish", "GoBack", "GoNext", "GoBack", "GoNext", "GoNext", "GoNext", "Finish"}) {
      Click(&dialog, button);
    }
  });

  EXPECT_TRUE(wizard.Execute());
  EXPECT_FALSE(wizard.Execute());
  EXPECT_EQ(wizard.Log, "001FC");
  EXPECT_EQ(wizard.Frames().size(), 3);
}

TEST(ScreenPlacement, MovesOrShrinksARectangleIntoItsBounds) {
  const QRect bounds(0, 0, 100, 100);
  EXPECT_EQ(StayInsideRect({-5, 95, 20, 20}, bounds, false), QRect(0, 80, 20, 20));
  EXPECT_EQ(StayInsideRect({10, 10, 150, 20}, bounds, false), QRect(-50, 10, 150, 20));
  EXPECT_EQ(StayInsideRect({10, 10, 150, 20}, bounds, true), QRect(0, 10, 100, 20));
}

}  // namespace
}  // namespace salvent
