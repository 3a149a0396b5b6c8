#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "store/views/VynBookmarks.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

using test::Press;
using test::Type;

class LookupCombo : public test::WindowTest {
protected:
  LookupCombo() {
    Combo.SetKeyField("CODE");
    Combo.SetListFields("NAME;CODE");
    Combo.SetListSource(Firms->Select("NAME"));
    Combo.SetStyle(lcsDropDownList);
    test::ShowActive(&Window);
    Combo.setFocus();
    QObject::connect(&Combo, &TVynLookupCombo::OnChange, [this] { ++Changes; });
  }

  void PressInList(Qt::Key key) { QTest::keyClick(Combo.PopupGrid(), key); }

  TestTable Firms{"CODE key, NAME", {{"k1", "ABC"}, {"k2", "ABD"}, {"k3", "Bank"}}};
  QWidget Window;
  TVynLookupCombo Combo{&Window};
  int Changes = 0;
};

TEST_F(LookupCombo, SearchesAsTheUserTypes) {
  Type(&Combo, "abx");
  EXPECT_EQ(Combo.text(), "ABC");
  EXPECT_EQ(Combo.selectedText(), "C");
  Type(&Combo, "d");
  EXPECT_EQ(Combo.KeyValue(), "k2");
  Press(&Combo, "Backspace, Backspace");
  EXPECT_EQ(Combo.selectedText(), "BC");
  Press(&Combo, "Backspace");
  EXPECT_TRUE(Combo.KeyValue().IsEmpty());
  EXPECT_EQ(Combo.text(), "");
  EXPECT_EQ(Changes, 4);
}

TEST_F(LookupCombo, KeepsFreeTextAndTriesItAsAKey) {
  Combo.SetStyle(lcsDropDown);
  Variant tracked;
  QObject::connect(&Combo, &QLineEdit::textChanged, [&] { tracked = Combo.Value(); });
  Type(&Combo, "k3");
  EXPECT_EQ(Combo.text(), "Bank");
  EXPECT_EQ(tracked, "k3");
  Press(&Combo, "Backspace");
  EXPECT_EQ(tracked, "Ban");
  EXPECT_EQ(Combo.RowIndex(), -1);
  // Blanks around a key pasted from elsewhere don't keep it from its row; a free text keeps its blanks.
  test::Fill(&Combo, "");
  ClipboardCopy(" k3 ");
  Press(&Combo, "Ctrl+V");
  EXPECT_EQ(Combo.text(), "Bank");
  EXPECT_EQ(Combo.Value(), "k3");
  test::Fill(&Combo, " A ");
  EXPECT_EQ(Combo.Value(), " A ");

  Combo.LocateKeys = false;
  test::Fill(&Combo, "k3");
  EXPECT_EQ(Combo.Value(), "k3");
  EXPECT_EQ(Combo.RowIndex(), -1);
}

TEST_F(LookupCombo, ChoosesFromItsListByKeysAndMouse) {
  Press(&Combo, "Up, Down, Alt+Down");
  ASSERT_TRUE(Combo.IsDropped());
  PressInList(Qt::Key_Down);
  PressInList(Qt::Key_Escape);
  EXPECT_EQ(Combo.KeyValue(), "k2");

  QTest::mouseClick(&Combo, Qt::LeftButton);
  PressInList(Qt::Key_Down);
  PressInList(Qt::Key_Return);
  EXPECT_EQ(Combo.KeyValue(), "k3");

  Combo.DropDown();
  TVynGrid& list = *Combo.PopupGrid();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.GetActualCellBounds({1, 0}).center());
  EXPECT_EQ(Combo.KeyValue(), "k1");
  EXPECT_FALSE(Combo.IsDropped() || list.isVisible());

  Combo.DropDown();
  QTest::mouseClick(&list, Qt::LeftButton, {}, {-50, -50});
  EXPECT_FALSE(Combo.IsDropped());
}

