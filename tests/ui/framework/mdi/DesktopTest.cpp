#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include "platform/Exceptions.h"
#include "tests/ui/toolkit/support/Input.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/framework/mdi/MDIPanel.h"
#include "ui/framework/mdi/MDISystem.h"

namespace salvent {
namespace {

using enum TMDIEventType;
using testing::ElementsAre;

struct TChild : QLineEdit, IMDIChild {
  QWidget* Interior() override { return this; }
  void SetFrame(TMDIFrame*) override {}
};

/// A child whose work needs some height below the caption, as a table's header and a row do, and can spare the row.
struct TWorkingChild : TChild {
  QSize WorkingSize(int /*width*/) const override { return {0, 40}; }
  int SpareWorkHeight() const override { return 18; }
};

/// A child whose controls need a height of their own, as a window that the user can't size lays them out.
struct TControlsChild : TChild {
  QSize WorkingSize(int /*width*/) const override { return {0, 100}; }
};

/// A child whose work needs more height where it is narrower than 300, as a table's scroll bar below columns that it
/// doesn't show all of does.
struct TNarrowingChild : TChild {
  QSize WorkingSize(int width) const override { return {0, width < 300 ? 60 : 40}; }
};

/// A child of boxes, one of them greyed and the last one of two parts, as a spin box is.
struct TBoxesChild : QWidget, IMDIChild {
  TBoxesChild() {
    auto* layout = new QVBoxLayout(this);
    for (QWidget* box : std::initializer_list<QWidget*>{First, Greyed, Last}) layout->addWidget(box);
    Greyed->setEnabled(false);
  }
  QWidget* Interior() override { return this; }
  void SetFrame(TMDIFrame*) override {}

  QLineEdit* First = new QLineEdit;
  QLineEdit* Greyed = new QLineEdit;
  QSpinBox* Last = new QSpinBox;
};

/// A shown 800 x 600 desktop with the sheets "A" (active), "B" and "C".
struct Desktop : testing::Test, IMDIObserver {
  Desktop() {
    screen->resize(800, 600);
    for (const char* name : {"A", "B", "C"}) board->Append(name, -1);
    board->SetActive(1);
    screen->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    system.Attach(this);
  }

  void HandleEvent(const TMDIEvent& event) override { events.push_back(event.Event); }

  TMDIFrame* Open(int sheet, QRect bounds = {100, 100, 200, 120}, IMDIChild* child = new TChild) {
    TMDIFrame* frame = board->Item(sheet)->Append(child);
    frame->SetLocation(bounds.topLeft());
    frame->RequestSize(bounds.size());
    frame->Display();
    frame->SetFocus();
    return frame;
  }

  void Drag(TMDIFrame* frame, QPoint from, QPoint by) {
    const QPoint start = frame->pos() + from;
    QTest::mousePress(screen->windowHandle(), Qt::LeftButton, {}, start, 1000);
    QTest::mouseMove(screen->windowHandle(), start + by / 2);
    QTest::mouseMove(screen->windowHandle(), start + by);
    QTest::mouseRelease(screen->windowHandle(), Qt::LeftButton, {}, start + by);
  }

  void Press(TMDIFrame* frame, const char* button) {
    QTest::mouseClick(frame->findChild<QAbstractButton*>(button), Qt::LeftButton);
  }

  void Resize(int width, int height) {
    screen->resize(width, height);
    QCoreApplication::processEvents();
  }

  std::string ActiveSheet() { return board->Item(board->Active())->Caption().toStdString(); }

  static constexpr QPoint Header{60, 12};

