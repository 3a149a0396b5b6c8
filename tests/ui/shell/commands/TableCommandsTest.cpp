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
}

TEST_F(TableCommands, AnswerAMessageToEverybodyWithoutRecipients) {
  LogOn();
  Action("BCMessages").Execute();
  IVynBrowser* browser = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    browser = Main->GetActiveBrowser();
    return browser && browser->GetGridView() && browser->GetGridView()->Records().Count() > 0;
  }));
  browser->SetFocused({0, 0});
  ASSERT_TRUE(browser->GetCurrent()->AsString("TOUSER").isEmpty());

  auto& send = static_cast<TVynContextAction&>(Action("SendMsg"));
  EXPECT_EQ(send.Prepare()->GetParams().Count(), 0);
}

}  // namespace
}  // namespace salvent
