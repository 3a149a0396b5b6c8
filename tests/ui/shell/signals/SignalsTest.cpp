#include <QToolButton>

#include <gtest/gtest.h>

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tests/tools/support/SignalOutputLog.h"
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
    // The exchange's welcome is the first unread message.
    ASSERT_TRUE(WaitFor([this] { return MessagesItem().TotalCount() == 1 && !Manager().Updating(); }));
  }

  TSignalManager& Manager() const { return Main->Module<TSignalCommands>().Signals(); }
  TSignalItem& MessagesItem() const { return *Manager().Item(Main->BrowseAction("BCMessages")); }
  QToolButton& Button() const { return *Main->Module<TSignalCommands>().SignalsMenu; }
  void FromRival(const std::string& text) {
    Simulator.Execute("RIVAL", "MESSAGE_SEND", {{"USERIDTO", "TRADER"}, {"MESSAGE", text}});
  }
};

TEST_F(Signals, CountANewMessageUntilTheMessagesWindowIsOpenedFromTheButton) {
  EXPECT_EQ(MessagesItem().text(), "Messages: \t1/1");
  EXPECT_TRUE(Button().isEnabled());
  Button().click();
  ASSERT_TRUE(WaitFor([this] { return MessagesItem().text() == "Messages: \t0/1"; }));
  EXPECT_EQ(Button().text(), "Signals");

  FromRival("Lunch?");
  ASSERT_TRUE(WaitFor([this] { return Button().text() == "Signals: 1"; }));
  EXPECT_EQ(MessagesItem().text(), "Messages: \t1/2");
  EXPECT_TRUE(MessagesItem().font().bold());
  if (const QString folder = qEnvironmentVariable("PICTURES"); !folder.isEmpty()) {
    for (const char* phase : {"signals-a", "signals-b"}) {
      Manager().UpdateMenu(false);
      QApplication::processEvents();
      Main->SignalsToolbar->grab().save(folder + '/' + phase + ".png");
    }
    QMenu& menu = *Main->Module<TSignalCommands>().SignalsSubmenu;
    menu.popup(Button().mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    menu.grab().save(folder + "/signals-menu.png");
    menu.hide();
  }

  Button().click();
  ASSERT_TRUE(WaitFor([this] { return MessagesItem().text() == "Messages: \t0/2"; }));
  EXPECT_EQ(Main->GetActiveBrowser()->GetContext()->GetSource(), "BCMessages");
  EXPECT_EQ(Button().text(), "Signals");
}

TEST_F(Signals, ANewMessageIsHeardAndFlashedOnTheTaskbarAsTheSettingsSay) {
  SignalOutputLog output;
  TSignalSettings& settings = Settings().Profile().SignalSettings;
  struct Case {
    bool soundOn;
    QString soundWav;
    bool flashOn;
    QStringList calls;
  };
  const Case cases[] = {{true, "", true, {"play", "flash"}},
                        {true, "/sounds/ding.wav", false, {"play /sounds/ding.wav"}},
                        {false, "/sounds/ding.wav", true, {"flash"}},
                        {false, "", false, {}}};
  int sent = 0;
  for (const Case& test : cases) {
    settings.SoundOn = test.soundOn;
    settings.SoundWav = test.soundWav;
    settings.FlashOn = test.flashOn;
    output.Calls.clear();

    FromRival("Message " + std::to_string(++sent));
    ASSERT_TRUE(WaitFor([&] { return MessagesItem().TotalCount() == 1 + sent && !Manager().Updating(); }));
    EXPECT_EQ(output.Calls, test.calls) << "Message " << sent;
  }
}

TEST_F(Signals, ForgetEveryEventWhenTheConnectionEnds) {
  FromRival("Lunch?");
  ASSERT_TRUE(WaitFor([this] { return MessagesItem().ActiveCount() == 2; }));

  Main->UlmarManager().Disconnect();
  ASSERT_TRUE(WaitFor([this] { return !Main->Session.Good; }));

  EXPECT_EQ(MessagesItem().TotalCount(), 0);
  EXPECT_FALSE(Button().isEnabled());
}

}  // namespace
}  // namespace salvent
