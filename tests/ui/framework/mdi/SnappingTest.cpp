#include <gmock/gmock.h>

#include "ui/framework/mdi/Snapping.h"

namespace salvent {
namespace {

TEST(Snapping, PullsAFrameToTheSheetToItsNeighboursAndToTheGrid) {
  const QRect sheet(0, 0, 1001, 701);
  const QRect partners[] = {{601, 301, 200, 150}};
  const QRect current(101, 101, 200, 100);
  const struct {
    const char* what;
    QRect proposed, expected;
  } cases[] = {
      {"free sides go to the grid", {38, 51, 200, 100}, {36, 48, 200, 100}},
      {"near the right edge", {790, 52, 200, 100}, {801, 52, 200, 100}},
      {"just out of its reach", {789, 52, 200, 100}, {788, 52, 200, 100}},
      {"outside", {-50, 900, 200, 100}, {0, 601, 200, 100}},
      {"beside a partner, tops aligned", {395, 309, 200, 100}, {401, 301, 200, 100}},
      {"below a partner", {607, 460, 200, 100}, {601, 451, 200, 100}},
      {"only the dragged side snaps", {101, 101, 895, 100}, {101, 101, 900, 100}},
      {"a dragged side goes to the grid", {101, 101, 250, 100}, {101, 101, 247, 100}},
      {"a dragged corner stays inside", {-20, -20, 321, 221}, {0, 0, 301, 201}},
  };
  for (const auto& [what, proposed, expected] : cases) {
    EXPECT_EQ(SnapBounds({}, current, proposed, sheet, partners), expected) << what;
  }
  EXPECT_EQ(SnapBounds({}, {0, 0, 1200, 100}, {40, 40, 1200, 100}, sheet, {}), QRect(0, 40, 1200, 100));
}

TEST(Snapping, SqueezesADrawingIntoASmallerSheetKeepingItsTilesAndTheirLeastSizes) {
  // A window of fixed size over two bands on the left, and two windows on the right that reach the far edges; each
  // of the others shows its work in 20 x 20. Where those don't fit, the fixed one gives way down to what shows its
  // content, 60 x 60, and then the others down to their headers' 10 x 10.
  const QRect drawing(0, 0, 400, 300);
  const QRect drawn[] = {{0, 0, 100, 100},   {0, 100, 200, 100},   {0, 200, 200, 100},
                         {200, 0, 200, 150}, {200, 150, 200, 150}, {}};
  const std::vector<QSize> least[] = {{{100, 100}, {20, 20}, {20, 20}, {20, 20}, {20, 20}, {20, 20}},
                                      {{60, 60}, {20, 20}, {20, 20}, {20, 20}, {20, 20}, {20, 20}},
                                      {{60, 60}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}};
  const struct {
    const char* what;
    QSize sheet;
    std::vector<QRect> expected;
  } cases[] = {
      {"those that reach the far edge keep their size while the others give up to half of theirs",
       {400, 275},
       {{0, 0, 100, 100}, {0, 100, 200, 75}, {0, 175, 200, 100}, {200, 0, 200, 125}, {200, 125, 200, 150}, {}}},
      {"then all give way in proportion, but for the fixed one",
       {300, 300},
       {{0, 0, 100, 100}, {0, 100, 140, 100}, {0, 200, 140, 100}, {140, 0, 160, 150}, {140, 150, 160, 150}, {}}},
      {"the fixed one gives way once the others show no more than their captions",
       {400, 120},
       {{0, 0, 100, 80}, {0, 80, 200, 20}, {0, 100, 200, 20}, {200, 0, 200, 90}, {200, 90, 200, 30}, {}}},
      {"then the others' captions give way",
       {400, 90},
       {{0, 0, 100, 60}, {0, 60, 200, 15}, {0, 75, 200, 15}, {200, 0, 200, 68}, {200, 68, 200, 22}, {}}},
      {"least sizes that don't fit reach past the far edge, beside a column that shows its captions",
       {400, 60},
       {{0, 0, 100, 60}, {0, 60, 200, 10}, {0, 70, 200, 10}, {200, 0, 200, 40}, {200, 40, 200, 20}, {}}},
  };
  for (const auto& [what, size, expected] : cases) {
    const Qt::Orientations squeezed = size.width() < 400 ? Qt::Horizontal : Qt::Vertical;
    EXPECT_THAT(SqueezedBounds(drawn, drawing, QRect(QPoint(), size), least, least[0], squeezed),
                testing::ElementsAreArray(expected))
        << what;
  }
}

TEST(Snapping, GivesARowOfWindowsTheRoomOfTheirWorkButNotOfTheirCaptionsWhereARowAboveCantGiveWay) {
  // Two windows of fixed size and one whose caption needs 60 across, above a row of two whose captions need 30 and
  // 90 and whose sides line up with those of the upper row; a window narrower than those shows only its header's 10.
  const QRect drawing(0, 0, 400, 200);
  const QRect drawn[] = {
      {0, 0, 150, 100}, {150, 0, 150, 100}, {300, 0, 100, 100}, {0, 100, 300, 100}, {300, 100, 100, 100}};
  const std::vector<QSize> least[] = {{{150, 100}, {150, 100}, {60, 20}, {30, 20}, {90, 20}},
                                      {{150, 100}, {150, 100}, {10, 10}, {10, 10}, {10, 10}}};
  const struct {
    const char* what;
    std::vector<QSize> work;
    std::vector<QRect> expected;
  } cases[] = {
      {"a row whose work needs more than the row above leaves it parts from that row",
       least[0],
       {{0, 0, 150, 100}, {150, 0, 150, 100}, {300, 0, 70, 100}, {0, 100, 280, 100}, {280, 100, 90, 100}}},
      {"a row whose captions alone need more keeps its sides in line, and the captions are cut",
       least[1],
       {{0, 0, 150, 100}, {150, 0, 150, 100}, {300, 0, 70, 100}, {0, 100, 300, 100}, {300, 100, 70, 100}}},
  };
  for (const auto& [what, work, expected] : cases) {
    EXPECT_THAT(SqueezedBounds(drawn, drawing, QRect(0, 0, 370, 200), least, work, Qt::Horizontal),
                testing::ElementsAreArray(expected))
        << what;
  }
}

TEST(Snapping, WidensNoWindowBeyondItsDrawnSizeToShowItsCaptionOrItsWork) {
  const struct {
    const char* what;
    QRect drawing;
    std::vector<QRect> drawn;
    /// What shows each window's caption and its work.
    std::vector<QSize> needed;
    int sheet;
    std::vector<QRect> expected;
  } cases[] = {
      // A window whose caption needs more than it is drawn in, at the far edge of its row; below, one of fixed size
      // beside one whose caption needs 80, which that row has no room for.
      {"a caption wider than its window",
       {0, 0, 650, 200},
       {{0, 0, 555, 100}, {555, 0, 95, 100}, {0, 100, 550, 100}, {550, 100, 100, 100}},
       {{320, 20}, {105, 20}, {550, 100}, {80, 20}},
       570,
       {{0, 0, 475, 100}, {475, 0, 95, 100}, {0, 100, 550, 100}, {550, 100, 20, 100}}},
      // Below a window as wide as the sheet, one whose work needs its whole width, and under it one of fixed size
      // beside one that needs more: the room of the upper one's work would widen the fixed one.
      {"the room of one window's work would widen another window",
       {0, 0, 600, 350},
       {{0, 0, 600, 270}, {0, 270, 250, 50}, {0, 320, 40, 30}, {40, 320, 210, 30}, {250, 270, 350, 80}},
       {{700, 20}, {300, 20}, {40, 30}, {270, 20}, {70, 20}},
       530,
       {{0, 0, 530, 270}, {0, 270, 224, 50}, {0, 320, 40, 30}, {40, 320, 184, 30}, {224, 270, 306, 80}}},
  };
  for (const auto& [what, drawing, drawn, needed, sheet, expected] : cases) {
    std::vector<QSize> least[] = {needed, std::vector<QSize>(drawn.size(), {10, 10})};
    for (std::size_t index = 0; index < drawn.size(); ++index) {
      if (needed[index] == drawn[index].size()) least[1][index] = needed[index];
    }
    const std::vector<QRect> squeezed =
        SqueezedBounds(drawn, drawing, QRect(0, 0, sheet, drawing.height()), least, needed, Qt::Horizontal);
    EXPECT_THAT(squeezed, testing::ElementsAreArray(expected)) << what;
  }
}

TEST(Snapping, KeepsAWindowOfFixedSizeAtItsSizeWhereTheSharesBesideItComeToHalfAPixel) {
  // A window of fixed size between two that give way to 14.5 each, beside two that keep their size at the far edge,
  // above a row of two.
  const QRect drawing(0, 0, 304, 200);
  const QRect drawn[] = {{0, 0, 25, 100},    {25, 0, 101, 100},  {126, 0, 25, 100},
                         {151, 0, 153, 100}, {0, 100, 152, 100}, {152, 100, 152, 100}};
  std::vector<QSize> least[] = {std::vector<QSize>(6, {10, 20}), std::vector<QSize>(6, {5, 5})};
  least[0][1] = least[1][1] = {101, 100};

  const std::vector<QRect> squeezed =
      SqueezedBounds(drawn, drawing, QRect(0, 0, 283, 200), least, least[0], Qt::Horizontal);

  EXPECT_THAT(squeezed,
              testing::ElementsAre(QRect(0, 0, 14, 100), QRect(14, 0, 101, 100), QRect(115, 0, 15, 100),
                                   QRect(130, 0, 153, 100), QRect(0, 100, 131, 100), QRect(131, 100, 152, 100)));
}

TEST(Snapping, ComesBackFromItsStoredForm) {
  TSnapping saved;
  saved.Switch(false);
  saved.FriendSnap = false;
  saved.SnapKeys = {TSnapKey::skShift, TSnapKey::skCtrl};
  saved.SetSnapSize({7, 9});
  const TXmlNode node = TXmlNode::Create("Snapping");
  SaveObject(node, saved.Published());

  TSnapping loaded;
  LoadObject(node, loaded.Published());
  EXPECT_FALSE(loaded.Enabled() || loaded.FriendSnap);
  EXPECT_EQ(loaded.SnapKeys, saved.SnapKeys);
  EXPECT_EQ(loaded.SnapSize(), QPoint(7, 9));
}

TEST(Snapping, TakesTheDefaultOfAValueThatIsNoNumberAndReadsTheRest) {
  for (const char* bad : {"abc", "NaN", ""}) {
    SCOPED_TRACE(bad);
    TSnapping saved;
    saved.FriendSnap = false;
    saved.SetSnapSize({7, 9});
    const TXmlNode node = TXmlNode::Create("Snapping");
    SaveObject(node, saved.Published());
    node.Child("GridSize").Child("X").SetAttr("value", bad);
    node.Child("Enabled").SetAttr("value", bad);

    TSnapping loaded;
    EXPECT_THAT(LoadObject(node, loaded.Published()),
                testing::ElementsAre(QString("GridSize/X \"%1\"").arg(bad), QString("Enabled \"%1\"").arg(bad)));
    EXPECT_EQ(loaded.GridSize(), TSnapping().GridSize());
    EXPECT_TRUE(loaded.Enabled());
    EXPECT_FALSE(loaded.FriendSnap);
    EXPECT_EQ(loaded.SnapSize(), QPoint(7, 9));
  }
}

TEST(Snapping, DoesNothingWhileOffAndNeverDividesByZero) {
  TSnapping snapping;
  snapping.SetGridSize({0, 500});
  EXPECT_EQ(snapping.GridSize(), QPoint(1, 128));

  const TSnappingPause pause(snapping);
  EXPECT_EQ(SnapBounds(snapping, {0, 0, 9, 9}, {-3, 1, 9, 9}, {0, 0, 99, 99}, {}), QRect(-3, 1, 9, 9));
}

}  // namespace
}  // namespace salvent
