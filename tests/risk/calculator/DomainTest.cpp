#include <vector>

#include <gmock/gmock.h>

#include "risk/calculator/LackOfData.h"
#include "risk/calculator/Money.h"
#include "risk/calculator/Wealth.h"
#include "risk/calculator/domain/Domain.h"
#include "risk/calculator/domain/Individuals.h"

namespace salvent {
namespace {

using namespace testing;

TEST(RiskAsset, HoldsItsRatesPerUnitAndKeepsItsFirstTerms) {
  TRMAssets assets;
  TRMAsset& tenge = assets.Add({.Asset = "KZT", .Decimals = 2, .FaceValue = 1000, .CentralRate = 187.3});
  assets.Add({.Asset = "KZT", .CentralRate = 1});
  tenge.PriceRanges.Add(1, MAX_MONEY_VALUE, 177.3, 187.3, 200);

  EXPECT_EQ(tenge.CentralRate, 0.1873);
  EXPECT_EQ(tenge.Decimals, 5);
  EXPECT_NEAR(tenge.PriceRanges.GetMarketRisk(nullptr, nullptr, 2000).MarketRisk, 20, 1e-9);
  EXPECT_NEAR(assets.Add({.Asset = "X", .FaceValue = 3, .CentralRate = 12345.6789}).CentralRate, 4115.2263, 1e-9);
  EXPECT_THROW(assets.Add({.Asset = "Y", .FaceValue = 0}), EMathError);
}

TEST(RiskAsset, MarketRiskGrowsLevelByLevel) {
  TRMAsset asset({.Asset = "USD", .CentralRate = 100});
  asset.PriceRanges.Add(1, 10, 90, 100, 120);
  asset.PriceRanges.Add(2, 30, 70, 100, 150);
  TRMCustomPriceRanges custom;
  custom.Add(asset, 1, 5, 50, 200);
  const TRMIndividual fourfold{.KExch = 2, .KUser = 2}, toZero{.KExch = 2, .ZeroRtL = true};
  const auto risks = [&](double quantity, const TRMIndividual* individual = {}, const TRMPriceLevels* levels = {}) {
    return asset.PriceRanges.GetMarketRisk(levels, individual, quantity);
  };

  EXPECT_THAT(risks(15), FieldsAre(10 * 10 + 5 * 30, 250));
  EXPECT_THAT(risks(-15), FieldsAre(-10 * 20 - 5 * 50, -450));
  EXPECT_THAT(risks(1000), FieldsAre(10 * 10 + 20 * 30, 700));
  EXPECT_THAT(risks(15, &fourfold), FieldsAre(10 * 40 + 5 * 100, 250));
  EXPECT_THAT(risks(15, &toZero), FieldsAre(1500, 1500));
  EXPECT_THAT(risks(-15, &toZero), FieldsAre(-450, -450));
  // The one custom range ends at 5 and leaves the rest without market risk; the spread risk takes the exchange's first
  // level alone, the one paired with it.
  EXPECT_THAT(risks(15, &fourfold, custom.Get("USD")), FieldsAre(5 * 50, 10 * 10));

  asset.PriceRanges.Update(1, 25, true);
  EXPECT_THAT(risks(-2), FieldsAre(-50, -50));
  EXPECT_THAT([&] { asset.PriceRanges.Update(3, 25, true); },
              ThrowsMessage<ELackOfData>(StrEq("No market risk found for asset USD, level #3")));
}

TEST(RiskAsset, TheLastOfAFirmsOwnRangesHoldsForAllAboveItsStartWhateverTheExchangesLevels) {
  // The exchange's two levels of dollars around 92.5, and a firm's own ranges, by where each begins and its discount,
  // with their upper limits as the builder gives them: each ends where the next begins, the last has no end.
  TRMAsset dollar({.Asset = "USD", .CentralRate = 92.5});
  dollar.PriceRanges.Add(1, 10'000'000, 87.875, 92.5, 98.05);
  dollar.PriceRanges.Add(2, MAX_MONEY_VALUE, 85.1, 92.5, 100.825);
  const auto ranges = [&](const std::vector<std::pair<double, double>>& bands) {
    TRMCustomPriceRanges custom;
    for (std::size_t index = 0; index < bands.size(); ++index) {
      const double end = index + 1 < bands.size() ? bands[index + 1].first : MAX_MONEY_VALUE;
      const double discount = bands[index].second / 100;
      custom.Add(dollar, static_cast<int>(index) + 1, end, 92.5 * (1 - discount), 92.5 * (1 + discount));
    }
    return custom;
  };
  const TRMCustomPriceRanges none, one = ranges({{0, 10}}), two = ranges({{0, 10}, {1'000'000, 20}}),
                                   three = ranges({{0, 10}, {1'000'000, 20}, {5'000'000, 30}});
  const struct {
    const char* name;
    const TRMCustomPriceRanges& custom;
    double quantity;
    double marketRisk;
    double spreadRisk;
  } cases[] = {
      {"the exchange's levels", none, 6'000'000, 27'750'000, 27'750'000},
      {"the exchange's levels, at the first's end", none, 10'000'000, 46'250'000, 46'250'000},
      {"the exchange's levels, one past the first's end", none, 10'000'001, 46'250'007.4, 46'250'007.4},
      {"the exchange's levels, short", none, -6'000'000, -33'300'000, -33'300'000},
      {"one range", one, 6'000'000, 55'500'000, 27'750'000},
      {"one range, past the exchange's first level", one, 12'000'000, 111'000'000, 46'250'000},
      {"two ranges", two, 6'000'000, 9'250'000 + 92'500'000, 27'750'000},
      {"two ranges, at the first's end", two, 1'000'000, 9'250'000, 4'625'000},
      {"two ranges, one past the first's end", two, 1'000'001, 9'250'018.5, 4'625'004.625},
      {"three ranges", three, 6'000'000, 9'250'000 + 74'000'000 + 27'750'000, 27'750'000},
      {"three ranges, at the second's end", three, 5'000'000, 9'250'000 + 74'000'000, 23'125'000},
      {"three ranges, one past the second's end", three, 5'000'001, 83'250'027.75, 23'125'004.625},
      {"three ranges, past the exchange's first level", three, 12'000'000, 83'250'000 + 7 * 27'750'000,
       46'250'000 + 2'000'000 * 7.4},
      {"three ranges, short", three, -6'000'000, -(9'250'000 + 74'000'000 + 27'750'000), -33'300'000},
  };
  for (const auto& test : cases) {
    const TRMRisks risks = dollar.PriceRanges.GetMarketRisk(test.custom.Get("USD"), nullptr, test.quantity);
    EXPECT_NEAR(risks.MarketRisk, test.marketRisk, 1e-6) << test.name;
    EXPECT_NEAR(risks.SpreadRisk, test.spreadRisk, 1e-6)
        << test.name << ": the exchange's levels paired with those that apply";
  }
}

TEST(RiskAsset, CustomRangesMustStartAtTheFirstLevel) {
  TRMCustomPriceRanges custom;
  custom.Add(TRMAsset({.Asset = "USD"}), 2, 5, 50, 200);
  EXPECT_EQ(custom.Get("USD"), nullptr);
}

TEST(RiskAsset, MakesUpTheRatesOfTermsThatAreNotGiven) {
  // At this central rate, one percent earns 0.01 a day.
  TRMAsset asset({.Asset = "USD", .Decimals = 4, .CentralRate = 365});
  EXPECT_EQ(asset.Indicatives.Find(5), nullptr);
  for (const auto& [days, rate] : {std::pair(30, 6), std::pair(90, 7)}) {
    TRMIndicativeRange& range = asset.Indicatives.Add(days).AddRange(1);
    range.Limit = 100;
    range.SetCRate(rate);
    range.SetDiscountL(2);
    range.HRateRub = days / 10.0;
  }
  const auto amounts = [&](int days) {
    const TRMIndicativeRange& range = asset.Indicatives.Find(days)->Items().front();
    return std::array{range.LRateRub, range.CRateRub, range.HRateRub};
  };

  EXPECT_THAT(amounts(10), ElementsAre(0.4, 0.6, 3));
  EXPECT_THAT(amounts(40), ElementsAre(1.668, 2.468, 4));  // 6.17 percent.
  EXPECT_THAT(amounts(100), ElementsAre(5, 7, 9));
  const TRMIndividual threefold{.KUser = 3};
  EXPECT_EQ(asset.Indicatives.GetPercentRisk(100, nullptr, 500), 100 * 2);
  EXPECT_EQ(asset.Indicatives.GetPercentRisk(100, &threefold, -10), -10 * 2 * 3);
}

TEST(RiskAsset, AccruedInterestCountsOnlyAgainstTodays) {
  TRMAsset bond({.Asset = "BOND", .CentralRate = 1000});
  bond.SecAccInts.Add(5, 12, 900);
  EXPECT_EQ(bond.GetCorrectedPrice(5, 0.5), 500);
  bond.SecAccInts.Add(0, 10, 1000);
  EXPECT_EQ(bond.GetCorrectedPrice(5, 0.5), 500 + 2 - 100);
}

TEST(RiskIndividuals, OfEachTermTheFirstThatIsGivenHolds) {
  TRMIndividuals individuals;
  individuals.Add({.Asset = "USD", .ZeroRtL = true, .CollateralPercent = 0});
  individuals.Add({.Asset = "USD", .KExch = 2, .KUser = 3, .Spread = 25, .SpreadActive = true, .CollateralPercent = 9});
  individuals.Add({.Asset = "USD", .KExch = 5, .IsCollateral = false, .IsCollateralActive = true, .Spread = 1});

  EXPECT_THAT(*individuals.Find({"", "USD"}), FieldsAre(_, _, 2, 3, false, true, true, 0.25, true, 0));
}

TEST(Wealth, SumsWhatTheParametersSelect) {
  TRMWealth wealth("FIRM", "1");
  wealth.AddDeposit("A", "USD", 1000, 900, wctRegular);
  wealth.AddDeposit("A", "USD", 10, 9, wctIncome);
  wealth.AddDeposit("A", "EUR", 0, 0, wctRegular);
  wealth.AlterCurrent("A", "USD", 0, 100, u'D');
  wealth.AlterCurrent("A", "USD", 2, 50, u'G');
  wealth.AlterCurrent("B", "USD", 3, 20, u'D');
  TRMDomain domain;

  EXPECT_THAT(wealth.CollectNetto(), ElementsAre(Pair("USD", 1180)));
  EXPECT_EQ(wealth.GetAccount("A").at("USD").TotalCurrent(0, true), 100);
  EXPECT_THAT(wealth.GetT0Position("A", "USD", {}, domain), FieldsAre(1009, 909));
  EXPECT_THAT(wealth.GetT0Position("A", "USD", {.SkipIncomeTransfer = true, .MakeT0Collateral = true}, domain),
              FieldsAre(1000, 1000));
  EXPECT_THAT(wealth.GetT0Position("A", "USD", {.IgnoreCollateral = true}, domain), FieldsAre(100, 0));
  domain.Assets.Add({.Asset = "USD", .ExternalSettlement = true});
  EXPECT_THAT(wealth.GetT0Position("A", "USD", {}, domain), FieldsAre(909, 909));
}

}  // namespace
}  // namespace salvent
