#include "plugins/algo/AlgoModule.h"
#include "plugins/base/EditionPlugins.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader whose algo session is on the practice exchange's algo system, with one TWAP order working there: a limit
/// below the market, so that its first child order stands on the order book.
struct AlgoOrders : EditionTest {
  void SetUp() override {
    TTEConnections& connections = Settings().Globals().Connections();
    TTESessionConfig& session = connections.Current().Session("ALGO");
    session.Enabled = true;
    session.Bridge.SetHosts(QString::fromStdString(Simulator.Algo().Host()));
    session.Bridge.SetServer("PRACTICE");
    dynamic_cast<TValidataConfig&>(session.Bridge.CryptoConfig()).Secure = false;
    connections.Flush();
    Start();
    TmdlAlgo* algo = nullptr;
    for (TmdlBaseActions* module : TmdlBaseActions::All()) {
      if (auto* found = dynamic_cast<TmdlAlgo*>(module)) algo = found;
    }
    ASSERT_TRUE(algo);
    Simulator.Execute(simulator::kTrader.id, "ALGO_ALGOORDER_TWAP",
                      {{"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_TOM"},
                       {"BUYSELL", "B"},
                       {"QUANTITY", "4"},
                       {"ACCOUNT", simulator::kTrader.account},
                       {"MKTLIMIT", "L"},
                       {"PRICELIMIT", "91"},
                       {"FORCE", "Y"},
                       {"STARTENTRYTYPE", "C"},
                       {"STOPTIME", "235959"},
                       {"INTERVALENTRYTYPE", "N"},
                       {"ORDERSCOUNT", "2"}});
    LogOn();
    Algo = algo;
  }

  TmdlAlgo* Algo = nullptr;

  std::string Status() { return Simulator.Select("ALGO_ALGOORDERS").at(0).at("STATUS"); }
  size_t ActiveChildren() {
    return Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}, {"STATUS", "O"}}).size();
  }
};

TEST_F(AlgoOrders, TheTraderSeesHisTwapOrderAndWithdrawsItWithItsChildOrder) {
  // A still market moves its algo desk only when asked to.
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return ActiveChildren() == 1;
  }));
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); })) << Algo->Client()->ErrorMessage().toStdString();
  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("AlgoOrders"));
  ASSERT_TRUE(orders);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"STATUS", "O"}}); }));
  Picture(Main.Get(), "algo-orders");
  EXPECT_TRUE(RowMenuItemEnabled(orders, "Withdraw"));

  Modals.Answer(mrYes);
  ChooseFromRowMenu(orders, "Withdraw");

  ASSERT_TRUE(WaitFor([&] { return Status() == "W"; }));
  EXPECT_EQ(Simulator.Transactions("WD_ALGOORDERS").at(0).params.at("ALGOORDERNO"), "1");
  EXPECT_EQ(ActiveChildren(), 0u);
  EXPECT_TRUE(WaitFor([&] { return !RowMenuItemEnabled(orders, "Withdraw"); }));
}

}  // namespace
}  // namespace salvent
