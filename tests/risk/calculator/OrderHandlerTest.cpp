#include <functional>
#include <random>

#include <gmock/gmock.h>

#include "risk/calculator/Calculator.h"
#include "risk/calculator/LackOfData.h"
#include "risk/calculator/Money.h"
#include "risk/calculator/orders/UTLOrderHandler.h"

namespace salvent {
namespace {

using namespace testing;

/// Changes the limit by a given function of the quantity, so that the limit is known at every quantity.
class ShapedHandler : public TRMOrderHandler {
public:
  explicit ShapedHandler(std::function<double(std::int64_t)> change) : fChange(std::move(change)) {}
  /// A fixed loss a lot, down to a floor.
  static ShapedHandler Linear(double perLot, double start, double floor = -MAX_MONEY_VALUE) {
    return ShapedHandler([=](std::int64_t qty) { return std::max(-perLot * static_cast<double>(qty), floor - start); });
  }

  bool CommissionAffects(const TRMOrder&) const override { return false; }

  mutable int Trials = 0;

protected:
  void DoAlterOrder(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order) const override {
    ++Trials;
    const double change = fChange(order.Qty);
    calculator.UpdateComputedUL(mode == uamAppend ? change : -change);
  }
  void DoAlterTrade(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order) const override {
    DoAlterOrder(calculator, mode, order);
  }

private:
  std::function<double(std::int64_t)> fChange;
};

TRMOrder Lots(double price, TFixed lotSize = 1) {
  return {.Security = {.Asset1 = "USD", .Asset2 = "RUB", .LotSize = lotSize}, .BuySell = u'B', .Price = price};
}

class MaxQty : public Test {
protected:
  MaxQty() {
    domain.Assets.Add({.Asset = "RUB", .CentralRate = 1});
    calculator.UTSLMaxLimitSet = true;
  }

  TRMDomain domain;
  TRMCalculator calculator{domain, "FIRM", "1"};
};

TEST_F(MaxQty, FindsTheLastLotThatKeepsTheLimitAtZeroOrAbove) {
  struct Case {
    double start, perLot, floor, price;
    std::int64_t upper, expected;
  } cases[] = {
      {100, 1, -MAX_MONEY_VALUE, 1e11, -1, 100},  // From 100 at 0 lots to -200 at 300: the issue's own example.
      {100, 3, -MAX_MONEY_VALUE, 1e6, -1, 33},
      {100, 3, -MAX_MONEY_VALUE, 1e6, 20, 20},
      {100, 0.001, -MAX_MONEY_VALUE, 1e11, -1, MAX_QTY},  // The value runs out before the limit does.
      {100, 0.001, -MAX_MONEY_VALUE, 1e11, 500, 500},
      {-5, 1, -MAX_MONEY_VALUE, 1e6, -1, 0},
      {0, 1, -MAX_MONEY_VALUE, 1e6, -1, 0},
      // Risk that stops growing past the last price level leaves the limit flat and negative: still a search.
      {100, 10, -50, 1e9, -1, 10},
      {100, 10, -50, 1, -1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " less " << c.perLot << " a lot");
    TRMCalculator trial = calculator;
    trial.UpdateComputedUL(c.start);
    const auto handler = ShapedHandler::Linear(c.perLot, c.start, c.floor);
    EXPECT_EQ(handler.CalculateMaxQty(trial, Lots(c.price), c.price, c.upper), c.expected);
    EXPECT_EQ(trial.Calculate(), c.start);
  }
}

TEST_F(MaxQty, IsUnlimitedWithoutAMaximumLimitAndSearchesAllWithoutAPrice) {
  calculator.UpdateComputedUL(1000);
  const auto handler = ShapedHandler::Linear(1, 1000);
  EXPECT_EQ(handler.CalculateMaxQty(calculator, Lots(0), 0), 1000);
  calculator.UTSLMaxLimitSet = false;
  EXPECT_EQ(handler.CalculateMaxQty(calculator, Lots(1e6), 1e6), MAX_QTY);
  EXPECT_EQ(handler.CalculateMaxQty(calculator, Lots(1e6), 1e6, 7), 7);
}

TEST_F(MaxQty, SearchesWholeLotsInFewTrials) {
  calculator.UpdateComputedUL(30);
  // The value runs out at 100,000 units, which is 100 lots.
  EXPECT_EQ(ShapedHandler::Linear(0.29, 30).CalculateMaxQty(calculator, Lots(1e9, 1000), 1e9), MAX_QTY);
  EXPECT_EQ(ShapedHandler::Linear(0.37, 30).CalculateMaxQty(calculator, Lots(1e9, 1000), 1e9), 81);
  calculator.UpdateComputedUL(1'000'000 - 30);
  const auto handler = ShapedHandler::Linear(0.37, 1'000'000);
  EXPECT_EQ(handler.CalculateMaxQty(calculator, Lots(1e-3), 1e-3), 2'702'702);
  EXPECT_LE(handler.Trials, 6);
  EXPECT_THROW(handler.CalculateMaxQty(calculator, Lots(1, 0), 1), EIntError);
}

TEST_F(MaxQty, ACloseoutStopsWhereTheLimitPeaksOrReachesItsMaximum) {
  calculator.UTSLMaxLimit = 1e9;
  calculator.UpdateComputedUL(-100);
  double limit = 0;
  EXPECT_EQ(ShapedHandler::Linear(1, -100).CalculateClosePositionQty(calculator, Lots(1e6), 1e6, limit), 0);
  EXPECT_EQ(limit, -100);
  // Each lot closes 2 of the margin call up to the 80th; beyond, each one costs 1.
  const ShapedHandler closing([](std::int64_t qty) { return qty <= 80 ? 2.0 * qty : 160 - (qty - 80.0); });
  EXPECT_EQ(closing.CalculateClosePositionQty(calculator, Lots(1e6), 1e6, limit), 80);
  EXPECT_EQ(limit, 60);
  calculator.UTSLMaxLimit = 0;
  const auto qty = closing.CalculateClosePositionQty(calculator, Lots(1e6), 1e6, limit);
  EXPECT_GE(limit, 0);
  EXPECT_LE(qty, 80);
}

/// A dollar at 100 roubles risks 10 long and 20 short up to 1,000 units, 15 and 30 up to 5,000, nothing beyond.
class Provision : public Test {
protected:
  Provision() {
    domain.Assets.Add({.Asset = "RUB", .CentralRate = 1});
    TRMAsset& dollar = domain.Assets.Add({.Asset = "USD", .CentralRate = 100});
    dollar.PriceRanges.Add(1, 1000, 90, 100, 120);
    dollar.PriceRanges.Add(2, 5000, 85, 100, 130);
    calculator.UTSLMaxLimit = 0;
    calculator.UTSLMaxLimitSet = true;
  }

