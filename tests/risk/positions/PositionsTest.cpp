#include <gmock/gmock.h>

#include "risk/calculator/Money.h"
#include "risk/positions/Positions.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using namespace testing;

constexpr TDateTime Today = 46'000;

/// A firm with 1,000,000 roubles, trading dollars at 100 in lots of 1,000 that risk 10 a unit long and 20 short.
class OrderRisk : public Test {
protected:
  OrderRisk() {
    SetLimit("LIMIT1SET", "Y");
    orders.Set(1, "STATUS", "W");
  }

  void SetLimit(const char* column, const Variant& value) const {
    TVynRecord* row = positions->Records().Find({"FIRM", "RUB", "UTSL", "BANK1"});
    row->Modify([&] { row->SetDataN(column, value); });
  }

  TRMOrder Order(const char* side, double price = 100) const {
    TVynParams params;
    params.Add("SECBOARD", "CETS");
    params.Add("SECCODE", "USD_TOM");
    params.Add("BUYSELL", side);
    params.Add("PRICE", price);
    params.Add("FIRMID", "FIRM");
    params.Add("ACCOUNT", "ACC1");
    return *risk.CreateOrder(params);
  }

  std::int64_t MaxQty(TRMOrder order) {
    std::int64_t qty = -1;
    EXPECT_TRUE(risk.CalculateMaxOrderQty(nullptr, order, qty));
    return qty;
  }

