#include <gtest/gtest.h>

#include "edition/MainForm.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "risk/calculator/Money.h"
#include "risk/positions/OrderRisk.h"
#include "risk/positions/PositionsData.h"
#include "risk/positions/PositionsModule.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "simulator/exchange/Market.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/EditionTest.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

TVynParams OrderParams(const char* side, const char* price) {
  TVynParams params;
  params.Add("SECBOARD", "DVNQ");
  params.Add("SECCODE", "USDRUB_TOM");
  params.Add("BUYSELL", side);
  params.Add("PRICE", QString(price).toDouble());
  params.Add("QUANTITY", 1);
  params.Add("FIRMID", simulator::kTrader.firm);
  params.Add("ACCOUNT", simulator::kTrader.account);
  return params;
}

class OrderRiskOfTheTerminal : public EditionTest {
protected:
  /// Logs on and waits until the single limit has its tables; null when it doesn't come to answer.
  IOrderRisk* LogOnAndWaitForTheLimit() {
    LogOn();
    return WaitFor([] { return OrderRisk() && OrderRisk()->Ready(); }, 30'000) ? OrderRisk() : nullptr;
  }

  /// Asks the commission of an order that many times while the first request is held at the exchange, and has the
  /// session dropped then; the number of answers that come in the next 15 seconds.
  int CommissionAnswers(int requests, const std::function<void()>& drop) {
    IOrderRisk* risk = OrderRisk();
    simulator::Gateway& gateway = Simulator.Trading();
    const int opened = gateway.Count(simulator::Request::OpenTable);
    int answers = 0;
    for (int request = 0; request < requests; ++request) {
      risk->QueryCommission(rfNormal, false, OrderParams("B", "92.5"), Main.Get(),
                            [&](std::optional<double>) { ++answers; });
    }
    if (!gateway.WaitFor(simulator::Request::OpenTable, opened + 1)) return -1;
    drop();
    (void)WaitFor([&] { return answers == requests && Main->UlmarManager().State() == kcsDisconnected; }, 15'000);
    gateway.Resume();
    return answers;
  }

  /// Sends the transaction as the order dialogs do; whether the exchange accepted it.
  bool Send(const QString& transaction, const TVynParams& params) {
    std::optional<bool> accepted;
    Main->UlmarManager().Execute(transaction, params, {Main.Get(), [&](TKelmaJob& job) { accepted = job.Success; }});
    return WaitFor([&] { return accepted.has_value(); }) && *accepted;
  }
};

TEST_F(OrderRiskOfTheTerminal, SizesAnOrderByTheSimulatorsRiskTablesAndAsksItsCommission) {
  LogOn();
  IOrderRisk* risk = OrderRisk();
  ASSERT_NE(risk, nullptr);
  // Until the tables have loaded and a refresh has come since, which may take a while on a busy machine, nothing is
  // known, and nothing is taken for no limit. The order is made afresh each time, as a dialog makes it, for its
  // settlement account comes with the trading accounts.
  std::optional<TRMOrder> order;
  std::int64_t qty = -1;
  ASSERT_TRUE(WaitFor(
      [&] {
        order = risk->CreateOrder(OrderParams("B", "92.5"));
        std::int64_t found = 0;
        return order && risk->CalculateMaxOrderQty(nullptr, *order, found) && (qty = found) >= 0;
      },
      30'000));
  EXPECT_EQ(order->BankAccID, "NRTH00100001");
  EXPECT_GT(qty, 0);
  EXPECT_LT(qty, MAX_QTY);

  TOrderLimits limits;
  order->Qty = qty;
  ASSERT_TRUE(risk->CalculateOrderSingleLimit(nullptr, *order, limits));
  EXPECT_GE(limits.Planned, 0);
  order->Qty = qty + 1;
  ASSERT_TRUE(risk->CalculateOrderSingleLimit(nullptr, *order, limits));
  EXPECT_LT(limits.Planned, 0);

  ASSERT_TRUE(risk->CanQueryCommission(false));
  std::optional<double> commission;
  bool answered = false;
  ASSERT_TRUE(
      risk->QueryCommission(rfNormal, false, OrderParams("B", "92.5"), Main.Get(), [&](std::optional<double> fee) {
        commission = fee;
        answered = true;
      }));
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  EXPECT_EQ(commission, 92.5 * 1000 / 10'000);
}

TEST_F(OrderRiskOfTheTerminal, AnswersEveryCommissionRequestWhenTheUserLogsOff) {
  LogOn();
  simulator::Gateway& gateway = Simulator.Trading();
  gateway.Inject(simulator::Fault::Stall(std::chrono::seconds(2)).On(simulator::Request::OpenTable));
  EXPECT_EQ(CommissionAnswers(3, [&] { Action("Disconnect").Execute(); }), 3);
}

TEST_F(OrderRiskOfTheTerminal, AnswersEveryCommissionRequestWhenTheExchangeEndsTheSession) {
  LogOn();
  simulator::Gateway& gateway = Simulator.Trading();
  gateway.Inject(simulator::Fault::Stall(std::chrono::seconds(1)).On(simulator::Request::OpenTable));
  gateway.Inject(simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::OpenTable));
  EXPECT_EQ(CommissionAnswers(3, [] {}), 3);
}

TEST_F(OrderRiskOfTheTerminal, TakesTheFirmsActiveOrdersOffTheLimitWithNoWindowShowingThem) {
  IOrderRisk* risk = LogOnAndWaitForTheLimit();
  ASSERT_TRUE(risk);
  auto order = risk->CreateOrder(OrderParams("B", "92"));
  ASSERT_TRUE(order);
  std::int64_t before = 0;
  ASSERT_TRUE(risk->CalculateMaxOrderQty(nullptr, *order, before));
  ASSERT_GT(before, 3);

  // Below the offers, so that it stays in the book.
  TVynParams params = OrderParams("B", "92");
  params.Put("QUANTITY", 3);
  params.Add("MKTLIMIT", "L");
  params.Add("SPLITFLAG", "S");
  params.Add("PRICEYIELDENTERTYPE", "P");
  ASSERT_TRUE(Send("ORDER", params));
  ASSERT_EQ(Simulator.Select("ORDERS", {{"FIRMID", simulator::kTrader.firm}, {"STATUS", "O"}}).size(), 1u);

  std::int64_t after = before;
  EXPECT_TRUE(WaitFor([&] { return risk->CalculateMaxOrderQty(nullptr, *order, after) && after < before; }, 30'000))
      << "still " << after;
}

TEST_F(OrderRiskOfTheTerminal, TakesTheFirmsActiveDealsOffTheLimitButNotTheDealsOfferedToIt) {
  IOrderRisk* risk = LogOnAndWaitForTheLimit();
  ASSERT_TRUE(risk);
  auto order = risk->CreateOrder(OrderParams("B", "92"));
  ASSERT_TRUE(order);
  const auto offered = [&] {
    int active = 0;
    for (const TVynRecord* deal : Main->MainStore().Tables().Find("NEGDEALS")->Records())
      active += deal->AsString("CPFIRMID") == simulator::kTrader.firm && deal->AsString("STATUS") == "O";
    return active;
  };
  ASSERT_TRUE(WaitFor([&] { return offered() > 0; }));
  std::int64_t before = 0;
  ASSERT_TRUE(risk->CalculateMaxOrderQty(nullptr, *order, before));

  // The deals offered to the firm are the other firms' until it accepts them: their going changes nothing.
  {
    const auto market = Simulator.Lock();
    for (simulator::Row& deal : (*market)["NEGDEALS"].Rows()) {
      if (deal["CPFIRMID"] == simulator::kTrader.firm) market->Desk().WithdrawDeal(deal);
    }
  }
  ASSERT_TRUE(WaitFor([&] { return offered() == 0; }));
  std::int64_t withoutOffers = 0;
  ASSERT_TRUE(risk->CalculateMaxOrderQty(nullptr, *order, withoutOffers));
  EXPECT_EQ(withoutOffers, before);

  // A million dollars bought from Harbour, whose worst price is well below what they cost.
  const TVynParams deal{{"SECBOARD", "CNGD"},
                        {"SECCODE", "USDRUB_TOM"},
                        {"BUYSELL", "B"},
                        {"PRICE", 92.5},
                        {"QUANTITY", 1'000'000},
                        {"CPFIRMID", simulator::kRival.firm},
                        {"ACCOUNT", simulator::kTrader.account}};
  ASSERT_TRUE(Send("NEGDEAL", deal));

  std::int64_t after = before;
  EXPECT_TRUE(WaitFor([&] { return risk->CalculateMaxOrderQty(nullptr, *order, after) && after < before; }, 30'000))
      << "still " << after;
}

TEST_F(OrderRiskOfTheTerminal, SharesALoadOfAFirmsPositionsAndForgetsItWithTheSession) {
  LogOn();
  TPositionLoader* loader = Main->Module<TmdlPositions>().GetPositionLoader();
  ASSERT_NE(loader, nullptr);
  const auto own = loader->LoadPositions(simulator::kTrader.firm, true);
  const auto other = loader->LoadPositions("HRBR00200000", true);
  // The own firm's load is the one that the session started at the logon, and may be ready already; another firm's
  // has just been asked for.
  EXPECT_FALSE(other->Ready()) << "no refresh has come since";
  ASSERT_TRUE(WaitFor([&] { return own->Ready() && other->Ready(); }, 30'000));

  const auto again = loader->LoadPositions(simulator::kTrader.firm, false);
  EXPECT_TRUE(again->Ready()) << "the load that is under way is shared";

  LogOff();
  EXPECT_EQ(Main->Module<TmdlPositions>().GetPositionLoader(), nullptr);
  EXPECT_FALSE(own->Ready());
}

TEST_F(OrderRiskOfTheTerminal, FollowsTheCentralRatesThatTheExchangeChangesDuringTheSession) {
  // A dollar swap of the central bank's auctions, where the bank's rate for the dollar counts in the swap's rate.
  Simulator.Put("BOARDS", {{"BOARDID", "AUCB"}, {"STATUS", "A"}, {"MARKETID", "CURR"}});
  Simulator.Put("SECURITIES", {{"SECBOARD", "AUCB"},
                               {"SECCODE", "USD_TODTOM"},
                               {"STATUS", "A"},
                               {"MARKETID", "CURR"},
                               {"INSTRID", "SWAP"},
                               {"INSTRTYPE", "W"},
                               {"CURRENCYID", "RUB"},
                               {"ASSET", "USD"},
                               {"SETTLECODE", "T0T1"}});
  Start();
  Settings().SetUserID(simulator::kTrader.id);
  Settings().Profile().SelectedBoards = {"DVNQ", "AUCB"};
  Settings().SetUserID({});
  LogOn();
  const TVynTable* securities = Main->MainStore().Tables().Find("SECURITIES");
  ASSERT_NE(securities, nullptr);
  TPositionsData* positions = Main->Module<TmdlPositions>().Data();
  ASSERT_NE(positions, nullptr);
  const auto rates = [&] {
    const TVynRecord* spot = securities->Records().Find({"DVNQ", "USDRUB_TOM"});
    const TVynRecord* swap = securities->Records().Find({"AUCB", "USD_TODTOM"});
    return spot && swap ? std::pair(positions->GetCentralRate(spot), positions->GetAssetCBRate(swap))
                        : std::pair(Variant(), 0.0);
  };
  ASSERT_TRUE(WaitFor([&] { return rates() == std::pair(Variant(92.5), 4.25); }, 30'000));

  Simulator.Put("ASSETS", {{"ASSET", "USD"}, {"RCRUB", "93.1"}, {"CBRATE", "5.5"}});
  EXPECT_TRUE(WaitFor([&] { return rates() == std::pair(Variant(93.1), 5.5); }, 30'000));
  EXPECT_EQ(Simulator.Select("ASSETS", {{"ASSET", "USD"}}).at(0).at("CBRATE"), "5.5");
}

}  // namespace
}  // namespace salvent
