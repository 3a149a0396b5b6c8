#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "tests/platform/support/Values.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/grid/ColumnFit.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/toolkit/look/Look.h"

namespace salvent {
namespace {

using test::Press;
using testing::ElementsAre;
using testing::IsEmpty;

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

TEST_F(StoreGrid, SelectsWithTheMouse) {
  ClickAt(Center(0, 5));
  ClickAt(Center(0, 8), Qt::ShiftModifier);
  EXPECT_THAT(SelectedIds(), ElementsAre(5, 6, 7, 8));
  ClickAt(Center(0, 10), Qt::ShiftModifier | Qt::ControlModifier);
  ClickAt(Center(0, 6), Qt::ControlModifier);
  ClickAt(Center(1, 9), {}, Qt::RightButton);
  EXPECT_THAT(SelectedIds(), ElementsAre(5, 7, 8, 9, 10));
  ClickAt(Center(1, 2), {}, Qt::RightButton);
  EXPECT_THAT(SelectedIds(), ElementsAre(2));
}

TEST_F(StoreGrid, SelectsAndScrollsWithTheKeys) {
  Press(&Grid, "Down, Shift+Down, Ctrl+Down, Ctrl+Down");
  Press(&Grid, "Ctrl+Space");
  EXPECT_THAT(SelectedIds(), ElementsAre(1, 2, 4));

  Grid.Columns()[1]->SetVisible(false);
  Press(&Grid, "End, Right");
  EXPECT_EQ(Grid.Current(), QPoint(2, 99));
  EXPECT_EQ(Grid.verticalScrollBar()->value(), 100 - Grid.VisibleRowCount());

  Grid.OnRowSelecting = [](int row, bool& allow) { allow = row % 2 == 1; };
  Press(&Grid, "Ctrl+A");
  EXPECT_EQ(Grid.VynSelection()->Count(), 50);
}

TEST_F(StoreGrid, KeepsFocusAndMarksOnTheirRecordsWhileTheViewTicks) {
  Grid.SetOption(tgoCheckboxes, true);
  ClickAt(Center(1, 3));
  Press(&Grid, "Space");
  ClickAt(Center(1, 7), Qt::ControlModifier);

  std::mt19937 random(1);
  for (int tick = 0; tick < 2000; ++tick) {
    std::optional<TVynLoadScope> frozen;
    if (tick % 7 == 0) frozen.emplace(*Prices);
    const int id = static_cast<int>(random() % 120);
    id >= 100 && tick % 2 == 0 ? void(Prices->Delete({id}))
                               : void(Prices->Upsert({id, static_cast<int>(random() % 999)}));
    frozen.reset();
    ASSERT_EQ(Grid.RecordAt(Grid.Current().y()), Prices.Row(7));
    ASSERT_EQ(Grid.FocusedRow(), Prices.Row(7));
    ASSERT_EQ(Grid.RowCount(), ByPrice->Records().Count());
  }
  EXPECT_THAT(SelectedIds(), testing::UnorderedElementsAre(3, 7));
  EXPECT_THAT(CheckedIds(), ElementsAre(3));
}

TEST_F(StoreGrid, ForgetsRecordsThatLeave) {
  ClickAt(Center(0, 3));
  ClickAt(Center(0, 5), Qt::ShiftModifier);
  Prices.Row(5)->Delete();
  EXPECT_EQ(Grid.FocusedRow(), Prices.Row(6));
  {
    const TVynLoadScope frozen(*Prices);
    Prices.Set(4, "PRICE", -1);
  }
  EXPECT_EQ(Grid.VynSelection()->Count(), 1);
  ByPrice->SetFilter("PRICE > 5000");
  EXPECT_EQ(Grid.VynSelection()->Count(), 0);
  EXPECT_EQ(Grid.FocusedRow(), nullptr);

  {
    const TestTable other("CODE key", {{"a"}});
    Grid.SetView(other.View());
    EXPECT_EQ(Grid.FocusedRow(), other.Row("a"));
    EXPECT_EQ(Grid.ColCount(), 1);
  }
  EXPECT_EQ(Grid.RowCount(), 0);
  EXPECT_EQ(Grid.FocusedRow(), nullptr);
}

TEST_F(StoreGrid, RepaintsAChangedRow) {
  struct TPaintCount : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) Areas.push_back(static_cast<QPaintEvent*>(event)->rect());
      return false;
    }
    std::vector<QRect> Areas;
  } paints;
  test::Settle();
  Grid.viewport()->installEventFilter(&paints);

  Prices.Set(90, "NAME", "far");
  test::Settle();
  EXPECT_THAT(paints.Areas, IsEmpty());
  for (const char* name : {"x", "y"}) {
    Prices.Set(2, "NAME", name);
    test::Settle();
  }
  const QRect row = Grid.GetActualRowBounds(2).adjusted(0, 0, 0, 1);
  EXPECT_THAT(paints.Areas, ElementsAre(row, row));
}

