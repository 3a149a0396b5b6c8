#include <QMenuBar>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "plugins/rfs/RfsModule.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/model/VynStore.h"
#include "tests/plugins/support/RfsShellTest.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/shell/status/StatusPanel.h"

namespace salvent {
namespace {

using simulator::Fault;
using simulator::Request;

class RfsModule : public test::RfsShellTest {
protected:
  bool Connected() const { return RfsConnected(); }
  int Rows(const char* table, const char* field = nullptr, const char* value = nullptr) const {
    const TVynTable* found = Module->Store()->Tables().Find(table);
    if (!found) return 0;
    int count = 0;
    for (const TVynRecord* row : found->Records()) count += !field || row->AsString(field) == value;
    return count;
  }
};

TEST_F(RfsModule, ConnectsItsSessionWithTheTradingOneAndStandsBeforeTools) {
  LogOn();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); })) << Module->Client()->ErrorMessage().toStdString();
  EXPECT_EQ(Module->Client()->ConnectParams().filter("PASSWORD=", Qt::CaseInsensitive).join(','), "");
  QStringList bar;
  for (const QAction* item : Main->MainMenu->actions()) {
    if (item->menu()) bar.append(item->menu()->objectName());
  }
  EXPECT_EQ(bar.indexOf("RFSMenu") + 1, bar.indexOf("ToolsMenu"));
  EXPECT_TRUE(test::WaitFor([&] { return Module->StatusPanel()->isVisible(); }));
  EXPECT_EQ(Module->StatusPanel()->text(), "RFS");

  IVynBrowser* securities = OpenTable("RfsSecs");
  ASSERT_NE(securities, nullptr);
  EXPECT_EQ(securities->GetGridView()->Records().Count(), 4);
}

TEST_F(RfsModule, FollowsAnAuctionFromItsQuotesToItsTradeAndComesBackAfterALoss) {
  LogOn();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); }));
  ASSERT_NE(OpenTable("RfsSecs"), nullptr);
  bool started = false;
  const TVynParams auction = {
      {"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}, {"DIRECTION", "B"}, {"QUANTITY", 3}, {"DURATION", 30}};
  Main->UlmarManager().Execute("RFS:AUCTION_START", auction,
                               {Main.Get(), [&](TKelmaJob& job) { started = job.Success; }});
  ASSERT_TRUE(test::WaitFor([&] { return started; }));
  ASSERT_TRUE(test::WaitFor([&] {
    Simulator.Step(0);
    return Simulator.Select("RFS_QUOTES", {{"STATUS", "O"}}).size() == 2;
  }));
  ASSERT_NE(OpenTable("RfsAllAuctions"), nullptr);
  ASSERT_NE(OpenTable("RfsQuotes"), nullptr);
  ASSERT_TRUE(test::WaitFor([&] { return Rows("QUOTES", "STATUS", "O") == 2; }));
  const TVynRecord* running = Module->Store()->Tables().Find("AUCTIONS")->Records().First();
  EXPECT_EQ(running->AsString("AUCTIONID"), "5000000001");
  EXPECT_EQ(running->AsInteger("AMOUNT"), 3000);
  EXPECT_GT(running->AsTime("TIMELEFT"), 0);
  EXPECT_EQ(Module->AuctionsTable()->ActiveView()->Records().Count(), 1);

  const std::string offer = Simulator.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  bool taken = false;
  const TVynParams take = {{"AUCTIONID", 5000000001LL}, {"BUYSELL", "B"}, {"PRICE", QString::fromStdString(offer)}};
  Main->UlmarManager().Execute("RFS:AUCTION_TAKE", take, {Main.Get(), [&](TKelmaJob& job) { taken = job.Success; }});
  ASSERT_TRUE(test::WaitFor([&] { return taken; }));
  ASSERT_NE(OpenTable("RfsTrades"), nullptr);
  EXPECT_TRUE(
      test::WaitFor([&] { return Rows("TRADES", "BUYSELL", "B") == 1 && Rows("AUCTIONS", "STATUS", "M") == 1; }));

  // The session keeps the request-for-stream system's own clock, not the trading system's standing in for it.
  const auto clock = [&] { return Module->Client()->SystemDateTime().SystemDateTime(); };
  ASSERT_TRUE(test::WaitFor([&] { return clock() != 0; }));
  Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Refresh));
  ASSERT_TRUE(test::WaitFor([&] { return Module->Client()->State() == kcsDisconnected; }));
  EXPECT_TRUE(test::WaitFor([&] { return !Module->RfsAllAuctions->isEnabled(); }));
  EXPECT_EQ(clock(), 0) << "a lost session's clock is no longer the exchange's";
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); }, 20000));
  // The clock is the system's own again at its first reading, long before a minute's resynchronisation.
  EXPECT_TRUE(test::WaitFor([&] { return clock() != 0; }, 5000));
  EXPECT_LT(std::abs(MilliSecondsTo(clock(), Main->UlmarManager().SystemDateTime())), 2000);
}

}  // namespace
}  // namespace salvent
