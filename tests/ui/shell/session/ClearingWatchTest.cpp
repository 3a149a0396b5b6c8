#include <QTabBar>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/Clock.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "simulator/gateway/Fault.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/shell/session/ClearingWatch.h"
#include "ui/shell/signals/SignalCommands.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using namespace std::chrono_literals;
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

/// A trader whose clearing session, once lost, connects again at the next tick of the terminal's clock, which moves
/// only when told to.
struct ClearingLoss : ShellTest {
  void SetUp() override {
    Start();
    Main->UlmarManager().SetReconnectTicks(1);
    LogOn();
    ASSERT_TRUE(WaitFor([this] { return Clearing().State() == kcsConnected; }));
  }

  TQelClient& Clearing() const { return Main->UlmarManager().Secondary(); }
  const TClearingWatch& Watch() const { return Main->Module<TClearingWatch>(); }
  TSignalManager& Signals() const { return Main->Module<TSignalCommands>().Signals(); }
  /// Has the clearing system say that it is unavailable to that many requests from now on, and asks it for one.
  void Refuse(int requests) {
    Simulator.Clearing().Inject(simulator::Fault::Refuse(simulator::Status::SystemUnavailable).Times(requests));
    Main->UlmarManager().LoadTable("RESYSTIME");
  }
  /// The signal item of the action once it has an event to call for attention and its caption says so (captions wait
  /// for the end of the data round, at the next half-second tick); null when none comes.
  TSignalItem* Signalled(const TVynBrowseAction* action) const {
    const bool active = WaitFor([&] {
      const TSignalItem* item = Signals().Item(*action);
      return item && item->ActiveCount() == 1 && !Signals().Updating();
    });
    return active ? Signals().Item(*action) : nullptr;
  }

  TManualClock Clock{Now()};
};

TEST_F(ClearingLoss, IsSignalledUntilTheSessionConnectsAgain) {
  Refuse(1);
  TSignalItem* unavailable = Signalled(Watch().SecondaryUnavail);
  ASSERT_TRUE(unavailable);
  EXPECT_EQ(unavailable->text(), "Clearing System temporarily  unavailable");
  EXPECT_TRUE(unavailable->isVisible());
  EXPECT_EQ(Signals().Item(*Watch().SecondaryFailure), nullptr);

  // The client keeps reporting the loss while it lasts: the signal read stays quiet for ten minutes.
  Signals().ResetEvents(*Watch().SecondaryUnavail);
  Clock.Advance(10min);
  Clearing().OnStateChanged(Clearing(), kcsDisconnected, nullptr);
  EXPECT_EQ(unavailable->ActiveCount(), 0);
  Clock.Advance(1ms);
  Clearing().OnStateChanged(Clearing(), kcsDisconnected, nullptr);
  EXPECT_EQ(unavailable->ActiveCount(), 1);
  EXPECT_EQ(unavailable->TotalCount(), 1);

  ASSERT_TRUE(WaitFor([this] { return Clearing().State() == kcsConnected; }));
  EXPECT_EQ(Signals().Item(*Watch().SecondaryUnavail), nullptr);
  EXPECT_EQ(Signals().Item(*Watch().SecondaryFailure), nullptr);
}

TEST_F(ClearingLoss, IsAnErrorWhenTheSessionCantConnectAgainAndShowsItsConnection) {
  Refuse(simulator::Fault::kAlways);
  TSignalItem* failure = Signalled(Watch().SecondaryFailure);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->text(), "Error connecting to Clearing System");
  EXPECT_EQ(Signals().Item(*Watch().SecondaryUnavail), nullptr);

  failure->trigger();
  const TForm* info = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (const QPointer<TForm>& form : Forms()) {
      if (qobject_cast<TdlgServerInfo*>(form.data()) && form->isVisible()) info = form;
    }
    return info != nullptr;
  }));
  const auto* sessions = Child<QTabBar>(info, "Sessions");
  EXPECT_EQ(sessions->tabText(sessions->currentIndex()), Clearing().Name());
  EXPECT_TRUE(WaitFor([&] { return failure->ActiveCount() == 0; }));
}

TEST_F(ClearingWatch, SaysSoWhenTheClearingSessionIsNotConfigured) {
  Settings().Globals().Connections().Current().Risk.Bridge.SetHosts({});

  LogOn();
  ASSERT_TRUE(WaitFor([this] { return Modals.Shown().size() == 2; }));

  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Connection to Clearing System is not configured"));
}

}  // namespace
}  // namespace salvent
