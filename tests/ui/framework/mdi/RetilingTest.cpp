#include <span>

#include <gmock/gmock.h>

#include "ui/framework/mdi/Retiling.h"

namespace salvent {
namespace {

using namespace testing;

/// Three windows of fixed size in a row above three tables, and beside them a column of two tables.
struct StreamDesk {
  std::vector<QRect> drawn{{0, 0, 370, 320},    {370, 0, 370, 320},  {740, 0, 370, 320},  {0, 320, 1110, 160},
                           {0, 480, 1110, 200}, {0, 680, 1110, 280}, {1110, 0, 810, 480}, {1110, 480, 810, 480}};
  std::vector<QSize> least{{330, 300}, {330, 300}, {330, 300}, {150, 110},
                           {150, 110}, {150, 110}, {150, 110}, {150, 110}};
  std::vector<bool> fixed{true, true, true, false, false, false, false, false};
};

/// What keeps frames from a tiling of the sheet: one out of it, below its least size or over another.
std::string Faults(const std::vector<QRect>& bounds, const StreamDesk& desk, const QRect& sheet) {
  std::string faults;
  for (std::size_t index = 0; index < bounds.size(); ++index) {
    if (!sheet.contains(bounds[index])) faults += "out " + std::to_string(index) + ';';
    if (bounds[index].width() < desk.least[index].width() || bounds[index].height() < desk.least[index].height())
      faults += "small " + std::to_string(index) + ';';
    for (std::size_t other = 0; other < index; ++other) {
      if (bounds[index].intersects(bounds[other]))
        faults += "over " + std::to_string(other) + '/' + std::to_string(index) + ';';
    }
  }
  return faults;
}

/// The desk laid out anew on the sheet, which it tiles without a fault; null rectangles where it isn't laid out.
std::vector<QRect> Retiled(const StreamDesk& desk, const QRect& sheet, bool fixedFirst = false) {
  std::vector<QRect> bounds = RetiledBounds(desk.drawn, desk.least, desk.fixed, sheet, fixedFirst);
  EXPECT_THAT(bounds, SizeIs(desk.drawn.size()));
  if (bounds.size() != desk.drawn.size()) return std::vector<QRect>(desk.drawn.size());
  EXPECT_EQ(Faults(bounds, desk, sheet), "");
  return bounds;
}

TEST(Retiling, LaysTablesInRowsBelowFixedWindowsThatLeaveNoRoomBesideThem) {
  const QRect sheet(0, 0, 1100, 560);

  const std::vector<QRect> bounds = Retiled(StreamDesk(), sheet);

  // The fixed windows share the row; the three tables below them lie side by side, and the column beside them
  // becomes a row of its own at the foot of the sheet.
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(bounds[index].top(), 0);
    EXPECT_LE(bounds[index].width(), 370);
    EXPECT_LE(bounds[index].height(), 320);
  }
  EXPECT_EQ(bounds[3].top(), bounds[4].top());
  EXPECT_EQ(bounds[4].top(), bounds[5].top());
  EXPECT_EQ(bounds[6].top(), bounds[7].top());
  EXPECT_EQ(bounds[6].bottom(), sheet.bottom());
  EXPECT_EQ(bounds[7].right(), sheet.right());
}

TEST(Retiling, KeepsTheDrawingsCutsWhereTheyLeaveEveryFrameItsLeastSize) {
  const QRect sheet(0, 0, 1600, 1000);

  const std::vector<QRect> bounds = Retiled(StreamDesk(), sheet);

  // The fixed windows give way across to their least width, and keep their height.
  EXPECT_EQ(bounds[0], QRect(0, 0, 330, 320));
  EXPECT_EQ(bounds[6].left(), bounds[3].right() + 1);
  EXPECT_EQ(bounds[7].bottom(), sheet.bottom());
}

TEST(Retiling, WidensARowOfFixedWindowsToTheEdgeOfTheSheetRatherThanLeaveItBare) {
  // The fixed windows at their drawn size, and beside them no room for the column of tables.
  StreamDesk desk;
  for (int index = 0; index < 3; ++index) desk.least[index] = desk.drawn[index].size();
  desk.least[6].setWidth(300);
  const QRect sheet(0, 0, 1280, 640);

  const std::vector<QRect> bounds = Retiled(desk, sheet);

  EXPECT_EQ(bounds[0].left(), 0);
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(bounds[index].top(), 0);
    EXPECT_EQ(bounds[index].height(), 320);
    EXPECT_NEAR(bounds[index].width(), 1280 / 3, 1);
    if (index > 0) EXPECT_EQ(bounds[index].left(), bounds[index - 1].right() + 1);
  }
  EXPECT_EQ(bounds[2].right(), sheet.right());
}