/// A list of few rows is as high as they are, with no empty space below them; one of many is 300 pixels high and
/// scrolls.
TEST_F(LookupCombo, OpensItsListAsHighAsItsRowsUpTo300PixelsOnTheChosenRowOrElseTheFirst) {
  Combo.DropDown();
  const TVynGrid& list = *Combo.PopupGrid();
  EXPECT_EQ(list.height(), list.GetDesiredHeight(3));
  // The scroll bars go once the list has laid out what it shows.
  QCoreApplication::processEvents();
  EXPECT_FALSE(list.verticalScrollBar()->isVisible() || list.horizontalScrollBar()->isVisible());
  EXPECT_LT(list.viewport()->height() - list.GetActualRowBounds(2).bottom(), list.GetActualRowBounds(0).height());
  EXPECT_EQ(list.Current().y(), 0);
  Combo.CloseUp(false);

  Combo.SetKeyValue("k3");
  Combo.DropDown();
  EXPECT_EQ(list.Current().y(), 2);
  Combo.CloseUp(false);

  TestTable::Rows rows;
  for (int row = 0; row < 40; ++row) rows.push_back({QString("m%1").arg(row, 2, 10, QChar('0')), "Firm"});
  TestTable many{"CODE key, NAME", rows};
  Combo.SetListSource(many->Select("CODE"));
  Combo.DropDown();
  EXPECT_EQ(list.height(), 300);
  QCoreApplication::processEvents();
  EXPECT_TRUE(list.verticalScrollBar()->isVisible());
  Combo.CloseUp(false);
  Combo.SetListSource(Firms->Select("NAME"));
}

TEST_F(LookupCombo, GivesEnterToItsKeyHandlerAsNoKeyAndPassesItOnToTheForm) {
  std::vector<int> handled;
  Combo.OnKeyDown = [&](const TKeyStroke& key) {
    handled.push_back(key.key);
    return false;
  };
  struct TForm : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      reached = reached || event->type() == QEvent::KeyPress;
      return false;
    }
    bool reached = false;
  } form;
  Window.installEventFilter(&form);

  Press(&Combo, "Return, Down");

  EXPECT_EQ(handled, (std::vector<int>{0, Qt::Key_Down}));
  EXPECT_TRUE(form.reached);
}

TEST_F(LookupCombo, HoldsDelayedChangesUntilAnExplicitChoice) {
  Combo.ChangeDelay = 200;
  Press(&Combo, "Down, Down");
  EXPECT_EQ(Changes, 0);
  Combo.SetKeyValue("k2");
  EXPECT_EQ(Changes, 1);
}

TEST_F(LookupCombo, StaysOnItsRecordWhileTheListChanges) {
  Combo.SetKeyValue("k2");
  Firms->Insert({"k0", "AAA"});
  EXPECT_EQ(Combo.RowIndex(), 2);
  Combo.ListSource()->SetOrderBy("NAME desc");
  EXPECT_EQ(Combo.CurrentRow(), Firms.Row("k2"));
  EXPECT_EQ(Changes, 1);

  Firms.Row("k2")->Delete();
  EXPECT_EQ(Combo.CurrentRow(), nullptr);
  EXPECT_EQ(Combo.text(), "");
}

TEST_F(LookupCombo, ChoosesANamedRowWhenItComesInLate) {
  Combo.SetKeyValue("k5");
  Firms->Insert({"k4", "Credit"});
  EXPECT_EQ(Combo.CurrentRow(), nullptr);
  Firms->Insert({"k5", "Depot"});
  EXPECT_EQ(Combo.CurrentRow(), Firms.Row("k5"));
  EXPECT_EQ(Combo.text(), "Depot");
  EXPECT_EQ(Changes, 1);

  // A bulk load tells the list only once it ends.
  Combo.SetKeyValue("k7");
  {
    const TVynLoadScope load(*Firms, vtsMassive);
    Firms->Insert({"k6", "East"});
    Firms->Insert({"k7", "Fund"});
  }
  EXPECT_EQ(Combo.KeyValue(), "k7");
  EXPECT_EQ(Combo.text(), "Fund");

  // The user's choice in the meantime stands.
  Combo.SetKeyValue("k9");
  Press(&Combo, "Down");
  Firms->Insert({"k9", "Gold"});
  EXPECT_EQ(Combo.KeyValue(), "k1");
}

TEST_F(LookupCombo, StandsForTheCheckedRows) {
  Combo.SetCheckBoxes(true);
  Combo.DropDown();
  for (const Qt::Key key : {Qt::Key_End, Qt::Key_Space, Qt::Key_Home, Qt::Key_Space, Qt::Key_Return}) PressInList(key);
  EXPECT_EQ(Combo.text(), "ABC,Bank");
  Combo.ListSource()->Refresh();
  Combo.SetMultiSelectFmt("< selected: %d >");
  EXPECT_EQ(Combo.text(), "< selected: 2 >");
  Press(&Combo, "Del");
  EXPECT_EQ(Combo.CheckList()->Count(), 0);
}

TEST_F(LookupCombo, IsInactiveAfterAnUnknownField) {
  Combo.SetKeyValue("k1");
  EXPECT_ANY_THROW(Combo.SetListFields("NOPE"));
  Combo.DropDown();
  EXPECT_FALSE(Combo.IsDropped());
  EXPECT_EQ(Combo.CurrentRow(), nullptr);
}

}  // namespace
}  // namespace salvent