TEST_F(StoreGrid, PaintsThePixelsOfAFullPaintInWhateverPartIsRepainted) {
  const auto check = [this](const char* what) {
    SCOPED_TRACE(what);
    QWidget& viewport = *Grid.viewport();
    const QImage whole = viewport.grab().toImage();
    const int pitch = Grid.GetActualRowBounds(1).top() - Grid.GetActualRowBounds(0).top();
    const QRect top = Grid.GetActualRowBounds(-1);
    const QRect parts[] = {
        {0, 0, viewport.width(), top.height() / 2},
        {7, top.bottom() + pitch / 2, viewport.width() / 3, 3 * pitch},
        {viewport.width() / 2, viewport.height() - pitch - 3, viewport.width() / 2, pitch + 3},
        {0, top.bottom() - 1, 5, viewport.height() - top.bottom() + 1},
    };
    // A picture has the device's pixels, as many to a unit as its ratio says.
    const qreal ratio = whole.devicePixelRatio();
    for (const QRect& part : parts) {
      const QRect pixels(part.topLeft() * ratio, part.size() * ratio);
      EXPECT_EQ(viewport.grab(part).toImage(), whole.copy(pixels)) << part.x() << "," << part.y();
    }
  };
  Grid.SetSelected(3, true);
  check("rows down to the bottom");
  Grid.SetView(Prices.View("PRICE", "PRICE < 50"));
  Grid.SetSelected(1, true);
  check("room left below the rows");
  const QImage whole = Grid.viewport()->grab().toImage();
  EXPECT_EQ(whole.pixel(whole.width() - 1, whole.height() - 1), Grid.Color()) << "below the rows";
}

TEST_F(StoreGrid, DrawsItsLinesAndThoseOfItsHeaderOnePixelBroadAtFractionalScales) {
  // Widths whose edges fall every way on the pixels.
  for (int col = 0; col < Grid.Columns().Count(); ++col) Grid.Columns()[col]->SetWidth(41 + col * 9);
  test::Settle();
  QWidget& viewport = *Grid.viewport();
  const QRgb line = CombineColors(SecondaryTextColor, Grid.Color(), 1, 6);
  const QRect header = Grid.GetActualRowBounds(-1);
  const QRect cell = Grid.GetActualCellBounds({1, 2});
  for (const qreal scale : {1.25, 1.5}) {
    QImage picture((viewport.size() * scale), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    viewport.render(&picture);
    // The breadths of the runs of the colour along a row of pixels or down a column of them.
    const auto breadths = [&](QRgb color, bool down, qreal at) {
      std::multiset<int> runs;
      const int fixed = static_cast<int>(at * scale), length = down ? picture.height() : picture.width();
      for (int i = 0, run = 0; i <= length; ++i) {
        if (i < length && (down ? picture.pixel(fixed, i) : picture.pixel(i, fixed)) == color) {
          ++run;
        } else if (run > 0) {
          runs.insert(std::exchange(run, 0));
        }
      }
      return runs;
    };
    const std::pair<const char*, std::multiset<int>> scans[] = {
        {"between the cells", breadths(line, false, cell.center().y())},
        {"under the rows", breadths(line, true, cell.center().x())},
        {"between the captions", breadths(Grid.Header().Color, false, header.top() + 1)},
    };
    for (const auto& [where, runs] : scans) {
      EXPECT_THAT(runs, testing::Each(1)) << where << " at " << scale;
      EXPECT_GE(runs.size(), 3U) << where << " at " << scale;
    }
  }
}

TEST_F(StoreGrid, FramesTheFocusedCellAsBroadOnEverySideAgainstItsLinesAtEveryScale) {
  for (int col = 0; col < Grid.Columns().Count(); ++col) Grid.Columns()[col]->SetWidth(41 + col * 9);
  test::Settle();
  const QRgb line = CombineColors(SecondaryTextColor, Grid.Color(), 1, 6);
  const QRgb frame = Grid.Colors().FocusCellBack;
  QWidget& viewport = *Grid.viewport();
  // Cells whose edges fall every way on the pixels.
  for (const QPoint cell : {QPoint(1, 2), QPoint(2, 3), QPoint(1, 5), QPoint(2, 6)}) {
    ClickAt(Center(cell.x(), cell.y()));
    ASSERT_TRUE(Grid.hasFocus());
    ASSERT_EQ(Grid.Current(), cell);
    const QPoint center = Center(cell.x(), cell.y());
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
      QImage picture((viewport.size() * scale), QImage::Format_ARGB32_Premultiplied);
      picture.setDevicePixelRatio(scale);
      viewport.render(&picture);
      const int breadth = static_cast<int>(scale);
      for (const bool down : {false, true}) {
        const int fixed = static_cast<int>((down ? center.x() : center.y()) * scale);
        const auto at = [&](int i) { return down ? picture.pixel(fixed, i) : picture.pixel(i, fixed); };
        // The runs of the frame's colour across the cell, each between a line and the cell's inside.
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < (down ? picture.height() : picture.width()); ++i) {
          if (at(i) != frame) continue;
          if (runs.empty() || runs.back().second != i) runs.emplace_back(i, i);
          runs.back().second = i + 1;
        }
        const std::string where = QString("cell %1,%2 %3 at %4")
                                      .arg(cell.x())
                                      .arg(cell.y())
                                      .arg(down ? "down" : "across")
                                      .arg(scale)
                                      .toStdString();
        ASSERT_EQ(runs.size(), 2U) << where;
        for (const auto& [begin, end] : runs) EXPECT_EQ(end - begin, breadth) << where;
        EXPECT_EQ(at(runs[0].first - 1), line) << where << ": before the frame";
        EXPECT_EQ(at(runs[1].second), line) << where << ": after the frame";
      }
    }
  }
}

