#include <QPushButton>
#include <QScreen>

#include <gmock/gmock.h>

#include "plugins/rfs/RfsTakerFrame.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "tests/edition/support/SuppliedDesks.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

using EveryScreenMainWindow = EditionTest;

TEST_F(EveryScreenMainWindow, StaysWithinTheWorkAreaOfAScreenShorterThanItsLeastSize) {
  const QRect area = SmallLaptopScreen().availableGeometry();
  // Kept from a run in which it filled the screen, as the practice run's settings have it.
  const TXmlNode bounds = Settings().Globals().Document().AppendElement("Bounds");
  bounds.SetIntAttr("x", area.x());
  bounds.SetIntAttr("y", area.y());
  bounds.SetIntAttr("w", area.width());
  bounds.SetIntAttr("h", area.height());

  Start();

  EXPECT_EQ(Main->screen(), &SmallLaptopScreen());
  EXPECT_EQ(Main->frameGeometry(), area);
}

TEST_F(EveryScreenMainWindow, GivesWayToTheWorkAreaOfAShorterScreenThatItIsMovedTo) {
  Start();
  const QRect area = SmallLaptopScreen().availableGeometry();

  Main->move(area.topLeft());

  ASSERT_TRUE(WaitFor([&] { return Main->screen() == &SmallLaptopScreen(); }));
  EXPECT_TRUE(WaitFor([&] { return area.contains(Main->frameGeometry()); })) << Main->width() << 'x' << Main->height();
  Main->showMaximized();
  EXPECT_TRUE(WaitFor([&] { return Main->isMaximized() && Main->frameGeometry() == area; }))
      << Main->width() << 'x' << Main->height();
}

/// The request-for-stream sheet, in either language.
using EveryScreenTaker = DeskTiling;

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenTaker,
                         Values(std::tuple{"English", RoleDesk{simulator::kTrader, "RFS"}},
                                std::tuple{"Russian", RoleDesk{simulator::kTrader, "RFS"}}),
                         [](const TestParamInfo<EveryScreenTaker::ParamType>& test) {
                           return std::string(std::get<0>(test.param));
                         });

TEST_P(EveryScreenTaker, OpensItsDeeperQuotesWithinItsOwnSizeAndClosesThemAsTheyWere) {
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  const TMDILayer& layer = *opened.layer;
  ShowMainAt(QSize(1366, 768), "quotes");
  const auto found = std::ranges::find_if(layer.Frames(), [](const TMDIFrame* frame) {
    return frame->Child() && frame->Child()->Interior()->findChild<TfrRfsTaker*>();
  });
  ASSERT_NE(found, layer.Frames().end());
  const TMDIFrame& frame = **found;
  auto* taker = frame.Child()->Interior()->findChild<TfrRfsTaker*>();
  const auto* quotes = taker->findChild<QWidget*>("Quotes");
  const auto bounds = [&] {
    std::vector<QRect> frames;
    for (const TMDIFrame* other : layer.Frames()) frames.push_back(other->geometry());
    return frames;
  };
  const std::vector<QRect> placed = bounds();
  // Where each control of the window lies in the window.
  const auto controls = [&] {
    std::vector<QRect> places;
    for (const QWidget* control : taker->findChildren<QWidget*>()) {
      if (control->isVisible()) places.emplace_back(control->mapTo(&frame, QPoint()), control->size());
    }
    return places;
  };
  const std::vector<QRect> laidOut = controls();

  Click(taker->findChild<QWidget*>("ExpandButton"));

  // The quotes show whole within the window, which covers no other.
  ASSERT_TRUE(WaitFor([&] { return quotes->isVisible() && quotes->visibleRegion() == QRegion(quotes->rect()); }))
      << quotes->visibleRegion().boundingRect().height() << " of " << quotes->height();
  Settle();
  Picture(Main.Get(), QString("quotes.%1.open").arg(std::get<0>(GetParam())));
  EXPECT_EQ(bounds(), placed);
  EXPECT_EQ(OverWorkingAreas(layer).toStdString(), "");

  Click(taker->findChild<QWidget*>("ExpandButton"));

  ASSERT_TRUE(WaitFor([&] { return !quotes->isVisible(); }));
  Settle();
  EXPECT_EQ(bounds(), placed);
  EXPECT_EQ(controls(), laidOut);
}

}  // namespace
}  // namespace salvent
