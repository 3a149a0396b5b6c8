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
  // Wide enough for the texts, which a narrower line would shorten.
  Label.resize(Label.fontMetrics().horizontalAdvance("Connecting") * 2, Label.sizeHint().height());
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

TEST_F(StatusIndicator, ShortensALongTextToTheLineAndShowsItWholeAsTheHint) {
  const QString text = "Instrument not chosen: choose it in the table of instruments first";
  Label.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Label.resize(Label.fontMetrics().horizontalAdvance(text) / 2, Label.sizeHint().height());
  Label.show();
  Indicator.SetStatusText(text);
  EXPECT_TRUE(Label.text().endsWith("...")) << Label.text().toStdString();
  EXPECT_LE(Label.fontMetrics().horizontalAdvance(Label.text()), Label.contentsRect().width());
  EXPECT_EQ(Label.toolTip(), text);
  EXPECT_EQ(Indicator.StatusText(), text);
  EXPECT_EQ(Label.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored) << "the line never widens its window";
  // A line wide enough shows it whole, without a hint.
  Label.resize(Label.fontMetrics().horizontalAdvance(text) * 2, Label.height());
  EXPECT_EQ(Label.text(), text);
  EXPECT_EQ(Label.toolTip(), "");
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