TEST_F(StoreGrid, BandsTheRowsThatEndEachStepAndNoneForAStepBeyondEveryRow) {
  std::map<int, QRgb> fills;
  Grid.OnFormatCell = [&](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
    fills[cell.y()] = canvas.Fill;
  };
  const std::pair<int, std::vector<int>> steps[] = {
      {0, {}}, {1, {1, 3, 5}}, {2, {2, 5}}, {std::numeric_limits<int>::max(), {}}};
  for (const auto& [step, banded] : steps) {
    Grid.SetHiliteStep(step);
    fills.clear();
    Grid.viewport()->repaint();
    std::vector<int> shown;
    for (int row = 0; row <= 6; ++row) {
      if (fills.at(row) != Grid.Color()) shown.push_back(row);
    }
    EXPECT_EQ(shown, banded) << step;
  }
}

TEST_F(StoreGrid, PaintsOnlyTheRowsInSightAndAsAWholeRepaintWould) {
  const int top = Grid.GetActualRowBounds(3).top();
  QWidget cover(Grid.viewport());
  cover.setAutoFillBackground(true);
  cover.setGeometry(0, top, Grid.viewport()->width(), Grid.GetActualRowBounds(6).top() - top);
  cover.show();
  test::Settle();
  std::set<int> painted;
  Grid.OnFormatCell = [&](TCellCanvas&, QRect&, QPoint cell, TKelmaDrawStates) { painted.insert(cell.y()); };
  const auto screen = [&] { return QGuiApplication::primaryScreen()->grabWindow(Grid.winId()).toImage(); };

  Prices.Set(1, "NAME", "near");
  Prices.Set(8, "NAME", "far");
  test::Settle();
  EXPECT_THAT(painted, ElementsAre(1, 2, 6, 7, 8));
  const QImage changed = screen();
  Grid.viewport()->repaint();
  EXPECT_EQ(changed, screen());
}

TEST_F(StoreGrid, RepaintsOnlyTheRowsThatChangedWhileItsTableWasFrozenAndAsAWholeRepaintWould) {
  const auto screen = [&] { return QGuiApplication::primaryScreen()->grabWindow(Grid.winId()).toImage(); };
  const int inSight = Grid.VisibleRowCount();
  ASSERT_GT(inSight, 8);
  std::set<int> painted;
  Grid.OnFormatCell = [&](TCellCanvas&, QRect&, QPoint cell, TKelmaDrawStates) { painted.insert(cell.y()); };
  const auto frozen = [&](const std::function<void()>& change) {
    test::Settle();
    painted.clear();
    {
      const TVynLoadScope load(*Prices);
      change();
    }
    test::Settle();
  };
  const auto rowsFrom = [&](int first) {
    std::set<int> rows;
    for (int row = first; row <= inSight && row < Grid.RowCount(); ++row) rows.insert(row);
    return rows;
  };

  frozen([&] { Prices.Set(2, "NAME", "two"), Prices.Set(4, "NAME", "four"); });
  EXPECT_THAT(painted, ElementsAre(2, 3, 4));
  frozen([&] { Prices.Set(1, "PRICE", 35); });
  EXPECT_THAT(painted, ElementsAre(1, 2, 3));
  frozen([&] { Prices->Insert({100, 45, QString("new")}); });
  EXPECT_EQ(painted, rowsFrom(5));
  frozen([&] { Prices->Delete({6}); });
  EXPECT_EQ(painted, rowsFrom(7));

  const QImage changed = screen();
  Grid.viewport()->repaint();
  EXPECT_EQ(changed, screen());
}

TEST_F(StoreGrid, FollowsNewRowsOnlyFromTheLast) {
  Grid.SetOption(tgoKeepOnLast, true);
  Press(&Grid, "End");
  WorkElsewhere();
  Prices->Insert({100, 5000});
  EXPECT_THAT(SelectedIds(), ElementsAre(100));
  EXPECT_EQ(Grid.TopRow(), 101 - Grid.VisibleRowCount());

  Grid.FocusRow(50);
  const QRect place = Grid.GetActualRowBounds(50);
  Prices->Insert({101, 1});
  EXPECT_EQ(Grid.FocusedRow(), Prices.Row(50));
  EXPECT_EQ(Grid.GetActualRowBounds(51), place);
}

TEST_F(StoreGrid, LeavesTheMarkOnItsRowWhenTheFocusFollowsNewRowsFromAnother) {
  Grid.SetOption(tgoKeepOnLast, true);
  ClickAt(Center(0, 5));
  // The focus goes on to the last row, and the mark stays behind.
  Press(&Grid, "Ctrl+End");
  ASSERT_EQ(Grid.FocusedRow(), Prices.Row(99));
  ASSERT_THAT(SelectedIds(), ElementsAre(5));

  WorkElsewhere();
  Prices->Insert({100, 5000});
  EXPECT_EQ(Grid.FocusedRow(), Prices.Row(100));
  EXPECT_THAT(SelectedIds(), ElementsAre(5)) << "no mark on a row that nobody marked";
}

