#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "ui/framework/status/StatusIndicator.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;

struct StatusIndicator : testing::Test {
  TManualClock Clock{0};
  QLabel Label;
  QProgressBar Bar;
  TStatusIndicator Indicator{&Label, &Bar};
};

TEST_F(StatusIndicator, ShowsStepsAtItsRateAndReturnsToTheOuterOperation) {
  Indicator.Start("Saving", 40, icsPercent);
  Indicator.Step(4);
  EXPECT_EQ(Label.text(), "Saving 0%");
  Clock.Advance(200ms);
  Indicator.Step(1);
  EXPECT_EQ(Label.text(), "Saving 12%");

  Indicator.Start("Rows", 7, icsValue);
  EXPECT_EQ(Label.text(), "Rows (0)");
  Indicator.Stop();
  Indicator.Step(15);

  EXPECT_EQ(Label.text(), "Saving 50%");
  EXPECT_EQ(Bar.maximum(), 40);
  EXPECT_EQ(Bar.value(), 20);
}

TEST_F(StatusIndicator, PaintsANewTextAtOnceButNotMoreOftenThanItsRate) {
  struct TPaintCount : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++Count;
      return false;
    }
    int Count = 0;
  } paints;
  Label.show();
  QCoreApplication::processEvents();
  Label.installEventFilter(&paints);

  Indicator.SetStatusText("Connecting");
  EXPECT_EQ(paints.Count, 1);
  Indicator.SetStatusText("Connecting");
  Indicator.SetStatusText("Loading");
  EXPECT_EQ(paints.Count, 1) << "within the rate";
  Clock.Advance(200ms);
  Indicator.SetStatusText("Loading");
  EXPECT_EQ(paints.Count, 2) << "the text that waited";
  Clock.Advance(200ms);
  Indicator.SetStatusText("Loading");
  EXPECT_EQ(paints.Count, 2) << "nothing new";
  EXPECT_EQ(Label.text(), "Loading");
}

TEST_F(StatusIndicator, WithoutATextShowsTheDesktopOrElseTheSession) {
  TDataSourceState session{2};
  Indicator.OnGetDataSourceState = [&](bool) { return session; };
  Indicator.SetStatusText({});
  EXPECT_EQ(Label.text(), "Loading metadata...");

  session = {-1, "Stalled"};
  Indicator.SetStatusText({});
  EXPECT_EQ(Label.text(), "Stalled");

  Indicator.OnGetDesktopActivity = [] { return TDesktopActivity::ClosingChildren; };
  Indicator.SetStatusText({});
  EXPECT_EQ(Label.text(), "Freeing resources...");
}

}  // namespace
}  // namespace salvent
