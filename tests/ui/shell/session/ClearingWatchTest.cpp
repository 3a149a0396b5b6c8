#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "simulator/gateway/Fault.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/session/ClearingWatch.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using ClearingWatch = ShellTest;

TEST_F(ClearingWatch, ShowsTheClearingSessionAndReportsItsLossOnce) {
  LogOn();
  TQelClient& clearing = Main->UlmarManager().Secondary();
  ASSERT_TRUE(WaitFor([&] { return clearing.State() == kcsConnected; }));
  ASSERT_TRUE(WaitFor([this] { return Main->SecondaryState->isVisible(); }));
  EXPECT_EQ(Main->SecondaryState->FillColor(), QColor(0xFF00FB9E));
  Simulator.Clearing().Inject(
      simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::OpenTable));
  Main->UlmarManager().LoadTable("RESYSTIME");
  const auto reported = [this] {
    return std::ranges::count_if(Modals.Shown(), [](const ShownDialog& shown) {
      return shown.text.startsWith("Clearing System is temporarily unavailable");
    });
  };
  ASSERT_TRUE(WaitFor([&] { return reported() == 1 && clearing.State() == kcsDisconnected; }));
  const std::size_t shown = Modals.Shown().size();
  Main->Module<TClearingWatch>().NoSecondaryConnection(nullptr);

  EXPECT_EQ(Modals.Shown().size(), shown);
  EXPECT_EQ(Main->SecondaryState->FillColor(), QColor(0xFFFF2B05));
  EXPECT_EQ(Main->UlmarManager().State(), kcsConnected);
}

TEST_F(ClearingWatch, SaysSoWhenTheClearingSessionIsNotConfigured) {
  Settings().Globals().Connections().Current().Risk.Bridge.SetHosts({});

  LogOn();
  ASSERT_TRUE(WaitFor([this] { return Modals.Shown().size() == 2; }));

  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Connection to Clearing System is not configured"));
}

}  // namespace
}  // namespace salvent