TEST_F(StoreGrid, LeavesTheRowUnderTheMouseAndTheFocusWhereTheyAreWhileTheUserWorksInIt) {
  Grid.SetOption(tgoKeepOnLast, true);
  Press(&Grid, "End");
  Grid.SetTopRow(20);
  const QPoint mouse = Center(1, 25);
  QTest::mouseMove(Grid.viewport(), mouse);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a row comes above", [&] { Prices->Insert({100, 1}); }},
      {"a row moves from below to above", [&] { Prices.Set(60, "PRICE", 2); }},
      {"a row above goes", [&] { Prices->Delete({3}); }},
      {"a row comes under the last", [&] { Prices->Insert({101, 5000}); }},
  };
  for (const auto& [change, make] : changes) {
    SCOPED_TRACE(change);
    const TVynRecord* pointed = Grid.RecordAt(Grid.GetRowAtPoint(mouse.y()));
    make();
    EXPECT_EQ(Grid.RecordAt(Grid.GetRowAtPoint(mouse.y())), pointed);
    EXPECT_EQ(Grid.FocusedRow(), Prices.Row(99));
  }

  // At its top, a grid that follows no rows shows those that come there once the user works elsewhere.
  Grid.SetOption(tgoKeepOnLast, false);
  Grid.SetTopRow(0);
  WorkElsewhere();
  Prices->Insert({102, 0});
  EXPECT_EQ(Grid.TopRow(), 0);
  EXPECT_EQ(Grid.RecordAt(1), Prices.Row(102));
}

TEST_F(StoreGrid, KeepsTheRowUnderTheMouseAndTheFocusByTheirKeysThroughARefillWhileTheUserWorksInIt) {
  for (const TRefill& refill : Refills()) {
    SCOPED_TRACE(refill.name);
    StartRefills(refill);
    Grid.SetTopRow(20);
    ClickAt(Center(1, 22));
    const QPoint mouse = Center(1, 25);
    QTest::mouseMove(Grid.viewport(), mouse);
    const std::string pointed = NameAt(25);
    const std::string focused = NameAt(22);
    refill.refill(2);
    EXPECT_EQ(NameAt(Grid.GetRowAtPoint(mouse.y())), pointed);
    EXPECT_EQ(NameAt(Grid.Current().y()), focused);

    // Once the user works elsewhere, the rows keep their lines as the refill gives them.
    WorkElsewhere();
    const int top = Grid.TopRow();
    const int line = Grid.Current().y();
    refill.refill(1);
    EXPECT_EQ(Grid.TopRow(), top);
    EXPECT_EQ(Grid.Current().y(), line);
  }
}

TEST_F(StoreGrid, KeepsTheMarksOnTheRowsMarkedThroughARefillAndDropsThoseOfRowsThatLeft) {
  Grid.SetOption(tgoCheckboxes, true);
  const auto names = [&](bool (TTavroGrid::*marked)(int) const) {
    std::vector<std::string> shown;
    for (int row = 0; row < Grid.RowCount(); ++row) {
      if ((Grid.*marked)(row)) shown.push_back(NameAt(row));
    }
    return shown;
  };
  for (const TRefill& refill : Refills()) {
    SCOPED_TRACE(refill.name);
    StartRefills(refill);
    Press(&Grid, "End, Space, Home");
    Grid.FocusRow(7);
    Press(&Grid, "Space");
    ClickAt(Center(1, 3));
    ClickAt(Center(1, 5), Qt::ControlModifier);
    ASSERT_THAT(names(&TTavroGrid::Checked), ElementsAre("N7", "N99"));

    // Marks are the user's choice whether he works in the grid or not.
    WorkElsewhere();
    refill.refill(2);
    EXPECT_THAT(names(&TTavroGrid::Selected), ElementsAre("N3", "N5"));
    EXPECT_THAT(names(&TTavroGrid::Checked), ElementsAre("N7")) << "N99 has left";
    EXPECT_EQ(Grid.VynCheckList()->Count(), 1);
    ASSERT_EQ(Grid.VynSelection()->Count(), 2);
    EXPECT_EQ(Grid.VynSelection()->GetItem(0)->AsString("NAME"), "N3") << "in the order of marking";
  }
}

TEST_F(StoreGrid, KeepsTheFocusOnItsRowWhenSortedAnewThoughItFollowsNewRowsFromTheLastOrTheFirst) {
  Grid.SetOption(tgoKeepOnLast, true);
  for (const int id : {99, 0}) {
    ByPrice->SetOrderBy("PRICE");
    Grid.FocusRow(id);
    ClickAt(Center(1, -1));
    ASSERT_EQ(ByPrice->OrderBy().toLower().toStdString(), "price desc");
    EXPECT_EQ(Grid.FocusedRow(), Prices.Row(id)) << id;
  }
}

TEST_F(StoreGrid, ChecksTheWholeSelectionFromOneOfItsBoxes) {
  Grid.SetOption(tgoCheckboxes, true);
  const auto box = [&](int row) { return QPoint(Grid.GetActualColBounds(0).left() + 9, Center(0, row).y()); };
  ClickAt(Center(1, 1));
  ClickAt(Center(1, 2), Qt::ShiftModifier);
  ClickAt(box(1));
  ClickAt(box(5));
  Drag(box(7), box(8));
  EXPECT_THAT(CheckedIds(), ElementsAre(1, 2, 5));
}

