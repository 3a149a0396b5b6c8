#include <random>

#include <gmock/gmock.h>

#include "risk/calculator/Calculator.h"
#include "risk/calculator/LackOfData.h"
#include "risk/calculator/Money.h"

namespace salvent {
namespace {

using namespace testing;

TRMOperation Order(const char* asset, double units, double price, int shift = 0, const char* payment = "RUB") {
  return {.Subject = asset, .Payment = payment, .Shift = shift, .Units = units, .Money = -units * price};
}

TRMOperation As(TRMCommand command, TRMOperation operation) {
  operation.Command = command;
  return operation;
}

/// A long unit risks a tenth of its rate and a short one a fifth: 10 and 20 for the dollar, 12 and 24 for the euro, 1
/// and 2 for the yuan. A dollar due in ten days is worth 1 more, with an interest-rate risk of 0.25 long and 0.5 short.
class SingleLimit : public Test {
protected:
  SingleLimit() {
    domain.Assets.Add({.Asset = "RUB", .CentralRate = 1});
    TRMIndicativeRange& rates = dollar.Indicatives.Add(10).AddRange(1);
    rates.Limit = MAX_MONEY_VALUE;
    rates.LRateRub = 0.75;
    rates.CRateRub = 1;
    rates.HRateRub = 1.5;
  }

  TRMAsset& Add(const TRMAssetTerms& terms) {
    TRMAsset& asset = domain.Assets.Add(terms);
    asset.PriceRanges.Add(1, MAX_MONEY_VALUE, terms.CentralRate * 0.9, terms.CentralRate, terms.CentralRate * 1.2);
    return asset;
  }

  void Deposit(const char* asset, double units) { calculator.AddCollateral("DEFAULT", asset, units); }

  double After(const TRMTransaction& transaction) {
    calculator.HandleTransaction(transaction);
    return calculator.Calculate();
  }

  double With(const TRMTransaction& transaction) const {
    return calculator.CalculateWith([&](TRMCalculator& trial) { trial.HandleTransaction(transaction); });
  }

