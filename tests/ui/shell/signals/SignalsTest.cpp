#include <QToolButton>

#include "engine/UlmarManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/signals/SignalCommands.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader whose signals button watches the messages.
struct Signals : ShellTest {
  void SetUp() override {
    LogOn();
    ASSERT_TRUE(WaitFor([this] { return Messages().Records().Count() == 1; }));
  }

  TVynTable& Messages() const { return *Main->MainStore().Tables().GetTable("BCMESSAGES"); }
  TSignalManager& Manager() const { return Main->Module<TSignalCommands>().Signals(); }
  TSignalItem& MessagesItem() const { return *Manager().Item(Main->BrowseAction("BCMessages")); }
  QToolButton& Button() const { return *Main->Module<TSignalCommands>().SignalsMenu; }
  void FromRival(const std::string& text) {
    Simulator.Execute("RIVAL", "MESSAGE_SEND", {{"USERIDTO", "TRADER"}, {"MESSAGE", text}});
  }
};

TEST_F(Signals, CountANewMessageUntilTheMessagesWindowIsOpenedFromTheButton) {
  EXPECT_EQ(MessagesItem().text(), "Messages: \t0/0") << "The welcome came before the signal was set up";
  EXPECT_TRUE(Button().isEnabled());

  FromRival("Lunch?");
  ASSERT_TRUE(WaitFor([this] { return Button().text() == "Signals: 1"; }));
  EXPECT_EQ(MessagesItem().text(), "Messages: \t1/1");
  EXPECT_TRUE(MessagesItem().font().bold());

  Button().click();
  ASSERT_TRUE(WaitFor([this] { return MessagesItem().text() == "Messages: \t0/1"; }));
  EXPECT_EQ(Main->GetActiveBrowser()->GetContext()->GetSource(), "BCMessages");
  EXPECT_EQ(Button().text(), "Signals");
}

TEST_F(Signals, ForgetEveryEventWhenTheConnectionEnds) {
  FromRival("Lunch?");
  ASSERT_TRUE(WaitFor([this] { return MessagesItem().ActiveCount() == 1; }));

  Main->UlmarManager().Disconnect();
  ASSERT_TRUE(WaitFor([this] { return !Main->Session.Good; }));

  EXPECT_EQ(MessagesItem().TotalCount(), 0);
  EXPECT_FALSE(Button().isEnabled());
}

}  // namespace
}  // namespace salvent