  std::vector<TMDIEventType> events;
  std::unique_ptr<QWidget> screen = std::make_unique<QWidget>();
  TMDISystem system;
  TMDIBoard* board = system.Append(screen.get());
};

TEST_F(Desktop, AFrameDraggedToAnEdgeFollowsItUntilDraggedAway) {
  TMDIFrame* frame = Open(1);
  Drag(frame, Header, {492, 0});
  EXPECT_EQ(frame->geometry(), QRect(600, 100, 200, 120));
  Resize(900, 600);
  EXPECT_EQ(frame->x(), 700);

  Drag(frame, Header, {-300, 0});
  Resize(800, 600);
  EXPECT_EQ(frame->x(), 400);
}

TEST_F(Desktop, FramesOfAHiddenSheetFollowItsSize) {
  TMDIFrame* band = Open(2, {0, 500, 800, 100});
  TMDIFrame* maximized = Open(2);
  maximized->Maximize();
  Resize(700, 650);
  EXPECT_EQ(band->geometry(), QRect(0, 550, 700, 100));
  EXPECT_EQ(maximized->geometry(), QRect(0, 0, 700, 650));
}

TEST_F(Desktop, TiledFramesStayTiledAsTheSheetShrinksAndGrows) {
  // An upper frame over two lower ones, which keep to the sheet's bottom, and one beside them all that keeps to its
  // top, bottom and right.
  TMDIFrame* upper = Open(1, {0, 0, 600, 400});
  TMDIFrame* left = Open(1, {0, 400, 300, 200});
  TMDIFrame* right = Open(1, {300, 400, 300, 200});
  TMDIFrame* side = Open(1, {600, 0, 200, 600});
  for (const auto& [width, height] : {std::pair{800, 500}, {900, 700}, {800, 600}}) {
    Resize(width, height);
    EXPECT_EQ(side->geometry(), QRect(width - 200, 0, 200, height)) << width << 'x' << height;
    // Nothing covers the captions of the lower frames, and no gap opens between the frames.
    EXPECT_EQ(upper->geometry(), QRect(0, 0, width - 200, height - 200)) << width << 'x' << height;
    EXPECT_EQ(left->geometry(), QRect(0, height - 200, 300, 200)) << width << 'x' << height;
    EXPECT_EQ(right->geometry(), QRect(300, height - 200, width - 500, 200)) << width << 'x' << height;
  }
}

TEST_F(Desktop, ADrawnSheetSharesALargerSizeAsDrawnAndComesBackToItsTilesFromAnyOther) {
  // Two frames side by side over a band, drawn for a sheet of 400 x 300.
  TMDILayer& sheet = *board->Item(1);
  std::vector<TMDIFrame*> frames;
  for (const QRect& drawn : {QRect(0, 0, 100, 200), QRect(100, 0, 300, 200), QRect(0, 200, 400, 100)}) {
    frames.push_back(Open(1, drawn));
    sheet.SetDrawnBounds(frames.back(), drawn);
  }
  sheet.FitDrawing({0, 0, 400, 300});
  const auto bounds = [&] {
    std::vector<QRect> all;
    for (const TMDIFrame* frame : frames) all.push_back(frame->geometry());
    return all;
  };
  const auto shares = [](int width, int height) {
    return ElementsAre(QRect(0, 0, width / 4, height * 2 / 3), QRect(width / 4, 0, width * 3 / 4, height * 2 / 3),
                       QRect(0, height * 2 / 3, width, height / 3));
  };
  EXPECT_THAT(bounds(), shares(800, 600));

  // Lower than the drawing, the band follows the bottom edge, and the frames above it give way.
  Resize(1000, 250);
  EXPECT_THAT(bounds(), ElementsAre(QRect(0, 0, 250, 150), QRect(250, 0, 750, 150), QRect(0, 150, 1000, 100)));
  Resize(1000, 600);
  EXPECT_THAT(bounds(), shares(1000, 600));
  frames[1]->Maximize();
  Resize(800, 600);
  frames[1]->Restore();
  EXPECT_THAT(bounds(), shares(800, 600));

  // A frame put elsewhere by the user lets the sheet go of its drawing: the frames then follow the edges they touch.
  Drag(frames[0], Header, {0, 40});
  const QRect moved = frames[0]->geometry();
  ASSERT_EQ(moved.topLeft(), QPoint(0, 40));
  Resize(1000, 600);
  EXPECT_THAT(bounds(), ElementsAre(QRect(0, 40, 400, 400), QRect(400, 0, 600, 400), QRect(0, 400, 1000, 200)));
}

TEST_F(Desktop, ADrawnSheetTooLowForTheWorkOfEveryFrameTakesItFromTheLowestFirst) {
  // Three frames one above the other, drawn for a sheet of 400 x 400: a large one whose caption will do, over two
  // that have work to show.
  TMDILayer& sheet = *board->Item(1);
  std::vector<TMDIFrame*> frames;
  for (const QRect& drawn : {QRect(0, 0, 400, 200), QRect(0, 200, 400, 100), QRect(0, 300, 400, 100)}) {
    frames.push_back(Open(1, drawn, frames.empty() ? new TChild : new TWorkingChild));
    sheet.SetDrawnBounds(frames.back(), drawn);
  }
  sheet.FitDrawing({0, 0, 400, 400});
  const int working = frames[1]->WorkingSize().height();
  const int heading = frames[1]->HeadingSize().height();
  const int captioned = frames[1]->CaptionedSize(frames[1]->Caption()).height();
  ASSERT_EQ(heading, working - 18);
  ASSERT_GT(heading, captioned);

  // Room for the caption of the first, the work of the second and what the third can't spare of its own, or only its
  // caption, and a little over: the third gives up what it can spare first, then the rest.
  for (const int third : {heading, captioned}) {
    const int height = captioned + working + third + 4;
    Resize(400, height);
    EXPECT_GE(frames[0]->height(), captioned) << third;
    EXPECT_GE(frames[1]->height(), working) << third;
    EXPECT_GE(frames[2]->height(), third) << third;
    EXPECT_EQ(frames[2]->geometry().bottom(), height - 1) << third;
  }

  // Where every frame's work fits, each shows it.
  Resize(400, captioned + 2 * working + 6);
  for (const TMDIFrame* frame : {frames[1], frames[2]}) EXPECT_GE(frame->height(), working);
}

TEST_F(Desktop, ADrawnSheetGivesEveryTableThreeRowsBeforeAFixedFrameItsDrawnHeight) {
  // A frame that the user can't size over a table drawn high and one drawn lower, drawn for a sheet of 400 x 480.
  TMDILayer& sheet = *board->Item(1);
  std::vector<TMDIFrame*> frames;
  for (const QRect& drawn : {QRect(0, 0, 400, 160), QRect(0, 160, 400, 200), QRect(0, 360, 400, 120)}) {
    frames.push_back(Open(1, drawn, frames.empty() ? static_cast<TChild*>(new TControlsChild) : new TWorkingChild));
    sheet.SetDrawnBounds(frames.back(), drawn);
  }
  TPanelOptions fixed = frames[0]->Options();
  fixed.Exclude(TPanelOption::poSizeable);
  frames[0]->SetOptions(fixed);
  sheet.FitDrawing({0, 0, 400, 480});
  const int rows = frames[1]->WorkingSize(400, 2).height();
  const int controls = frames[0]->WorkSize(400).height();
  ASSERT_LT(controls, 150);

  // The tables take their third rows from their drawn shares rather than give way in proportion; where they can't
  // both have three beside the fixed frame's drawn height, that frame gives way down to what its controls need.
  for (const int height : {160 + 2 * rows + 2, 160 + 2 * rows - 10}) {
    Resize(400, height);
    EXPECT_GE(frames[1]->height(), rows) << height;
    EXPECT_GE(frames[2]->height(), rows) << height;
    EXPECT_GE(frames[0]->height(), height > 160 + 2 * rows ? 160 : controls) << height;
    EXPECT_EQ(frames[2]->geometry().bottom(), height - 1) << height;
  }
}

TEST_F(Desktop, ADrawnSheetGivesAFrameTheHeightThatItsWorkNeedsAtTheWidthThatItGets) {
  // A frame whose work needs more height where it is narrower, above one whose caption will do, drawn for a sheet
  // higher than the one that they get.
  TMDILayer& sheet = *board->Item(1);
  std::vector<TMDIFrame*> frames;
  for (const QRect& drawn : {QRect(0, 0, 400, 100), QRect(0, 100, 400, 300)}) {
    frames.push_back(Open(1, drawn, frames.empty() ? new TNarrowingChild : new TChild));
    sheet.SetDrawnBounds(frames.back(), drawn);
  }
  sheet.FitDrawing({0, 0, 400, 400});
  for (const int width : {380, 280, 380}) {
    Resize(width, 200);
    EXPECT_EQ(frames[0]->height(), frames[0]->WorkingSize().height()) << width;
  }
}

TEST_F(Desktop, SizingMovesOnlyTheDraggedSidesAndStopsAtTheMinimum) {
  TMDIFrame* frame = Open(1);
  Drag(frame, {198, 118}, {40, 20});
  EXPECT_EQ(frame->geometry(), QRect(100, 100, 240, 140));

  system.Snapping().Switch(false);
  Drag(frame, {1, 70}, {400, 0});
  EXPECT_EQ(frame->geometry().right(), 339);
  EXPECT_EQ(frame->width(), frame->minimumWidth());
}

TEST_F(Desktop, AFrameTooNarrowForItsCaptionCutsItsTitleBeforeItsCountOfRows) {
  TMDIFrame* frame = Open(1);
  frame->SetCaption("Initiated RFS Auctions (12): 2");
  frame->SetUncountedCaption("Initiated RFS Auctions: 2");
  const QSize captioned = frame->CaptionedSize(frame->Caption());
  frame->RequestSize(captioned + QSize(0, 40));
  EXPECT_EQ(frame->ShownCaption(), frame->Caption());

  frame->RequestSize(captioned + QSize(-40, 40));
  EXPECT_THAT(frame->ShownCaption().toStdString(),
              testing::AllOf(testing::StartsWith("Initiated RFS"), testing::EndsWith("\u2026 (12): 2")));

  // A caption without a count is cut at its end.
  frame->SetUncountedCaption(frame->Caption());
  EXPECT_THAT(frame->ShownCaption().toStdString(),
              testing::AllOf(testing::StartsWith("Initiated RFS"), testing::EndsWith("\u2026")));
}

TEST_F(Desktop, AFrameComesBackFromMaximizedAndMinimizedAsItWas) {
  const QRect bounds(100, 480, 200, 120);
  TMDIFrame* frame = Open(1, bounds);
  QTest::mouseDClick(frame, Qt::LeftButton, {}, Header);
  EXPECT_EQ(frame->geometry(), screen->rect());

  Press(frame, "MinimizeButton");
  EXPECT_EQ(frame->geometry().bottom(), bounds.bottom());
  EXPECT_TRUE(frame->ClientRect().isEmpty());
  EXPECT_EQ(frame->NormalRect(), bounds);

  Press(frame, "MinimizeButton");
  EXPECT_EQ(frame->geometry(), bounds);
}

TEST_F(Desktop, ClosingAFrameEndsItsChildAndActivatesTheOneUsedBefore) {
  TMDIFrame* first = Open(1, {0, 0, 200, 120});
  Open(1, {200, 200, 200, 120});
  TMDIFrame* third = Open(1, {400, 400, 200, 120});
  Drag(first, Header, {});
  EXPECT_EQ(screen->focusWidget(), first->Child()->Interior());
  Drag(third, Header, {});
  const QPointer<QWidget> child = third->Child()->Interior();
  events.clear();

  Press(third, "CloseButton");

  EXPECT_THAT(events, testing::IsSupersetOf({mdiFrameClosed, mdiFrameRemove, mdiFrameSwitch}));
  EXPECT_EQ(first->Activity(), TActivity::acComplete);
  EXPECT_TRUE(test::WaitFor([&] { return !child; }));

  delete first->Child()->Interior();
  EXPECT_EQ(board->Item(1)->Count(), 1);
}

TEST_F(Desktop, TabAndShiftTabGoRoundTheBoxesOfTheWindowInUse) {
  auto* before = new TBoxesChild;
  auto* inUse = new TBoxesChild;
  auto* after = new TBoxesChild;
  Open(1, {0, 0, 200, 150}, before);
  Open(1, {200, 0, 200, 150}, inUse);
  Open(1, {400, 0, 200, 150}, after);
  inUse->First->setFocus();

  // Greyed boxes are passed over both ways, and the spin box takes the focus in its edit.
  const std::vector<std::pair<const char*, QWidget*>> steps{
      {"Tab", inUse->Last}, {"Tab", inUse->First}, {"Shift+Tab", inUse->Last}, {"Shift+Tab", inUse->First}};
  for (const auto& [keys, focused] : steps) {
    test::Press(screen.get(), keys);
    EXPECT_TRUE(focused->hasFocus()) << keys << " reached " << qPrintable(screen->focusWidget()->objectName());
  }
  EXPECT_EQ(board->Item(1)->ActiveFrame()->Child(), inUse);
}

TEST_F(Desktop, AnAlwaysOnTopFrameStaysShownAndKeepsTheFocus) {
  TMDIFrame* onB = Open(2);
  TMDIFrame* onTop = Open(1);
  onTop->SetLayer(board->Item(0));
  onTop->SetFocus();

  board->SetActive(2);
  EXPECT_TRUE(onTop->HoldsFocus());
  EXPECT_EQ(screen->childAt(onB->pos() + Header), onTop);

  onTop->SetLayer(board->Item(3));
  EXPECT_FALSE(onTop->isVisible());
  board->SetActive(3);
  EXPECT_TRUE(onTop->isVisible() && onTop->HoldsFocus());
}

TEST_F(Desktop, GoingBackNeverReachesADeletedSheet) {
  board->SetActive(2);
  board->Delete(2);
  EXPECT_EQ(ActiveSheet(), "C");
  board->GoBack();
  EXPECT_EQ(ActiveSheet(), "A");
  EXPECT_FALSE(board->CanGoBack());
}

TEST_F(Desktop, TheActiveSheetStaysActiveWhenOthersMovePastIt) {
  board->MoveTo(3, 1);
  EXPECT_THAT(events, ElementsAre(mdiLayerRemove, mdiLayerInsert, mdiLayerSwitch));
  board->Insert(1, "D", -1);
  board->MoveTo(0, 2);
  board->Delete(0);
  EXPECT_EQ(ActiveSheet(), "A");
  EXPECT_EQ(board->Active(), 3);
}

TEST_F(Desktop, ASheetKeepsAGivenIdentityAndRefusesAMalformedOne) {
  const QString id = "{0A1B2C3D-0000-4000-8000-00000000ABCD}";
  EXPECT_FALSE(board->Append("D", -1, id)->AutoID());
  EXPECT_EQ(board->FindLayer(id), 4);
  EXPECT_THROW(board->Append("E", -1, "{nonsense}"), EConvertError);
  EXPECT_EQ(board->Count(), 5);
}

TEST_F(Desktop, AWorkingCopyChangesNothingUntilItIsAssigned) {
  TMDIFrame* moved = Open(1);
  const QPointer<TMDIFrame> closed = Open(1);
  const QPointer<TMDIFrame> onDeletedSheet = Open(2);
  events.clear();

  const std::unique_ptr<TMDIBoard> copy = board->WorkingCopy();
  copy->FindFrame(moved->Child())->SetLayer(copy->Insert(1, "New", 5));
  delete copy->FindFrame(closed->Child());
  copy->Delete(3);
  copy->Item(2)->SetCaption("Renamed");
  EXPECT_THAT(events, testing::IsEmpty());

  board->Assign(*copy);
  EXPECT_EQ(board->Count(), 4);
  EXPECT_EQ(moved->Layer()->Caption(), "New");
  EXPECT_EQ(ActiveSheet(), "Renamed");
  EXPECT_FALSE(closed || onDeletedSheet);
  EXPECT_THAT(events, testing::Contains(mdiFrameClosed).Times(2));
}

TEST_F(Desktop, ABoardEndsWithItsScreen) {
  Open(0);
  Open(1);
  screen.reset();
  EXPECT_EQ(system.Count(), 0);
}

}  // namespace
}  // namespace salvent