  ScriptedPrompts prompts;
  TVynStore store{"risk"};
  TestTable securities{
      store,
      "SECURITIES",
      "SECBOARD key char 4, SECCODE key char 12, SHORTNAME char 12, FACEVALUE double, FACEUNIT char 3, "
      "CURRENCYID char 3, SETTLECODE char 4, LOTSIZE int, QUOTEBASIS char 1, ASSET char 3, "
      "DECIMALS int, MINSTEP double, INSTRTYPE char 1, SETTLEDATE date",
      {{"CETS", "USD_TOM", "USDRUB", 1.0, "USD", "RUB", "T1", 1000, "P", "USD", 4, 0.0025, "C",
        Variant::Date(Today + 1)}}};
  TestTable trdAcc{
      store, "TRDACC", "TRDACCID key char 12, FIRMID key char 12, BANKACCID char 12", {{"ACC1", "FIRM", "BANK1"}}};
  TestTable assets{store,
                   "ASSETS",
                   "ASSET key char 3, DECIMALS int, RCRUB double, ASSETTYPE char 1, FULLCOVEREDFLAG char 1, "
                   "FULLCOVEREDLIMIT double",
                   {{"RUB", 2, 1.0, "C", "N", 0.0}, {"USD", 4, 100.0, "C", "N", 0.0}}};
  TestTable risks{store, "RM_POSN",
                  "FIRMID key char 12, BANKACCID key char 12, ASSET key char 3, DATE key date, VALUE double, "
                  "PLANNEDCOVERED double"};
  TestTable priceRanges{store,
                        "RM_PRICERANGE",
                        "ASSET key char 3, NUM key int, LIMITEND double, RTL_RUB double, RTH_RUB double, RCRUB double",
                        {{"USD", 1, Variant(), 90.0, 120.0, 100.0}}};
  TestTable positions{store,
                      "POSITIONS",
                      "FIRMID key char 12, CURRCODE key char 3, TAG key char 4, BANKACCID key char 12, "
                      "POSNGROUP char 1, CURRENTPOS double, PLANNEDPOS double, LIMIT1SET char 1, LIMIT1 double",
                      {{"FIRM", "RUB", "UTSL", "BANK1", "L", 1e6, 1e6, "N", 0.0},
                       {"FIRM", "RUB", "CASH", "BANK1", "D", 1e6, 1e6, "N", 0.0},
                       {"FIRM", "USD", "CASH", "BANK1", "D", 0.0, 30'500.0, "N", 0.0}}};
  TestTable orders{
      store,
      "ORDERS",
      "ORDERNO key int, STATUS char 1, FIRMID char 12, ACCOUNT char 12, BANKACCID char 12, "
      "SECBOARD char 4, SECCODE char 12, BUYSELL char 1, PRICE double, BALANCE int, SETTLEDATE date, "
      "COMMISSION double",
      {{1, "O", "FIRM", "ACC1", "BANK1", "CETS", "USD_TOM", "S", 100.0, 10, Variant::Date(Today + 1), Variant()}}};
  bool ready = true;
  TPositions risk{store, {.Today = [] { return Today + 0.4; }, .Ready = [this] { return ready; }}};
};

TEST_F(OrderRisk, GivesTheLimitBeforeAndAfterAnOrder) {
  TOrderLimits limits;
  TRMOrder buy = Order("B", 101);
  buy.Qty = 3;
  ASSERT_TRUE(risk.CalculateOrderSingleLimit(nullptr, buy, limits));
  EXPECT_EQ(limits.Current, 1e6);
  EXPECT_EQ(limits.Planned, 1e6 - 3 * (10'000 + 1000));
  EXPECT_FALSE(limits.CommissionAffects);
}

TEST_F(OrderRisk, FindsTheLargestQuantityNetOfTheOpenOrders) {
  EXPECT_EQ(MaxQty(Order("B")), 100);
  EXPECT_EQ(MaxQty(Order("S")), 50);
  orders.Set(1, "STATUS", "O");
  // 10 lots on sale risk 200,000, whichever side fills; buys are another scenario.
  EXPECT_EQ(MaxQty(Order("S")), 40);
  EXPECT_EQ(MaxQty(Order("B")), 100);
  SetLimit("LIMIT1SET", "N");
  EXPECT_EQ(MaxQty(Order("B")), MAX_QTY);
  EXPECT_THAT(prompts.Shown, IsEmpty());
}

TEST_F(OrderRisk, TakesNoCommissionOfAnOpenOrderOutOfTheLimit) {
  orders.Set(1, "STATUS", "O");
  const auto current = [&] {
    TOrderLimits limits;
    TRMOrder buy = Order("B");
    buy.Qty = 1;
    EXPECT_TRUE(risk.CalculateOrderSingleLimit(nullptr, buy, limits));
    return limits.Current;
  };
  const double uncharged = current();
  orders.Set(1, "COMMISSION", 50'000.0);
  EXPECT_EQ(current(), uncharged);
  EXPECT_EQ(MaxQty(Order("S")), 40);
}

TEST_F(OrderRisk, ReportsMissingDataAndNeverTakesItForNoLimit) {
  const auto refused = [&](TRMOrder order) {
    std::int64_t qty = -1;
    prompts.Shown.clear();
    EXPECT_FALSE(risk.CalculateMaxOrderQty(nullptr, order, qty));
    EXPECT_EQ(qty, 0);
    return prompts.Shown.empty() ? QString() : prompts.Shown.back().report;
  };
  ready = false;
  EXPECT_EQ(refused(Order("B")), "The risk tables are not loaded yet");
  ready = true;
  positions->Records().Find({"FIRM", "RUB", "UTSL", "BANK1"})->Delete();
  EXPECT_EQ(refused(Order("B")), "Position not found (firm=FIRM, bankacc=BANK1, tag=UTSL, curr=RUB)");
  TOrderLimits limits;
  EXPECT_FALSE(risk.CalculateOrderSingleLimit(nullptr, Order("B"), limits));
  EXPECT_THAT(prompts.Shown.back().message, Eq("Could not perform calculations"));
}

TEST_F(OrderRisk, UnderAMarginCallOnlyAClosingOrderIsAllowed) {
  SetLimit("LIMIT1", 2e6);
  SetLimit("PLANNEDPOS", 9e5);
  std::int64_t qty = -1;
  TRMOrder buy = Order("B");
  EXPECT_FALSE(risk.CalculateMaxOrderQty(nullptr, buy, qty));
  EXPECT_EQ(prompts.Shown.back().content, "All of your active orders should be withdrawn.");
}

TEST_F(OrderRisk, TakesTheCommissionOutOfTheLimitWhereTheFirmPaysIt) {
  std::vector<QString> asked;
  TPositions charged(store, {.Today = [] { return Today; },
                             .QueryCommission =
                                 [&](TCcpRepoFlag flag, bool, const TVynParams& params, const QObject*,
                                     std::function<void(std::optional<double>)> done) {
                                   asked.push_back(params.Find("QUANTITY")->Value().ToString());
                                   done(flag == rfNormal
                                            ? std::optional(5000.0 * params.Find("QUANTITY")->Value().ToDouble())
                                            : std::nullopt);
                                   return true;
                                 },
                             .CanQueryCommission = [](bool negdeal) { return !negdeal; }});
  TRMOrder order = Order("B");
  std::int64_t qty = 0;
  ASSERT_TRUE(charged.CalculateMaxOrderQty(nullptr, order, qty));
  EXPECT_EQ(qty, 100) << "no commission position, no commission";
  EXPECT_THAT(asked, IsEmpty());

  positions->Records().Add({"FIRM", "RUB", "COMT", "BANK1", "L", 0.0, 0.0, "N", 0.0});
  order = Order("B");
  ASSERT_TRUE(charged.CalculateMaxOrderQty(nullptr, order, qty));
  EXPECT_EQ(qty, 1'000'000 / 15'000);
  EXPECT_THAT(asked, Not(IsEmpty()));
}

TEST_F(OrderRisk, TakesTheFirmsOwnCoefficientsAndPriceRanges) {
  TestTable coefficients(store, "RM_PRICERANGE_FIRM",
                         "FIRMID key char 12, BANKACCID key char 12, ASSET key char 3, K_EXCH double, K_USER double",
                         {{"FIRM", "BANK1", "USD", 1.0, 2.0}});
  EXPECT_EQ(MaxQty(Order("B")), 50) << "a band twice as wide";
  TestTable ranges(store, "RM_TRDACC_PRICERANGE",
                   "FIRMID key char 12, BANKACCID key char 12, ASSET key char 3, NUM key int, LIMITBEGIN double, "
                   "RTL_RUB double, RTH_RUB double, STATUS char 1",
                   {{"FIRM", "BANK1", "USD", 1, 0.0, 95.0, 110.0, "A"}});
  EXPECT_EQ(MaxQty(Order("B")), 200) << "the firm's own band, which the coefficients don't widen";
  ranges.Set("FIRM", "STATUS", "N");
  EXPECT_EQ(MaxQty(Order("B")), 50);
}

TEST_F(OrderRisk, FullPreFundingCutsTheQuantityToWhatIsHeld) {
  assets.Set("USD", "FULLCOVEREDFLAG", "Y");
  assets.Set("RUB", "FULLCOVEREDFLAG", "Y");
  // Without risk rows the deposit's planned amount counts: 30,500 dollars are 30 lots.
  EXPECT_EQ(MaxQty(Order("S")), 30);
  risks->Records().Add({"FIRM", "BANK1", "USD", Variant::Date(Today + 2), 0.0, 12'000.0});
  risks->Records().Add({"FIRM", "BANK1", "USD", Variant::Date(Today + 1), 0.0, 20'000.0});
  risks->Records().Add({"FIRM", "BANK1", "USD", Variant::Date(Today), 0.0, 5000.0});
  EXPECT_EQ(MaxQty(Order("S")), 12);
  assets.Set("USD", "FULLCOVEREDLIMIT", 11'500.0);
  EXPECT_EQ(MaxQty(Order("S")), 0);

  // 1,000,000 roubles buy 10 lots at 100; at a price of 0 the roubles set no bound, and the limit's stays.
  EXPECT_EQ(MaxQty(Order("B")), 10);
  EXPECT_EQ(MaxQty(Order("B", 0)), 100);
}

}  // namespace
}  // namespace salvent