  TRMDomain domain;
  TRMAsset& dollar = Add({.Asset = "USD", .CentralRate = 100});
  TRMAsset& euro = Add({.Asset = "EUR", .CentralRate = 120});
  TRMAsset& yuan = Add({.Asset = "CNY", .CentralRate = 10});
  TRMCalculator calculator{domain, "FIRM", "1"};
};

TEST_F(SingleLimit, ValuesTheHoldingsThatTheParametersSelect) {
  TRMWealth wealth("FIRM", "1");
  wealth.AddDeposit("DEFAULT", "RUB", 10'000, 0, wctRegular);
  wealth.AddDeposit("DEFAULT", "RUB", 500, 0, wctTransfer);
  wealth.AddDeposit("DEFAULT", "USD", 30, 0, wctRegular);
  wealth.AlterCurrent("DEFAULT", "USD", 10, -100, u'D');
  wealth.AlterCurrent("DEFAULT", "RUB", 10, 10'200, u'D');
  wealth.AlterCurrent("DEFAULT", "RUB", 0, -40, u'D');
  const auto limit = [&](TRMHandlingParams params) {
    return calculator.CalculateWith([&](TRMCalculator& trial) { trial.Populate(wealth, params); });
  };

  // Collateral 13,500; dated -10,100 + 10,200 - 40; market risk of 70 short 1,400; interest-rate risk 50.
  EXPECT_EQ(limit({}), 12'110);
  EXPECT_EQ(limit({.SkipRiskTransfer = true}), 11'610);
  EXPECT_EQ(limit({.DealsSinceDate = 1}), 12'150);
  EXPECT_EQ(limit({.IgnoreCollateral = true}), 60 - 2000 - 50);
  calculator.DisablePercentRisk = true;
  EXPECT_EQ(limit({}), 12'160);
}

TEST_F(SingleLimit, AddsExtraEffectsAndAdjustments) {
  calculator.AddExtraEffect("UTSF", 10);
  calculator.AddExtraEffect("COMT", 0);
  calculator.AddExtraEffect("UTSF", -4);
  calculator.UpdateComputedUL(0.125);
  EXPECT_THAT(calculator.ExtraEffects(), ElementsAre(Pair("UTSF", 6)));
  EXPECT_EQ(calculator.Calculate(), 6.13);
}

TEST_F(SingleLimit, OrdersCostTheirWorseSideAndTheirLossButNeverTheirGain) {
  EXPECT_EQ(After({Order("CNY", 100, 15)}), -100 - 500);
  EXPECT_EQ(After({Order("CNY", -40, 13)}), -100 - 500);
  EXPECT_EQ(After({Order("CNY", -60, 13)}), -200 - 500);
  EXPECT_EQ(After({As(cmWithdrawOrder, Order("CNY", 100, 15))}), -200);
}

TEST_F(SingleLimit, TheOrdersOfOneTransactionNet) {
  EXPECT_EQ(With({Order("CNY", 100, 15), Order("CNY", -100, 13)}), -500 + 300);
  EXPECT_EQ(With({Order("CNY", 100, 10), Order("CNY", -150, 10)}), -50 * 2);
  EXPECT_EQ(With({Order("USD", 100, 101, 10), Order("USD", -150, 101, 10)}), -50 * 20 - 50 * 0.5);
  // A swap has no market risk. Its far leg loses 0.1 a unit, and its interest-rate risk is 0.25 a unit.
  EXPECT_EQ(With({Order("USD", -1000, 100), Order("USD", 1000, 101.1, 10)}), -100 - 250);
}

TEST_F(SingleLimit, ATradeBringsItsGainAndClosesRisk) {
  Deposit("CNY", 100);
  const TRMOperation sale = Order("CNY", -100, 11, 1);
  EXPECT_EQ(With({sale}), 900);
  EXPECT_EQ(After({As(cmRegisterTrade, sale)}), 1100);
  EXPECT_EQ(After({As(cmWithdrawTrade, sale)}), 900);
}

TEST_F(SingleLimit, EurosAndDollarsOffsetEachOtherInTheWorstOfEightScenarios) {
  domain.ProductSpreads.Add("USD", "EUR", 0.25);
  // Long 100 euros risk 1,200 and short 120 dollars 2,400; half of the smaller is credited.
  EXPECT_EQ(After({Order("EUR", 100, 1.2, 0, "USD")}), -3600 + 600);
  // The worst case is that the purchase of dollars does not fill, and that the sale does.
  EXPECT_EQ(After({Order("USD", 120, 100)}), -3000);
  EXPECT_EQ(After({Order("USD", -10, 100)}), -3200);

  calculator.Individuals().Add({.Account = "DEFAULT", .Asset = "EURUSD", .Spread = 50, .SpreadActive = true});
  EXPECT_EQ(calculator.Calculate(), -3800 + 1200);
}

TEST_F(SingleLimit, SpreadGroupsCreditOffsettingRisksUpTheirTree) {
  TRMGroup& asia = domain.SpreadGroups.Add("ASIA", 10);
  asia.Parent = dollar.SpreadGroup = &domain.SpreadGroups.Add("WORLD", 25);
  yuan.SpreadGroup = Add({.Asset = "HKD", .CentralRate = 10}).SpreadGroup = &asia;
  Deposit("CNY", 100);
  Deposit("HKD", -30);
  EXPECT_EQ(calculator.Calculate(), 700 - 160 + 60 * 0.2);

  // Asia is net long by 40, against a short 60 in dollars.
  Deposit("USD", -3);
  EXPECT_EQ(calculator.Calculate(), 552 - 360 + 40 * 0.5);
  // If this order fills, only a short 20 is left to offset, and the worse state counts.
  EXPECT_EQ(After({Order("USD", 2, 100)}), 552 - 360 + 20 * 0.5);

  domain.SpreadGroups.Find("WORLD")->Parent = &asia;
  EXPECT_THROW(calculator.Calculate(), ELackOfData);
}

TEST_F(SingleLimit, CollateralCountsAsItsTermsAllow) {
  // 100 units at 10 are held, and 30 of them are sold for tomorrow, which is worth -300.
  const std::pair<TRMAssetTerms, double> cases[] = {
      {{.Asset = "FULL"}, 1000 - 70},
      {{.Asset = "HALF", .CollateralPercent = 50}, 800 - 50},
      {{.Asset = "COVERS", .IsCollateral = false}, 300},
      {{.Asset = "PARTLY", .IsCollateral = false, .CoveredSales = u'P'}, 0},
      {{.Asset = "NEVER", .IsCollateral = false, .CoveredSales = u'N'}, -60},
      {{.Asset = "ACCEPTED", .CoveredSales = u'N'}, 1000 - 70},
      {{.Asset = "SPECIAL", .SpecialDelivery = u'Y'}, -60},
      {{.Asset = "REFUSED"}, 300},
  };
  calculator.Individuals().Add(
      {.Account = "DEFAULT", .Asset = "REFUSED", .IsCollateral = false, .IsCollateralActive = true});
  for (auto [terms, expected] : cases) {
    terms.CentralRate = 10;
    Add(terms);
    EXPECT_EQ(With({TRMOperation::AddCollateral("DEFAULT", terms.Asset, 100),
                    TRMOperation::AlterPosition("DEFAULT", terms.Asset, 1, u'D', -30)}),
              expected - 300)
        << terms.Asset.toStdString();
  }
}

TEST_F(SingleLimit, ACurrencyThatIsNoCollateralIsPaidForInFullToday) {
  Add({.Asset = "TRY", .CentralRate = 10, .IsCollateral = false});
  EXPECT_EQ(With({Order("TRY", 100, 10)}), -1000);
  EXPECT_EQ(With({As(cmRegisterTrade, Order("TRY", 100, 10))}), -1000);
  EXPECT_EQ(With({Order("TRY", 100, 10, 1)}), -100);
}

TEST_F(SingleLimit, TheDaysOfASpecialDeliveryAssetDoNotNet) {
  Add({.Asset = "GLD", .CentralRate = 10, .SpecialDelivery = u'P'});
  EXPECT_EQ(After({As(cmRegisterTrade, Order("GLD", 100, 10, 1)), As(cmRegisterTrade, Order("GLD", -70, 10, 2))}),
            -140);
}

TEST_F(SingleLimit, OnlyFloatingAndDatedUnitsCarryInterestRateRisk) {
  dollar.FloatingRatePercent = 40;
  EXPECT_EQ(With({TRMOperation::AlterPosition("DEFAULT", "USD", 10, u'P', 100)}), 10'100 - 1000 - 40 * 0.25);
  EXPECT_EQ(With({TRMOperation::AlterPosition("DEFAULT", "USD", 10, u'G', 100)}), 10'000 - 1000);
}

TEST_F(SingleLimit, ClientsShareTheirCurrenciesButNotTheirSecurities) {
  Add({.Asset = "BOND", .AssetType = u'S', .CentralRate = 10});
  for (const auto& [asset, expected] : {std::pair("CNY", 0), std::pair("BOND", -100 - 200)}) {
    EXPECT_EQ(With({TRMOperation::AddCollateral("A", asset, 100), TRMOperation::AddCollateral("B", asset, -100)}),
              expected);
  }
}

TEST_F(SingleLimit, AFailedTransactionKeepsItsEarlierOperationsAndIsFinished) {
  EXPECT_THAT([&] { After({Order("CNY", 100, 11), Order("CNY", 5, 1, 0, "ZZZ")}); },
              ThrowsMessage<ELackOfData>(StrEq("Asset ZZZ is not defined")));
  EXPECT_THROW(After({Order("CNY", 5, NAN)}), EMathError);
  EXPECT_EQ(calculator.Calculate(), -100 - 100);
  EXPECT_EQ(After({Order("CNY", -150, 10)}), -300 - 100);
  EXPECT_THROW(With({TRMOperation::AddCollateral("DEFAULT", "USD", 1e308)}), EMathError);
}

TEST_F(SingleLimit, AHugeTrialLeavesNoTrace) {
  Deposit("RUB", 1234.56);
  EXPECT_LT(With({Order("EUR", 1e15, 1.2345, 10, "USD")}), 0);
  EXPECT_EQ(calculator.Calculate(), 1234.56);
}

TEST_F(SingleLimit, RandomOrdersNeverRaiseTheLimitAndCanBeWithdrawnInAnyOrder) {
  domain.ProductSpreads.Add("EUR", "USD", 0.25);
  Deposit("USD", 500);
  Deposit("EUR", -200);
  const double initial = calculator.Calculate();
  std::mt19937 random(7);
  const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
  const std::tuple<const char*, const char*, double> pairs[] = {
      {"USD", "RUB", 100}, {"EUR", "RUB", 120}, {"EUR", "USD", 1.2}, {"USD", "CNY", 10}};

  std::vector<TRMTransaction> orders(300);
  for (TRMTransaction& order : orders) {
    const auto [asset, payment, price] = pairs[between(0, 3)];
    for (int legs = between(1, 2); legs > 0; --legs) {
      order.push_back(Order(asset, between(-100, 100), price * between(95, 105) / 100, between(0, 12), payment));
    }
    EXPECT_LE(After(order), initial);
  }
  std::ranges::shuffle(orders, random);
  for (TRMTransaction& order : orders) {
    for (TRMOperation& leg : order) leg.Command = cmWithdrawOrder;
    calculator.HandleTransaction(order);
  }
  EXPECT_EQ(calculator.Calculate(), initial);
}

}  // namespace
}  // namespace salvent