TEST_F(StoreGrid, SortsByHeaderClicks) {
  Grid.FocusRow(1);
  const std::tuple<int, Qt::KeyboardModifiers, const char*> clicks[] = {{1, {}, "PRICE desc"},
                                                                        {2, Qt::ControlModifier, "PRICE desc,NAME"},
                                                                        {1, Qt::ControlModifier, "NAME"},
                                                                        {0, Qt::ControlModifier, "NAME,ID"},
                                                                        {2, {}, "NAME"},
                                                                        {2, {}, "NAME desc"},
                                                                        {2, {}, ""}};
  for (const auto& [col, modifiers, order] : clicks) {
    ClickAt(Center(col, -1), modifiers);
    EXPECT_EQ(ByPrice->OrderBy().toLower(), QString(order).toLower());
    EXPECT_EQ(Grid.RecordAt(Grid.Current().y()), Prices.Row(1));
  }
}

TEST_F(StoreGrid, DrawsTheSortMarkerAboveTheCaptionWithRoomBetween) {
  TVynGridColumn& price = *Grid.Columns()[1];
  ASSERT_NE(price.GetSortMode(), 0);
  price.SetWidth(120);
  const auto header = [&](const QString& caption) {
    price.SetCaption(caption);
    return Grid.viewport()->grab(Grid.GetActualCellBounds({1, -1}).adjusted(0, 0, -1, -1)).toImage();
  };
  // The rows in which two pictures of the cell differ.
  const auto differing = [](const QImage& one, const QImage& other) {
    std::set<int> rows;
    for (int y = 0; y < one.height(); ++y) {
      for (int x = 0; x < one.width(); ++x) {
        if (one.pixel(x, y) != other.pixel(x, y)) rows.insert(y);
      }
    }
    return rows;
  };
  const QImage marked = header(" ");
  QImage background = marked.copy();
  background.fill(marked.pixel(1, marked.height() / 2));
  const std::set<int> marker = differing(marked, background);
  // The tallest letters: capitals with marks above.
  const std::set<int> caption = differing(header("ЁЙÅ Price"), marked);
  ASSERT_FALSE(marker.empty());
  ASSERT_FALSE(caption.empty());
  EXPECT_LT(*marker.rbegin() + 1, *caption.begin());
}

TEST_F(StoreGrid, SizesAndMovesColumnsByTheirHeaders) {
  TVynGridColumn* id = Grid.Columns()[0];
  const int width = id->Width();
  const auto edge = [&] { return QPoint(Grid.GetActualColBounds(0).right() + 1, 5); };
  Drag(edge(), edge() + QPoint(30, 0));
  EXPECT_EQ(id->Width(), width + 30);
  QTest::mouseDClick(Grid.viewport(), Qt::LeftButton, {}, edge());
  EXPECT_EQ(id->Width(), id->OptimalWidth(0));
  EXPECT_LT(id->Width(), width);

  Drag(Center(0, -1), Center(2, -1));
  EXPECT_EQ(id->Index(), 2);
  EXPECT_EQ(Grid.Current().x(), 2);
  EXPECT_EQ(ByPrice->OrderBy(), "PRICE");
}

TEST_F(StoreGrid, FitsEachColumnToItsCaptionAndToItsCellsInTheFontsThatTheyAreDrawnIn) {
  Grid.Columns()[0]->SetCaption("Urgent");
  Grid.Columns()[1]->SetCaption("Value of the day");
  Prices.Set(7, "NAME", "WWWWWWWW");
  Grid.OnFormatCell = [](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
    if (cell.y() == 7) canvas.Font.setBold(true);
  };
  const QString tooLong(300, u'x');
  Grid.OnGetText = [&](TVynGridColumn* column, TVynRecord* row, QString& text) {
    if (column->Mapping() == "PRICE" && row == Prices.Row(3)) text = tooLong;
  };
  QFont bold = Grid.font();
  bold.setBold(true);
  const auto room = [&](int col) { return (Grid.GetActualCellBounds({col, 0}) - TTavroGrid::CellPadding).width(); };
  const auto advance = [&](const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
  };

  Grid.OptimizeColumns();

  EXPECT_LE(advance("Urgent", Grid.font()), room(0));
  EXPECT_LE(advance("Value of the day", Grid.font()), room(1));
  EXPECT_LE(advance("WWWWWWWW", bold), room(2));
  EXPECT_GT(advance("WWWWWWWW", bold), advance("WWWWWWWW", Grid.font()));
  // A text too long for any window is cut rather than widen its column past some eighty digits.
  EXPECT_GE(room(1), advance(QString(80, u'0'), Grid.font()));
  EXPECT_LT(room(1), advance(tooLong, Grid.font()) / 2);

  // Wrapped beside another caption that wraps, a caption needs room for its longest word.
  Grid.SetHeaderOptions({thoVisible, thoWordWrap});
  Grid.Columns()[0]->SetCaption("Urgent for the desk of the day");
  Grid.OnGetText = nullptr;
  Grid.OptimizeColumns();
  EXPECT_LE(advance("Value", Grid.font()), room(1));
  EXPECT_LT(room(1), advance("Value of the day", Grid.font()));
}

