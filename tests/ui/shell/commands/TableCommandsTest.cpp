#include <gmock/gmock.h>

#include "store/criteria/ParamsXml.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/controls/actions/ContextAction.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using TableCommands = ShellTest;

TEST_F(TableCommands, ShowWhatALoggedTransactionSent) {
  LogOn();
  TVynTable& log = *Main->MainStore().Tables().GetTable("SYS_TRANSLOG");
  TVynParams sent;
  sent.Put("SECCODE", "USD000UTSTOM");
  TVynRecord* row = log.Records().Add({Variant(900)});
  row->Modify([&] {
    row->SetDataN("TRANSACTION", "ORDER");
    row->SetDataN("PARAMS", ParamsToStr(sent));
    row->SetDataN("STATUS", "N");
    row->SetDataN("MESSAGE", "Not enough money");
  });
  Action("TransLog").Execute();
  IVynBrowser* browser = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    browser = Main->GetActiveBrowser();
    return browser && browser->GetGridView() && browser->GetGridView()->Find({Variant(900)}, "TRANSNO") >= 0;
  }));
  browser->SetFocused({0, browser->GetGridView()->Find({Variant(900)}, "TRANSNO")});

  Modals.Answer(mrCancel);
  ASSERT_TRUE(Action("ViewTransParams").Execute());
  ASSERT_FALSE(Modals.Shown().empty());
  EXPECT_EQ(Modals.Shown().back().caption, "Transaction Parameters");
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Not enough money"));

  // Enter on the row shows it as well, as a double click does.
  Modals.Clear();
  Modals.Answer(mrCancel);
  ShowActive(Main.Get());
  Press(Main->focusWidget(), "Return");
  ASSERT_EQ(Modals.Shown().size(), 1);
  EXPECT_EQ(Modals.Shown().back().caption, "Transaction Parameters");
}

/// The messages window with the row of the message numbered `number` current.
IVynBrowser* ShowMessage(TfmBaseMain& main, int number) {
  main.FindAction("BCMessages")->Execute();
  IVynBrowser* browser = nullptr;
  int row = -1;
  EXPECT_TRUE(WaitFor([&] {
    browser = main.GetActiveBrowser();
    row = browser && browser->GetGridView() ? browser->GetGridView()->Find({Variant(number)}, "MSGNO") : -1;
    return row >= 0;
  }));
  if (row >= 0) browser->SetFocused({0, row});
  return browser;
}

TEST_F(TableCommands, AnswerAMessageToEverybodyWithoutRecipients) {
  LogOn();
  IVynBrowser* browser = ShowMessage(*Main, 1);
  ASSERT_TRUE(browser);
  ASSERT_TRUE(browser->GetCurrent()->AsString("TOUSER").isEmpty());

  auto& send = static_cast<TVynContextAction&>(Action("SendMsg"));
  EXPECT_EQ(send.Prepare()->GetParams().Count(), 0);
}

TEST_F(TableCommands, AnswerAMessageFromAnotherFirmToItsSenderInThatFirm) {
  Simulator.Execute(simulator::kRival.id, "MESSAGE_SEND", {{"USERIDTO", simulator::kTrader.id}, {"MESSAGE", "Hi"}});
  LogOn();
  ASSERT_TRUE(ShowMessage(*Main, 2));

  const auto context = static_cast<TVynContextAction&>(Action("SendMsg")).Prepare();
  const TVynParams& reply = context->GetParams();
  EXPECT_EQ(VarToStr(reply.Get("TOUSER")), simulator::kRival.id);
  EXPECT_EQ(VarToStr(reply.Get("TOFIRM")), simulator::kRival.firm);
}

}  // namespace
}  // namespace salvent
