#include <QPlainTextEdit>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "store/tables/VynRecord.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tools/viewers/MessageViewer.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader looking at the securities.
struct MessageCommands : ShellTest {
  void SetUp() override {
    LogOn();
    const IVynBrowser* securities = OpenTable("Secs");
    ASSERT_TRUE(securities);
    Security = securities->GetGridView()->Records()[0];
  }

  TVynRecord* Security = nullptr;
};

TEST_F(MessageCommands, ViewMessageIsForTheMessagesWindowOnly) {
  Main->UpdateActions();
  EXPECT_FALSE(Action("MessageView").isEnabled());

  const IVynBrowser* messages = OpenTable("BCMessages");
  ASSERT_TRUE(messages);
  ASSERT_TRUE(WaitFor([messages] { return messages->GetCurrent(); }));
  Main->UpdateActions();
  EXPECT_TRUE(Action("MessageView").isEnabled());
}

TEST_F(MessageCommands, EnterOnAMessageShowsItInTheViewer) {
  const IVynBrowser* messages = OpenTable("BCMessages");
  ASSERT_TRUE(messages);
  ASSERT_TRUE(WaitFor([messages] { return messages->GetCurrent(); }));
  QString shown;
  Modals.Drive([&](TForm& viewer) {
    shown = Child<QPlainTextEdit>(&viewer, "Memo")->toPlainText();
    Press(&viewer, "Escape");
  });
  ShowActive(Main.Get());
  Press(Main->focusWidget(), "Return");
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, messages->GetCurrent()->AsString("MSGTEXT").trimmed());
}

TEST_F(MessageCommands, ARowTheViewerCannotShowIsReportedOnceAndTheSessionGoesOn) {
  EXPECT_FALSE(Guarded([this] { TdlgViewMessage::Instance()->Display(Security, true); }));
  const QStringList errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("SECURITIES.MSGTEXT")) << errors[0].toStdString();

  // Later changes of the row's table used to fail in the viewer while the engine delivered them.
  const std::string board = Security->AsString("SECBOARD").toStdString();
  const std::string code = Security->AsString("SECCODE").toStdString();
  Simulator.Put("SECURITIES", {{"SECBOARD", board}, {"SECCODE", code}, {"VALTODAY", "12345"}});
  ASSERT_TRUE(WaitFor([this] { return Security->AsString("VALTODAY") == "12345"; }));
  Settle();

  EXPECT_EQ(Main->UlmarManager().State(), kcsConnected);
  EXPECT_THAT(TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace salvent
