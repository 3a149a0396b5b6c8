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
#include "tests/ui/controls/grid/StoreGridTest.h"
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
