#include <QLocale>
#include <QScreen>
#include <QTest>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/shell/session/SystemClock.h"
#include "ui/shell/status/StatusPanel.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using namespace std::chrono_literals;
using SystemClock = ShellTest;

TEST_F(SystemClock, ShowsTheEnginesDateForAMomentAfterAClick) {
  TManualClock clock(Now());
  LogOn();
  TSystemClock& shown = Main->Module<TSystemClock>();
  const TUlmarManager& manager = Main->UlmarManager();
  ASSERT_TRUE(WaitFor([&] { return manager.SystemDateTime() != 0; }));

  shown.ShowSystemTime();
  EXPECT_EQ(Main->SysTime->text(), TimeToStr(manager.SystemDateTime()));
  EXPECT_THAT(Main->SysTime->toolTip().toStdString(),
              StartsWith(FormatDateTime(FormatSettings().LongDateFormat, manager.SystemDateTime()).toStdString()));

  Click(Main->SysTime);
  EXPECT_EQ(Main->SysTime->text(), DateToStr(manager.SystemDateTime()));
  clock.Advance(2499ms);
  shown.ShowSystemTime();
  EXPECT_EQ(Main->SysTime->text(), DateToStr(manager.SystemDateTime()));
  clock.Advance(1ms);
  shown.ShowSystemTime();
  EXPECT_EQ(Main->SysTime->text(), TimeToStr(manager.SystemDateTime()));

  Click(Main->SysTime);
  QTest::mouseDClick(Main->SysTime, Qt::LeftButton);
  EXPECT_EQ(Main->SysTime->text(), TimeToStr(manager.SystemDateTime()));
  const auto forms = Forms();
  EXPECT_TRUE(std::ranges::any_of(forms, [](const QPointer<TForm>& form) {
    return form && qobject_cast<TdlgServerInfo*>(form.data()) && form->isVisible();
  }));
}

TEST_F(SystemClock, WritesTheDatesOfItsHintInTheChosenLanguage) {
  // At noon, so that the day doesn't change between the date expected and the hint.
  Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
  LogOn();
  const TUlmarManager& manager = Main->UlmarManager();
  ASSERT_TRUE(WaitFor([&] { return manager.SystemDateTime() != 0; }));
  const QDate today = ToQDateTime(manager.SystemDateTime()).date();
  const QLocale russian("ru-RU");

  QString hint;
  {
    const ScopedLanguage inRussian("Russian");
    Main->Module<TSystemClock>().ShowSystemTime();
    hint = Main->SysTime->toolTip();
  }
  EXPECT_THAT(hint.toStdString(), StartsWith(russian.dayName(today.dayOfWeek()).toStdString()));
  EXPECT_THAT(hint.toStdString(), HasSubstr(russian.monthName(today.month()).toStdString()));
}

TEST_F(SystemClock, ShowsNoStateColourBeforeTheServerHasSentItsTime) {
  TStatusPanel panel({}, {}, nullptr);
  panel.resize(80, 20);
  panel.SetColors(QColor(0xFFFF2B05), Qt::white);
  const QPoint edge(4, 10);
  EXPECT_NE(panel.grab().toImage().pixelColor(edge), QColor(0xFFFF2B05));
  panel.setText("12:00:00");
  EXPECT_EQ(panel.grab().toImage().pixelColor(edge), QColor(0xFFFF2B05));
}

TEST_F(SystemClock, LosesItsStateColourWholeWhenItsTimeGoes) {
  QWidget window;
  window.resize(100, 30);
  auto* panel = new TStatusPanel("12:00:00", {}, &window);
  panel->adjustSize();
  panel->SetColors(QColor(0xFFFF2B05), Qt::white);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QPoint edge(4, panel->height() / 2);
  const auto shown = [&] { return window.screen()->grabWindow(window.winId()).toImage().pixelColor(edge); };
  ASSERT_TRUE(WaitFor([&] { return shown() == QColor(0xFFFF2B05); }));

  // As at the logoff, which leaves the clock without a time.
  panel->setText({});
  EXPECT_TRUE(WaitFor([&] { return shown() != QColor(0xFFFF2B05); }));
}

TEST(LongDateFormat, EndsWithAPointWhereItEndedWithASlash) {
  EXPECT_EQ(TSystemClock::FixLongDateFormat("dd mmmm yyyy '/'"), "dd mmmm yyyy '.'");
  EXPECT_EQ(TSystemClock::FixLongDateFormat("dd/mm/yyyy"), "dd/mm/yyyy");
  EXPECT_EQ(TSystemClock::FixLongDateFormat("/'"), "/'");
}

}  // namespace
}  // namespace salvent
