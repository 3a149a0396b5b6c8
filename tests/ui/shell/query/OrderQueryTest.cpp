#include <gmock/gmock.h>

#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/desktop/windows/BaseChild.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

using OrderQuery = ShellTest;

TEST_F(OrderQuery, ShowsATraderTheOrdersOfTheirOwnFirmOnly) {
  const auto enter = [this](const simulator::PracticeUser& user) {
    Simulator.Execute(user.id, "ORDER",
                      {{"ACCOUNT", user.account},
                       {"BUYSELL", "S"},
                       {"MKTLIMIT", "L"},
                       {"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_TOM"},
                       {"PRICE", "95"},
                       {"QUANTITY", "4"}});
    return Simulator.Select("ORDERS", {{"FIRMID", user.firm}}).back().at("ORDERNO");
  };
  const std::string rival = enter(simulator::kRival);
  const std::string own = enter(simulator::kTrader);
  LogOn();

  // The rival's order is asked for first, so that its answer is in once that of the own order is.
  for (const std::string& number : {rival, own}) {
    Modals.Drive([&](TForm& dialog) {
      // There is no order 0: the box tells where the numbers begin, and OK waits for one.
      auto* box = Child<TKelmaNumberEdit>(&dialog, "edOrderNo");
      Fill(box, "0");
      EXPECT_TRUE(WaitForNote(box, "Order number takes numbers from 1 to 999,999,999,999"));
      EXPECT_TRUE(WaitFor([&] { return !Child(&dialog, "Ok")->isEnabled(); }));
      Fill(box, QString::fromStdString(number));
      Click(&dialog, "Ok");
    });
    Action("OneOrderInfo").Execute();
  }
  const auto rows = [this](const std::string& number) {
    for (TfrBaseChild* child : Main->MDIManager().Children()) {
      const auto* browser = dynamic_cast<IVynBrowser*>(child);
      if (!browser || SourceOf(browser) != "OneOrderBrowse" || !browser->GetGridView()) continue;
      const Variant shown = child->DisplayContext()->GetParams().Get("ORDERNO");
      if (VarToStr(shown).toStdString() == number) return browser->GetGridView()->Records().Count();
    }
    return -1;
  };
  ASSERT_TRUE(WaitFor([&] { return rows(own) == 1; }));
  EXPECT_EQ(rows(rival), 0);
}

TEST_F(OrderQuery, ShowsTheOrderOfAnotherFirmByItsNumber) {
  Simulator.Execute("RIVAL", "ORDER",
                    {{"ACCOUNT", simulator::kRival.account},
                     {"BUYSELL", "S"},
                     {"MKTLIMIT", "L"},
                     {"SECBOARD", "DVNQ"},
                     {"SECCODE", "USDRUB_TOM"},
                     {"PRICE", "95"},
                     {"QUANTITY", "4"}});
  const std::string orderNo = Simulator.Select("ORDERS", {{"FIRMID", simulator::kRival.firm}}).back().at("ORDERNO");
  LogOn(simulator::kOperator);

  Modals.Drive([&](TForm& dialog) {
    EXPECT_FALSE(Child<QWidget>(&dialog, "Ok")->isEnabled());
    auto* number = Child<QWidget>(&dialog, "edOrderNo");
    Press(number, "Return");
    EXPECT_TRUE(WaitForNote(number, "Order number is required"));
    Fill(&dialog, "edOrderNo", "0");
    EXPECT_FALSE(Child<QWidget>(&dialog, "Ok")->isEnabled());
    Fill(&dialog, "edOrderNo", QString::fromStdString(orderNo));
    Click(&dialog, "Ok");
  });
  Action("OneOrderInfo").Execute();

  const auto order = [this]() -> IVynBrowser* {
    for (TfrBaseChild* child : Main->MDIManager().Children()) {
      auto* browser = dynamic_cast<IVynBrowser*>(child);
      if (browser && SourceOf(browser) == "OneOrderBrowse" && browser->GetGridView()) return browser;
    }
    return nullptr;
  };
  ASSERT_TRUE(WaitFor([&] { return order() && order()->GetGridView()->Records().Count() == 1; }));
  EXPECT_EQ(order()->GetGridView()->Records()[0]->AsString("ORDERNO").toStdString(), orderNo);
}

TEST_F(OrderQuery, SaysSoWhenNoOrderHadToBePurged) {
  LogOn(simulator::kOperator);

  Modals.Answer(mrClose);
  ASSERT_TRUE(Action("ViewPurgedOrders").Execute());
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("No purged orders"));
}

}  // namespace
}  // namespace salvent