TEST_F(StoreGrid, FitsAColumnToARowOutOfSightWhoseShorterTextIsTheWider) {
  Grid.SetTopRow(40);
  ASSERT_LT(Grid.TopRow() + Grid.VisibleRowCount(), 90);
  Grid.OnFormatCell = [](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
    if (cell.y() == 95) canvas.Font.setBold(true);
  };
  QFont bold = Grid.font();
  bold.setBold(true);
  const struct {
    int row;
    QString text;
    QFont font;
  } cases[] = {{90, "WWWWW", Grid.font()}, {10, "WWWWW", Grid.font()}, {95, "MMMMMM", bold}};
  for (const auto& [row, text, font] : cases) {
    for (int id = 0; id < 100; ++id) Prices.Set(id, "NAME", id == row ? text : "iiiiiiii");

    Grid.OptimizeColumns();

    EXPECT_LE(QFontMetrics(font).horizontalAdvance(text),
              (Grid.GetActualCellBounds({2, Grid.TopRow()}) - TTavroGrid::CellPadding).width())
        << text.toStdString() << " in row " << row;
  }
}

TEST_F(StoreGrid, FitsToASampleOfTheRowsOutOfSightAndGrowsToACellThatShowsCutWhenScrolledTo) {
  for (int i = 100; i < 2000; ++i) Prices->Insert({i, i * 10, QString("N%1").arg(i)});
  const auto room = [&] { return (Grid.GetActualCellBounds({2, Grid.TopRow()}) - TTavroGrid::CellPadding).width(); };
  const int wide = QFontMetrics(Grid.font()).horizontalAdvance("WWWWWWWW");
  Grid.GrowToFit = true;

  Grid.OptimizeColumns(true);
  for (int row = Grid.TopRow(); row <= Grid.TopRow() + Grid.VisibleRowCount(); ++row) {
    EXPECT_LE(QFontMetrics(Grid.font()).horizontalAdvance(Grid.GetCellText({2, row})), room()) << row;
  }
  // A row out of sight that comes wider, as one that the sample passed over.
  Prices.Set(1001, "NAME", "WWWWWWWW");
  ASSERT_LT(room(), wide);
  Grid.SetTopRow(1001);
  ASSERT_EQ(Grid.GetCellText({2, 1001}), "WWWWWWWW");
  EXPECT_TRUE(test::WaitFor([&] { return wide <= room(); })) << room() << " of " << wide;

  // Asked for, the fit takes every row in.
  Grid.SetTopRow(0);
  Grid.Columns()[2]->SetWidth(10);
  Grid.OptimizeColumns();
  EXPECT_LE(wide, room());
}

TEST_F(StoreGrid, TooNarrowForItsColumnsKeepsThemToTheLeastThatShowsTheirTextsWholeAndGrowsThatFar) {
  Grid.SetHeaderOptions({thoVisible, thoWordWrap});
  Grid.Columns()[1]->SetCaption("Value of the day");
  Grid.GrowToFit = true;
  const QFontMetrics metrics(Grid.font());
  const auto room = [&](int col) { return (Grid.GetActualCellBounds({col, 0}) - TTavroGrid::CellPadding).width(); };
  const auto widest = [&](int col) {
    int widest = 0;
    for (int row = 0; row < Grid.RowCount(); ++row)
      widest = std::max(widest, metrics.horizontalAdvance(Grid.GetCellText({col, row})));
    return widest;
  };
  Grid.OptimizeColumns();
  const int fitted = Grid.GetDesiredWidth();

  // With room for the columns as they are fitted, they stay.
  Grid.resize(fitted + 20, Grid.height());
  EXPECT_FALSE(Grid.TightenColumns());
  EXPECT_EQ(Grid.GetDesiredWidth(), fitted);

  // Narrower, they give up the room beside their texts, and still show them and the caption's words whole.
  Grid.resize(fitted - 5, Grid.height());
  EXPECT_TRUE(Grid.TightenColumns());
  EXPECT_TRUE(Grid.Tight());
  EXPECT_LT(Grid.GetDesiredWidth(), fitted);
  for (int col = 0; col < Grid.ColCount(); ++col) EXPECT_LE(widest(col), room(col)) << col;
  EXPECT_LE(metrics.horizontalAdvance("Value"), room(1));

  // A wider text that comes grows its column just to the room that shows it.
  const QString wide = "WWWWWWWW";
  Prices.Set(Grid.RecordAt(0)->AsInteger("ID"), "NAME", wide);
  EXPECT_TRUE(test::WaitFor([&] { return metrics.horizontalAdvance(wide) <= room(2); }));
  EXPECT_LE(room(2), metrics.horizontalAdvance(wide) + 1);

  // Widened again with room for them all, the columns take back the room beside their texts, and tighten once more
  // when the grid is narrowed again.
  Grid.resize(fitted + 400, Grid.height());
  EXPECT_FALSE(Grid.Tight());
  EXPECT_FALSE(Grid.ScrollsAcross(Grid.width()));
  Grid.resize(fitted - 5, Grid.height());
  EXPECT_TRUE(Grid.TightenColumns());
}