TEST(Retiling, SplitsTheColumnBesideTheRowsAtAnEdgeOfTheRowsWhereBothItsPartsKeepTheirLeastHeight) {
  // Tables too wide to lie beside the column of two, whose split the drawing puts a little lower than the foot of the
  // fixed windows on this sheet.
  StreamDesk desk;
  for (int index = 0; index < 3; ++index) desk.least[index] = QSize(355, 307);
  for (int index = 3; index < 6; ++index) desk.least[index].setWidth(500);
  for (int index = 6; index < 8; ++index) desk.least[index].setWidth(300);
  const QRect sheet(0, 0, 1366, 686);

  std::vector<QRect> bounds = Retiled(desk, sheet);

  EXPECT_EQ(bounds[6].left(), bounds[2].right() + 1);
  EXPECT_EQ(bounds[6].bottom(), bounds[2].bottom());
  EXPECT_EQ(bounds[7].top(), bounds[6].bottom() + 1);
  EXPECT_EQ(bounds[7].bottom(), sheet.bottom());

  // Where the column's upper table needs more than the fixed windows' height, and no other edge beside it leaves
  // both tables theirs, the split stays where the drawing puts it.
  for (int index = 6; index < 8; ++index) desk.least[index].setHeight(330);
  bounds = Retiled(desk, sheet);
  for (const QRect& other : std::span(bounds).first(6)) {
    EXPECT_NE(bounds[6].bottom(), other.bottom()) << other.bottom();
    EXPECT_NE(bounds[6].bottom(), other.top() - 1) << other.top();
  }
  EXPECT_EQ(bounds[6].bottom() + 1, sheet.height() / 2);
  EXPECT_EQ(bounds[7].top(), bounds[6].bottom() + 1);
}

TEST(Retiling, GivesFixedWindowsTheirDrawnSizeFirstAndTheTablesBesideThemTheRestByTheirDrawing) {
  // A sheet lower than three fixed windows together and too narrow for two side by side, whose tables show a row.
  StreamDesk desk;
  for (int index = 0; index < 3; ++index) desk.least[index] = QSize(360, 60);
  for (int index = 3; index < 8; ++index) desk.least[index] = QSize(60, 95);
  const QRect sheet(0, 0, 681, 300);

  for (const bool fixedFirst : {false, true}) {
    const std::vector<QRect> bounds = Retiled(desk, sheet, fixedFirst);

    // The fixed windows lie in a column, at their least width but with the fixed first, the tables in two columns
    // beside them.
    const int fixed = bounds[0].width();
    for (int index = 0; index < 3; ++index) EXPECT_EQ(bounds[index].width(), fixed) << fixedFirst;
    EXPECT_EQ(bounds[3].left(), fixed) << fixedFirst;
    EXPECT_EQ(bounds[7].right(), sheet.right()) << fixedFirst;
    // The fixed windows keep the width that they are drawn with, and the room beside them goes to the two columns of
    // tables by their drawn widths, 1110 to 810, where otherwise it would go to the columns of the whole drawing, the
    // fixed windows' among them, which leaves the tables below them a quarter of the other column's width.
    const int tables = bounds[3].width();
    const int column = bounds[6].width();
    EXPECT_EQ(fixed, fixedFirst ? 370 : 360);
    if (fixedFirst) {
      EXPECT_NEAR(tables, (681 - 370) * 1110 / 1920, 1);
      EXPECT_NEAR(column, (681 - 370) * 810 / 1920, 1);
    } else {
      EXPECT_LT(tables * 3, column);
    }
  }

  // On a sheet with no room for their drawn width beside the tables' least, the fixed windows take what those leave.
  const QRect narrow(0, 0, 485, 300);
  const std::vector<QRect> bounds = Retiled(desk, narrow, true);
  EXPECT_EQ(bounds[0].width(), 485 - 2 * 60);
  EXPECT_EQ(bounds[3].width(), 60);
}

TEST(Retiling, FindsNoWayWhereTheLeastSizesDontFitOrTheDrawingCantBeCut) {
  const StreamDesk desk;
  EXPECT_THAT(RetiledBounds(desk.drawn, desk.least, desk.fixed, QRect(0, 0, 900, 500)), IsEmpty());

  // Four frames turning about a fifth in the middle meet no line that crosses the drawing.
  const std::vector<QRect> pinwheel{
      {0, 0, 200, 100}, {200, 0, 100, 200}, {100, 200, 200, 100}, {0, 100, 100, 200}, {100, 100, 100, 100}};
  const std::vector<QSize> least(5, QSize(10, 10));
  EXPECT_THAT(RetiledBounds(pinwheel, least, std::vector<bool>(5, false), QRect(0, 0, 200, 200)), IsEmpty());
}

}  // namespace
}  // namespace salvent
