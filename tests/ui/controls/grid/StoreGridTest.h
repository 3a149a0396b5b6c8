#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QTest>

#include "store/tables/VynTable.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {

/// A grid of a hundred prices, shown and active, ordered by their price, that the user can mark several rows of.
class StoreGrid : public test::WindowTest {
protected:
  StoreGrid() {
    for (int i = 0; i < 100; ++i) Prices->Insert({i, i * 10, QString("N%1").arg(i)});
    Grid.SetOption(tgoMultiSelect, true);
    Grid.SetView(ByPrice);
    Grid.resize(500, 300);
    test::ShowActive(&Grid);
  }

  QPoint Center(int col, int row) const { return Grid.GetActualCellBounds({col, row}).center(); }
  void ClickAt(QPoint point, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Grid.viewport(), button, modifiers, point);
  }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Grid.viewport(), to);
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, to);
  }
  std::vector<int> IdsOf(bool (TTavroGrid::*marked)(int) const) const {
    std::vector<int> ids;
    for (int row = 0; row < Grid.RowCount(); ++row) {
      if ((Grid.*marked)(row)) ids.push_back(Grid.RecordAt(row)->AsInteger("ID"));
    }
    return ids;
  }
  std::vector<int> SelectedIds() const { return IdsOf(&TTavroGrid::Selected); }
  std::vector<int> CheckedIds() const { return IdsOf(&TTavroGrid::Checked); }
  std::string NameAt(int row) const { return Grid.RecordAt(row)->AsString("NAME").toStdString(); }

  /// A table that each refresh fills anew, into new records or into those that it has: `count` rows come between N0
  /// and N1, X0 first, and as many go from the bottom.
  struct TRefill {
    const char* name;
    TVynView* view;
    TVynRowKeyEvent key;
    std::function<void(int count)> refill;
  };
  std::vector<TRefill> Refills() {
    const auto comeAbove = [this](int count) {
      const TVynLoadScope frozen(*Prices);
      Prices->Clear();
      for (int i = 0; i < 100 - count; ++i) Prices->Insert({i, i * 10, QString("N%1").arg(i)});
      for (int i = 0; i < count; ++i) Prices->Insert({100 + i, 1 + i, QString("X%1").arg(i)});
    };
    // A book writes its rows into the records that it has: what each showed moves down as rows come above.
    const auto writeDown = [this](int count) {
      const TVynLoadScope frozen(*Prices);
      for (int i = 99; i > 0; --i) {
        Prices.Set(i, "NAME", i > count ? Prices.Get(i - count, "NAME").ToString() : QString("X%1").arg(i - 1));
      }
    };
    return {{"into new records", ByPrice, {}, comeAbove},
            {"into the same records", Prices.View("ID"),
             [this](int row) { return TVynRowKey{Grid.RecordAt(row)->GetDataN("NAME")}; }, writeDown}};
  }
  /// Shows the rows N0 to N99 through the refill's view, none marked.
  void StartRefills(const TRefill& refill) {
    Prices->Clear();
    {
      const TVynLoadScope frozen(*Prices);
      for (int i = 0; i < 100; ++i) Prices->Insert({i, i * 10, QString("N%1").arg(i)});
    }
    Grid.RowKey = refill.key;
    Grid.SetView(refill.view);
  }
  /// The user turns to another window, beside the grid: the grid has neither the keyboard nor the mouse.
  void WorkElsewhere() {
    QTest::mouseMove(Grid.viewport(), Center(1, Grid.TopRow()));
    Elsewhere.move(Grid.frameGeometry().topRight() + QPoint(20, 0));
    test::ShowActive(&Elsewhere);
    QTest::mouseMove(&Elsewhere, {1, 1});
  }

  TestTable Prices{"ID key int, PRICE int, NAME text 8"};
  TVynView* ByPrice = Prices.View("PRICE", "PRICE >= 0");
  TVynGrid Grid;
  QWidget Elsewhere;
};

}  // namespace salvent