TEST_F(StoreGrid, ShowsATextCutUnderItsCheckMarkWholeInItsHint) {
  Grid.SetOption(tgoCheckboxes, true);
  QString shown = "none";
  Grid.OnShowHint = [&](QPoint, QString& hint) { shown = hint; };
  const auto hintOf = [&](int col) {
    const QPoint point = Center(col, 0);
    QHelpEvent event(QEvent::ToolTip, point, Grid.viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(Grid.viewport(), &event);
    return shown;
  };
  // Room for the text beside the cell's padding, but not beside the check mark too.
  const QString text = Grid.GetCellText({0, 0});
  const int padding = TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
  const int textWidth = Grid.TextWriter().Width(Grid.font(), text);
  Grid.Columns()[0]->SetWidth(textWidth + padding + TTavroGrid::CheckBoxSize / 2);
  Grid.Columns()[1]->SetWidth(Grid.TextWriter().Width(Grid.font(), Grid.GetCellText({1, 0})) + padding + 10);
  Grid.UpdateLayout();
  EXPECT_EQ(hintOf(0), text);
  // Beside no check mark the same room shows the text whole, and no hint repeats it.
  EXPECT_EQ(hintOf(1), "");
}

/// Writes a number as the names of its bits, as the types of firms and users read.
class NamesOfBits final : public IVynFormat {
public:
  QString Format(const TVynColumn*, const TVynRecord*, const Variant& value) override {
    return value.ToInt64() == 3 ? "Trader, Firm manager" : "Trader";
  }
  bool WritesNumbers() const override { return false; }
};

TEST_F(StoreGrid, ShowsANumberWrittenAsNamesAsWordsFromTheLeftWithRoomForSomeOfThem) {
  TestTable users("ID key int, TYPE int");
  users->Insert({1, 3});
  users->Columns().Find("TYPE")->SetFormatter(std::make_shared<NamesOfBits>());
  Grid.SetView(users.View("ID"));
  const TVynGridColumn* id = Grid.Columns()[0];
  const TVynGridColumn* type = Grid.Columns()[1];

  EXPECT_EQ(id->CellAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(type->CellAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_TRUE(users->Columns().Find("ID")->ShowsNumber());
  EXPECT_FALSE(users->Columns().Find("TYPE")->ShowsNumber());
  EXPECT_GE(type->Width() - TTavroGrid::CellPadding.left() - TTavroGrid::CellPadding.right(),
            QFontMetrics(Grid.font()).horizontalAdvance("Trader, Firm manager"));
}

TEST_F(StoreGrid, KeepsAColumnWhoseHeaderWrapsNoNarrowerThanTheWidestWordOfItsCaption) {
  const QFontMetrics metrics(Grid.font());
  const int padding = TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
  const auto room = [&](const char* text) { return Grid.TextWriter().Width(Grid.font(), text) + padding; };
  const int word = room("Предложение");
  const TTavroHeaderOptions wraps{thoVisible, thoWordWrap};
  const auto lines = [&] { return (Grid.HeaderHeight() - metrics.height()) / metrics.lineSpacing() + 1; };
  struct Case {
    const char* what;
    TTavroHeaderOptions header;
    QString caption;
    int given;
    int width;
    int lines;
  };
  TVynGridColumn& column = *Grid.Columns()[2];
  for (const auto& [what, header, caption, given, width, lineCount] : std::vector<Case>{
           {"a narrow column widens to its word", wraps, "Предложение", word / 2, word, 1},
           {"a wide one keeps its width", wraps, "Предложение", word + 40, word + 40, 1},
           {"a header that doesn't wrap cuts the word", {thoVisible}, "Предложение", word / 2, word / 2, 1},
       }) {
    Grid.SetHeaderOptions(header);
    column.SetCaption(caption);
    column.SetWidth(given);
    EXPECT_EQ(column.Width(), width) << what;
    EXPECT_EQ(lines(), lineCount) << what;
  }

  // A width given before the header wraps, as a saved sheet gives it, widens when it does, and the user can't drag
  // the column narrower.
  column.SetCaption("Предложение");
  column.SetWidth(word / 2);
  Grid.SetHeaderOptions(wraps);
  EXPECT_EQ(column.Width(), word);
  Grid.SetHeaderOptions({thoVisible});
  EXPECT_EQ(column.Width(), word / 2);
  Grid.SetHeaderOptions(wraps);
  const QPoint edge(Grid.GetActualColBounds(2).right() + 1, 5);
  Drag(edge, edge - QPoint(word / 2, 0));
  EXPECT_EQ(column.Width(), word);
}

TEST_F(StoreGrid, WrapsItsHeaderToTwoLinesAtMostAndToASecondOnlyWhereTwoCaptionsNeedIt) {
  const QFontMetrics metrics(Grid.font());
  const int padding = TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
  const auto room = [&](const QString& text) { return Grid.TextWriter().Width(Grid.font(), text) + padding; };
  const auto lines = [&] { return (Grid.HeaderHeight() - metrics.height()) / metrics.lineSpacing() + 1; };
  Grid.SetHeaderOptions({thoVisible, thoWordWrap});
  TVynGridColumn& first = *Grid.Columns()[1];
  TVynGridColumn& second = *Grid.Columns()[2];
  struct Case {
    const char* what;
    QString captions[2];
    int lines;
    /// The widths that the columns come to, each as that of the text that the header shows on its widest line.
    QString widths[2];
  };
  for (const auto& [what, captions, lineCount, widths] : std::vector<Case>{
           {"one caption of two words widens to a line", {"Цена", "Объём в валюте"}, 1, {"Цена", "Объём в валюте"}},
           {"two of them wrap", {"Лучший спрос", "Объём в валюте"}, 2, {"Лучший", "Объём в"}},
           {"a caption of four words takes two lines",
            {"Лучший спрос", "Объём сделки в валюте"},
            2,
            {"Лучший", "Объём сделки"}},
       }) {
    first.SetCaption(captions[0]);
    second.SetCaption(captions[1]);
    first.SetWidth(1);
    second.SetWidth(1);
    EXPECT_EQ(lines(), lineCount) << what;
    EXPECT_NEAR(first.Width(), room(widths[0]), 2) << what;
    EXPECT_NEAR(second.Width(), room(widths[1]), 2) << what;
  }
}

TEST_F(StoreGrid, DoesNotScrollFixedColumns) {
  for (TVynGridColumn* column : Grid.Columns().Items()) column->SetWidth(200);
  Grid.Columns()[0]->SetOptions({tcoVisible, tcoFixed});
  Press(&Grid, "Right, Right");
  EXPECT_EQ(Grid.GetActualColBounds(0).left(), 12);
  EXPECT_EQ(Grid.GetActualColBounds(2).right() + 2, Grid.viewport()->width());
  EXPECT_EQ(Grid.GetColAtPoint(212), 0);
  EXPECT_EQ(Grid.GetColAtPoint(213), 1);
}

TEST_F(StoreGrid, FitsTheColumnsOnce) {
  Grid.SetOption(tgoFitWidth, true);
  test::Settle();
  EXPECT_EQ(Grid.GetActualRowBounds(0).width(), Grid.viewport()->width());
  Grid.Columns()[0]->SetWidth(20);
  Grid.UpdateLayout();
  EXPECT_EQ(Grid.Columns()[0]->Width(), 20);

  TFittedColumn columns[] = {{100, 11}, {20, 11}, {100, 11}};
  FitWidths(columns, 56);
  EXPECT_THAT((std::vector{columns[0].Width, columns[1].Width, columns[2].Width}), ElementsAre(23, 11, 22));
  FitWidths({}, 56);
}

TEST_F(StoreGrid, FindsRowsByTypingAndDropsLettersThatFindNothing) {
  Grid.SetOption(tgoSearchable, true);
  ClickAt(Center(2, 0));
  test::Type(&Grid, "n4x2");
  EXPECT_THAT(SelectedIds(), ElementsAre(42));
}

TEST_F(StoreGrid, CopiesTheTextsItShows) {
  ByPrice->SetFilter("ID < 2");
  Prices.Set(1, "PRICE", 1234567);
  Prices.Column("PRICE")->SetDisplayMask("#,##0");
  Grid.Columns()[2]->SetIndex(0);
  Grid.OnGetText = [](TVynGridColumn*, TVynRecord*, QString& text) { text.replace("N1", "a\tb"); };
  Grid.CopyToClipboard(false, true);
  EXPECT_EQ(QApplication::clipboard()->text(), "NAME\tID\tPRICE\nN0\t0\t0\n\"a\tb\"\t1\t1234567\n");
  EXPECT_EQ(Grid.GetCellText({2, 1}), "1,234,567");
}

TEST_F(StoreGrid, CopiesNumbersAndDatesInTheComputersConventionsWhateverTheTerminalsLanguage) {
  TestTable amounts{"ID key int, SUM fixed, DAY date"};
  amounts->Insert({1, TFixed(1234567, 1), Variant::Date(EncodeDate(2026, 12, 31))});
  Grid.SetView(amounts.View());
  TScopedFormats formats;
  // What a spreadsheet of this computer reads, as a file that it shares with the terminal.
  for (const auto& [system, spoken, sum, day, shownDay] :
       {std::tuple{"en-US", "ru-RU", "123456.7", "12/31/2026", "31.12.2026"},
        {"ru-RU", "en-US", "123456,7", "31.12.2026", "12/31/2026"}}) {
    formats.Set(system, spoken);
    Grid.CopyToClipboard(false, true);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("ID\tSUM\tDAY\n1\t%1\t%2\n").arg(sum, day)) << spoken;
    Grid.MoveFocusTo({1, 0});
    Grid.CopyToClipboard(false, false);
    EXPECT_EQ(QApplication::clipboard()->text(), sum) << spoken;
    EXPECT_NE(Grid.GetCellText({1, 0}), sum) << "shown in the language's marks, grouped";
    EXPECT_EQ(Grid.GetCellText({2, 0}), shownDay) << "shown in the language's order";
  }
}

TEST_F(StoreGrid, ReportsAnErrorOfPaintingOnce) {
  Grid.OnGetText = [](TVynGridColumn*, TVynRecord*, QString&) { throw Exception("Broken"); };
  Grid.viewport()->repaint();
  Grid.viewport()->repaint();
  test::Settle();
  EXPECT_THAT(TakeErrors(), ElementsAre("Broken"));
}

}  // namespace
}  // namespace salvent