  double LimitWith(const char* asset, double amount) const {
    return calculator.CalculateWith([&](TRMCalculator& trial) { trial.AddCollateral("DEFAULT", asset, amount); });
  }

  TRMDomain domain;
  TRMCalculator calculator{domain, "FIRM", "1"};
  const ShapedHandler handler{[](std::int64_t) { return 0.0; }};
};

TEST_F(Provision, IsTheLeastCollateralThatReachesTheMaximumLimit) {
  calculator.UpdateComputedUL(-12'345.67);
  EXPECT_EQ(handler.CalculateProvision(calculator, "RUB").Amount, 12'345.67);

  // 137.17 dollars are worth 13,717 and risk 1,371.7; the first guess, 137.18 at the lowest price, is too little.
  const auto dollars = handler.CalculateProvision(calculator, "USD");
  EXPECT_TRUE(dollars.Reached);
  EXPECT_GE(LimitWith("USD", dollars.Amount), 0);
  EXPECT_LT(LimitWith("USD", dollars.Amount - 0.01), 0);
  EXPECT_GT(dollars.Amount, 12'345.67 / 90);

  calculator.UTSLMaxLimit = 1000;
  const auto more = handler.CalculateProvision(calculator, "USD");
  EXPECT_GE(LimitWith("USD", more.Amount), 1000);
  EXPECT_LT(LimitWith("USD", more.Amount - 0.01), 1000);

  EXPECT_THROW(handler.CalculateProvision(calculator, "CNY"), ELackOfData);
}

TEST_F(Provision, SaysSoWhenNoAmountReachesTheMaximum) {
  domain.Assets.Add({.Asset = "XAU", .CentralRate = 5000, .IsCollateral = false});
  calculator.UpdateComputedUL(-100);
  const auto gold = handler.CalculateProvision(calculator, "XAU");
  EXPECT_FALSE(gold.Reached);
}

TEST_F(Provision, OfAFirmAboveItsMaximumIsWhatMayBeWithdrawn) {
  TRMWealth wealth("FIRM", "1");
  wealth.AddDeposit("DEFAULT", "RUB", 5000, 5000, wctRegular);
  calculator.Populate(wealth);
  calculator.UTSLMaxLimit = 1000;
  const auto withdrawal = handler.CalculateProvision(calculator, "RUB");
  EXPECT_EQ(withdrawal.Amount, -4000);
  calculator.UTSLMaxLimit = -10'000;
  EXPECT_EQ(handler.CalculateProvision(calculator, "RUB").Amount, -5000);
}

/// The dollar of the market: 100 roubles, 10 long and 20 short risk a unit; a tenth of a rouble more a day ahead.
class CurrencyOrders : public Test {
protected:
  CurrencyOrders() {
    domain.Assets.Add({.Asset = "RUB", .CentralRate = 1});
    TRMAsset& dollar = domain.Assets.Add({.Asset = "USD", .CentralRate = 100});
    dollar.PriceRanges.Add(1, MAX_MONEY_VALUE, 90, 100, 120);
    calculator.UTSLMaxLimitSet = true;
  }

  TRMOrder Order(QChar buySell, std::int64_t qty, double price) const {
    return {.Security = {.Asset1 = "USD", .Asset2 = "RUB", .LotSize = 1000},
            .BuySell = buySell,
            .Qty = qty,
            .Price = price,
            .SettleDate = today + 1};
  }

  double After(const TRMOrder& order, bool trade = false) const {
    return calculator.CalculateWith([&](TRMCalculator& trial) {
      trade ? handler.AlterTrade(trial, uamAppend, order) : handler.AlterOrder(trial, uamAppend, order);
    });
  }

  TDateTime today = 46'000;
  TRMDomain domain;
  TRMCalculator calculator{domain, "FIRM", "1"};
  TUTLMarket market{.Today = [this] { return today + 0.5; },
                    .CentralRate = [](const QString& asset) -> std::optional<double> {
                      return asset == "USD" ? 100 : asset == "RUB" ? std::optional(1.0) : std::nullopt;
                    }};
  TUTLOrderHandler handler{market};
};

TEST_F(CurrencyOrders, BuyAndSellTheirLotsAgainstRoubles) {
  calculator.AddCollateral("DEFAULT", "RUB", 1'000'000);
  EXPECT_EQ(After(Order(u'B', 1, 100)), 1'000'000 - 10'000);
  EXPECT_EQ(After(Order(u'B', 1, 101)), 1'000'000 - 10'000 - 1000);
  EXPECT_EQ(After(Order(u'S', 2, 100)), 1'000'000 - 40'000);

  TRMOrder commission = Order(u'B', 1, 100);
  commission.Commission = 12.5;
  EXPECT_EQ(After(commission), 1'000'000 - 10'000 - 12.5);
  TRMCalculator trial = calculator;
  handler.AlterOrder(trial, uamAppend, commission);
  handler.AlterOrder(trial, uamRewind, commission);
  EXPECT_EQ(trial.Calculate(), 1'000'000);
}

TEST_F(CurrencyOrders, WithoutAKnownSettlementDateLackData) {
  TRMOrder order = Order(u'B', 1, 100);
  order.SettleDate = 0;
  EXPECT_THROW(After(order), ELackOfData);
  EXPECT_THROW(After(order, true), ELackOfData);
}

TEST_F(CurrencyOrders, OfASecurityWithoutAFaceValueLackData) {
  calculator.AddCollateral("DEFAULT", "RUB", 1'000'000);
  TRMOrder order = Order(u'B', 1, 100);
  order.Security.FaceValue = 0;
  EXPECT_THROW(After(order), ELackOfData);
  EXPECT_THROW(After(order, true), ELackOfData);
  EXPECT_EQ(calculator.Calculate(), 1'000'000) << "the limit is as it was";
}

TEST_F(CurrencyOrders, ASwapHasANearAndAFarLeg) {
  calculator.AddCollateral("DEFAULT", "RUB", 1'000'000);
  TRMOrder swap = Order(u'B', 1, 0.5);
  swap.Security.IsSwap = true;
  swap.Security.BasePrice = 100;
  EXPECT_EQ(After(swap), 1'000'000) << "no first-leg date, no operation";
  swap.Security.FirstLegDate = today;
  // Sells 1,000 today at 100 and buys them back tomorrow at 100.5: the legs net to no market risk.
  EXPECT_EQ(After(swap), 1'000'000 - 500);
}

TEST_F(CurrencyOrders, AFixingOrderAddsItsPriceToTheRateAndATradeDoesNot) {
  TRMOrder fixing = Order(u'B', 1, 0.25);
  fixing.Security.IsFixing = true;
  EXPECT_EQ(After(fixing), -10'000 - 250);
  EXPECT_EQ(After(fixing, true), -10'000);
}

TEST_F(CurrencyOrders, EstimateTheirRangeFromTheCentralRates) {
  EXPECT_EQ(handler.EstimateMaxQty(Order(u'B', 0, 100), 100), std::llround(MAX_VALUE / 100));
  TRMOrder swap = Order(u'B', 0, 0.5);
  swap.Security.IsSwap = true;
  EXPECT_EQ(handler.EstimateMaxQty(swap, 0.5), std::llround(MAX_VALUE / 0.5));
  swap.Security.Asset2 = "CNY";
  EXPECT_EQ(handler.EstimateMaxQty(swap, 0.5), MAX_QTY);
}

/// The largest quantity by halving alone.
std::int64_t Bisect(const TRMOrderHandler& handler, const TRMCalculator& calculator, TRMOrder order) {
  const auto fits = [&](std::int64_t qty) {
    order.Qty = qty;
    return calculator.CalculateWith([&](TRMCalculator& trial) { handler.AlterOrder(trial, uamAppend, order); }) >= 0;
  };
  std::int64_t low = 0;
  std::int64_t high = FixedDiv(ToFixed(handler.EstimateMaxQty(order, order.Price)), order.Security.LotSize);
  if (fits(high)) return MAX_QTY;
  while (high - low > 1) {
    const std::int64_t mid = low + (high - low) / 2;
    (fits(mid) ? low : high) = mid;
  }
  return low;
}

TEST(MaxQtyOfRandomPortfolios, FitsTheLimitAndAgreesWithBisection) {
  std::mt19937 random(11);
  const auto between = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
  const QString codes[] = {"USD", "EUR", "CNY", "GBP", "CHF"};
  int bounded = 0;
  for (int portfolio = 0; portfolio < 40; ++portfolio) {
    SCOPED_TRACE(portfolio);
    TRMDomain domain;
    domain.Assets.Add({.Asset = "RUB", .CentralRate = 1});
    std::map<QString, double> rates;
    for (const QString& code : codes) {
      const double rate = std::round(between(5, 150) * 100) / 100;
      rates[code] = rate;
      TRMAsset& asset = domain.Assets.Add({.Asset = code, .CentralRate = rate});
      double limit = 0;
      const int levels = static_cast<int>(between(1, 4));
      for (int level = 1; level <= levels; ++level) {
        limit += std::round(between(100, 5000));
        const double band = 0.05 * level + between(0, 0.05);
        asset.PriceRanges.Add(level, level == levels && between(0, 1) < 0.5 ? MAX_MONEY_VALUE : limit,
                              rate * (1 - band), rate, rate * (1 + 1.5 * band));
      }
    }
    TRMCalculator calculator(domain, "FIRM", "1");
    calculator.UTSLMaxLimitSet = true;
    calculator.AddCollateral("DEFAULT", "RUB", std::round(between(1e5, 5e6)));
    for (const QString& code : codes) calculator.AddCollateral("DEFAULT", code, std::round(between(0, 3000)));

    TUTLMarket market{
        .Today = [] { return 46'000.0; },
        .CentralRate =
            [&](const QString& asset) { return asset == "RUB" ? std::optional(1.0) : std::optional(rates[asset]); }};
    const TUTLOrderHandler handler(market);
    TRMOrder order{.Security = {.Asset1 = codes[portfolio % 5], .Asset2 = "RUB", .LotSize = portfolio % 3 ? 1 : 1000},
                   .BuySell = portfolio % 2 ? u'S' : u'B',
                   .SettleDate = 46'000.0 + portfolio % 3};
    order.Price = std::round(rates[order.Security.Asset1] * between(0.97, 1.05) * 10000) / 10000;
    for (int open = 0; open < 5; ++open) {
      TRMOrder other = order;
      other.Security.Asset1 = codes[static_cast<int>(between(0, 5))];
      other.BuySell = between(0, 1) < 0.5 ? u'B' : u'S';
      other.Qty = static_cast<std::int64_t>(between(1, 200));
      other.Security.LotSize = 1;
      other.Price = rates[other.Security.Asset1];
      handler.AlterOrder(calculator, uamAppend, other);
    }
    if (calculator.Calculate() < 0) continue;

    const std::int64_t found = handler.CalculateMaxQty(calculator, order, order.Price);
    EXPECT_EQ(found, Bisect(handler, calculator, order));
    if (found == MAX_QTY) continue;
    ++bounded;
    const auto limitAt = [&](std::int64_t qty) {
      TRMOrder trial = order;
      trial.Qty = qty;
      return calculator.CalculateWith([&](TRMCalculator& copy) { handler.AlterOrder(copy, uamAppend, trial); });
    };
    EXPECT_GE(limitAt(found), 0);
    EXPECT_LT(limitAt(found + 1), 0);
  }
  EXPECT_GE(bounded, 20);
}

}  // namespace
}  // namespace salvent
