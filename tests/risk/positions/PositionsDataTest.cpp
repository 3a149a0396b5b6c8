#include <gmock/gmock.h>

#include "risk/calculator/LackOfData.h"
#include "risk/positions/Positions.h"
#include "risk/positions/PositionsData.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "tests/store/support/EventLog.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using namespace testing;

constexpr TDateTime Today = 46'000;  // 9 December 2025

Variant Day(int days) {
  return Variant::Date(Today + days);
}

/// A firm with a deposit in dollars and a settlement position in roubles, a dollar spot and a dollar swap.
class PositionsData : public Test {
protected:
  PositionsData() {
    securities.Column("RATE")->SetAttributes({caCalculated, caAllowNull});
    securities.Column("RATE")->SetOnGetValue([this](const TVynColumn*, const TVynRecord* row, Variant& value) {
      if (rateShown) value = data.GetCentralRate(row);
    });
    securities->Insert({"CETS", "USD_TOM", "RUB", "USD", "C", Variant(), Day(1), Day(1)});
    securities->Insert({"CETS", "USDRUB_SW", "RUB", "USD", "W", 100.0, Day(0), Day(365)});
    securities->Insert({"AUCB", "USDRUB_SW", "RUB", "USD", "W", 100.0, Day(0), Day(365)});
    securities->Insert({"CETS", "EURUSD", "USD", "EUR", "C", Variant(), Day(1), Day(1)});
    assets->Insert({"RUB", "C", 1.0, Variant()});
    assets->Insert({"USD", "C", 92.5, 10.0});
    assets->Insert({"EUR", "C", 100.25, Variant()});
    trdAcc->Insert({"ACC1", "FIRM", "BANK1"});
    trdAcc->Insert({"ACC2", "FIRM", "BANK1"});
    trdAcc->Insert({"OTHER", "RIVAL", "BANK9"});
    bankAcc->Insert({"BANK1", "FIRM"});
    bankAcc->Insert({"BANK9", "RIVAL"});
    postype->Insert({"USD", "D", "CASH"});
    postype->Insert({"RUB", "D", "CASH"});
    postype->Insert({"EUR", "D", "CASH"});
    data.Open(Today + 0.4);
  }

  TVynStore store{"risk"};
  TestTable securities{store, "SECURITIES",
                       "SECBOARD key char 4, SECCODE key char 12, CURRENCYID char 3, ASSET char 3, INSTRTYPE char 1, "
                       "BASEPRICE double, SETTLEDATE1 date, SETTLEDATE2 date, SHORTNAME char 12, FACEVALUE double, "
                       "FACEUNIT char 3, SETTLECODE char 4, LOTSIZE int, QUOTEBASIS char 1, DECIMALS int, "
                       "MINSTEP double, SETTLEDATE date, RATE double"};
  TestTable assets{store, "ASSETS", "ASSET key char 3, ASSETTYPE char 1, RCRUB double, CBRATE double, DECIMALS int"};
  TestTable trdAcc{store, "TRDACC", "TRDACCID key char 12, FIRMID key char 12, BANKACCID char 12"};
  TestTable bankAcc{store, "BANKACC", "BANKACCID key char 12, FIRMID char 12"};
  TestTable postype{store, "POSTYPE", "CURRCODE key char 3, POSNGROUP key char 1, POSITIONTAG char 4"};
  TestTable orders{store, "ORDERS", "ORDERNO key int"};
  TestTable negdeals{store, "NEGDEALS", "DEALNO key int"};
  TestTable positions{store, "POSITIONS",
                      "FIRMID key char 12, CURRCODE key char 3, TAG key char 4, BANKACCID key char 12, "
                      "POSNGROUP char 1, CURRENTPOS double, PLANNEDPOS double, BALANCE double, LIMIT1SET char 1, "
                      "LIMIT1 double, EFFLIMIT1 double, LIMIT2SET char 1, LIMIT2 double, EFFLIMIT2 double, "
                      "MAXLIMIT double"};
  TestTable risks{store, "RM_POSN",
                  "FIRMID key char 12, BANKACCID key char 12, ASSET key char 3, DATE key date, VALUE double, "
                  "BALANCE double"};
  TestTable trades{store, "TRADES",
                   "TRADENO key int, SECBOARD char 4, SECCODE char 12, PRICE double, SWAPYIELD double"};
  TRiskTables tables{store};
  bool administrator = false;
  /// Whether RATE, a stored calculation, holds the security's central rate.
  bool rateShown = false;
  TPositionsData data{tables, {.IsAdministrator = [this] { return administrator; }, .FirmID = [] { return "FIRM"; }}};
};

TEST_F(PositionsData, KeepsTheCentralRatesOfSecuritiesQuotedInRoubles) {
  const TVynRecord* spot = securities->Records().Find({"CETS", "USD_TOM"});
  EXPECT_EQ(data.GetCentralRate(spot), Variant(92.5));
  EXPECT_TRUE(data.GetCentralRate(securities->Records().Find({"CETS", "EURUSD"})).IsNull()) << "quoted in dollars";
  EXPECT_TRUE(data.GetCentralRate(assets->Records().Find({"USD"})).IsNull()) << "not a security";

  assets.Set("USD", "RCRUB", 93.0);
  EXPECT_EQ(data.GetCentralRate(spot), Variant(93.0));
  assets->GetDefaultView()->SetActive(false);
  EXPECT_TRUE(data.GetCentralRate(spot).IsNull()) << "the assets' view holds no data";
  assets->GetDefaultView()->SetActive(true);
  EXPECT_EQ(data.GetCentralRate(spot), Variant(93.0));
}

TEST_F(PositionsData, WritesTheSecuritiesAgainOnANewRateOnlyOnceOneOfTheirValuesMayHoldARate) {
  EventLog events(securities->GetDefaultView());
  assets.Set("USD", "RCRUB", 93.0);
  EXPECT_THAT(events, IsEmpty()) << "no value has read a rate";

  rateShown = true;
  TVynRecord* spot = securities->Records().Find({"CETS", "USD_TOM"});
  spot->Modify([&] { spot->SetDataN("SHORTNAME", QString("USD")); });
  EXPECT_EQ(spot->GetDataN("RATE"), Variant(93.0));

  for (const double next : {93.5, 94.0}) {
    assets.Set("USD", "RCRUB", next);
    EXPECT_EQ(spot->GetDataN("RATE"), Variant(next));
  }
}

TEST_F(PositionsData, WritesTheSecuritiesOnANewRateOnceASecurityThatCameSinceTheyWereWrittenHasReadOne) {
  rateShown = true;
  assets.Set("USD", "RCRUB", 93.0);

  securities->Insert({"CETS", "USD_TOD", "RUB", "USD", "C", Variant(), Day(0), Day(0)});
  TVynRecord* today = securities->Records().Find({"CETS", "USD_TOD"});
  EXPECT_EQ(today->GetDataN("RATE"), Variant(93.0));

  assets.Set("USD", "RCRUB", 94.0);
  EXPECT_EQ(today->GetDataN("RATE"), Variant(94.0));
  EXPECT_EQ(securities->Records().Find({"CETS", "USD_TOM"})->GetDataN("RATE"), Variant(94.0));
}

TEST_F(PositionsData, WritesTheSecuritiesOnceWhenTheAssetsComeBackFromAReloadWithOrWithoutTheirRates) {
  rateShown = true;
  TVynRecord* spot = securities->Records().Find({"CETS", "USD_TOM"});
  spot->Modify([&] { spot->SetDataN("SHORTNAME", QString("USD")); });
  assets.Set("USD", "RCRUB", 93.0);
  ASSERT_EQ(spot->GetDataN("RATE"), Variant(93.0));
  TVynView* view = assets->GetDefaultView();
  EventLog events(securities->GetDefaultView());

  view->SetActive(false);
  EXPECT_THAT(events, IsEmpty()) << "the securities keep their rates while the assets are away";
  view->SetActive(true);
  EXPECT_THAT(events, SizeIs(securities->Records().Count()));
  EXPECT_EQ(spot->GetDataN("RATE"), Variant(93.0));

  events.clear();
  view->SetActive(false);
  assets->DiscardRecords();
  view->SetActive(true);
  EXPECT_THAT(events, SizeIs(securities->Records().Count()));
  EXPECT_TRUE(spot->GetDataN("RATE").IsNull()) << "the rate that was dropped";
}

TEST_F(PositionsData, ConvertsASwapsPriceToAnAnnualRateAndBack) {
  TVynRecord* swap = securities->Records().Find({"CETS", "USDRUB_SW"});
  // One point on a base of 100 over a year of 365 days, without the central bank's rate.
  EXPECT_DOUBLE_EQ(data.SwapPriceToYield(1, Null, Null, swap).ToDouble(), 1.0);
  EXPECT_DOUBLE_EQ(data.SwapYieldToPrice(1, Null, Null, swap).ToDouble(), 1.0);
  EXPECT_NEAR(data.SwapPriceToYield(1, 50.0, Day(183), swap).ToDouble(), 2.0 * 365 / 183, 1e-12);

  // On the central bank's board its rate for the asset counts too.
  TVynRecord* auction = securities->Records().Find({"AUCB", "USDRUB_SW"});
  EXPECT_EQ(data.GetAssetCBRate(auction), 10);
  EXPECT_EQ(data.GetAssetCBRate(swap), 0);
  const double yield = data.SwapPriceToYield(1, Null, Null, auction).ToDouble();
  EXPECT_NEAR(yield, (1.01 * (0.1 * 365 / 360 + 1) - 1) * 100, 1e-9);
  EXPECT_NEAR(data.SwapYieldToPrice(yield, Null, Null, auction).ToDouble(), 1, 1e-9);

  EXPECT_TRUE(data.SwapPriceToYield(1, 0.0, Null, swap).IsNull()) << "a base price of 0";
  EXPECT_TRUE(data.SwapPriceToYield(1, Null, Day(0), swap).IsNull()) << "the far leg on the near leg's date";
  EXPECT_EQ(data.SwapYieldToPrice(1, 0.0, Null, swap), Variant(0.0));
  EXPECT_EQ(data.SwapYieldToPrice(0, Null, Day(0), swap), Variant(0.0));
  const TVynRecord* spot = securities->Records().Find({"CETS", "USD_TOM"});
  EXPECT_TRUE(data.SwapPriceToYield(1, 100.0, Day(30), spot).IsNull()) << "not a swap";
  EXPECT_TRUE(data.SwapYieldToPrice(1, 100.0, Day(30), spot).IsNull());
}

TEST_F(PositionsData, ShowsTheAnnualRateOfEachSwapTrade) {
  trades->Insert({1, "CETS", "USDRUB_SW", 1.0});
  trades->Insert({2, "CETS", "USD_TOM", 92.0});
  trades->Insert({3, "CETS", "GONE", 92.0});
  EXPECT_DOUBLE_EQ(trades.Get(1, "SWAPYIELD").ToDouble(), 1.0);
  EXPECT_TRUE(trades.Get(2, "SWAPYIELD").IsNull());
  EXPECT_TRUE(trades.Get(3, "SWAPYIELD").IsNull());
}

TEST_F(PositionsData, WorksOutASwapTradesAnnualRateAgainFromWhatItStandsOnWhenThatChanges) {
  // A year of 365 days on the central bank's board, where its rate for the asset counts.
  const auto yield = [](double price, double basePrice, double cbRate) {
    return ((price / basePrice + 1) * (cbRate / 100 * 365 / 360 + 1) - 1) * 100;
  };
  trades->Insert({1, "AUCB", "USDRUB_SW", 1.0});
  EXPECT_NEAR(trades.Get(1, "SWAPYIELD").ToDouble(), yield(1, 100, 10), 1e-9);

  assets.Set("USD", "CBRATE", 20.0);
  EXPECT_NEAR(trades.Get(1, "SWAPYIELD").ToDouble(), yield(1, 100, 20), 1e-9) << "the central bank's rate";
  trades.Set(1, "PRICE", 2.0);
  EXPECT_NEAR(trades.Get(1, "SWAPYIELD").ToDouble(), yield(2, 100, 20), 1e-9) << "the trade's price";
  TVynRecord* swap = securities->Records().Find({"AUCB", "USDRUB_SW"});
  swap->Modify([&] { swap->SetDataN("BASEPRICE", 50.0); });
  EXPECT_NEAR(trades.Get(1, "SWAPYIELD").ToDouble(), yield(2, 50, 20), 1e-9) << "the swap's base price";
}

TEST_F(PositionsData, SplitsDaysBetweenOrdinaryAndLeapYears) {
  const auto split = [](QDate from, QDate to) {
    const TYearDays days = SplitDaysByYear(ToDateTime(from), ToDateTime(to));
    return std::pair(days.Days365, days.Days366);
  };
  // The start doesn't count, the end does.
  EXPECT_EQ(split({2023, 12, 30}, {2024, 1, 2}), std::pair(1, 2));
  EXPECT_EQ(split({2024, 2, 1}, {2025, 2, 1}), std::pair(32, 334));
  EXPECT_EQ(split({2023, 12, 31}, {2024, 12, 31}), std::pair(0, 366));
  EXPECT_EQ(split({2024, 12, 31}, {2025, 1, 1}), std::pair(1, 0));
  EXPECT_EQ(split({2025, 2, 1}, {2025, 2, 1}), std::pair(0, 0));
  EXPECT_EQ(split({2025, 2, 1}, {2025, 1, 1}), std::pair(-31, 0));
  EXPECT_EQ(split({2024, 12, 31}, {2024, 12, 1}), std::pair(-30, 0)) << "counted in the year of the next day";
}

TEST_F(PositionsData, RatesASwapWhoseLegsStraddleNewYear) {
  securities->Insert({"CETS", "USDRUB_NY", "RUB", "USD", "W", 90.0, Variant::Date(ToDateTime(QDate(2027, 12, 30))),
                      Variant::Date(ToDateTime(QDate(2028, 1, 2)))});
  const TVynRecord* swap = securities->Records().Find({"CETS", "USDRUB_NY"});
  // 0.1% over one day of 2027 and two of 2028.
  EXPECT_NEAR(data.SwapPriceToYield(0.09, Null, Null, swap).ToDouble(), 12.18887, 5e-6);
  EXPECT_NEAR(data.SwapYieldToPrice(12.18887, Null, Null, swap).ToDouble(), 0.09, 1e-7);
}

TEST_F(PositionsData, GivesASettlementPositionTheBalanceOfTodaysRiskPosition) {
  positions->Insert({"FIRM", "RUB", "SETL", "BANK1", "S"});
  EXPECT_TRUE(positions.Get("FIRM", "BALANCE").IsNull()) << "no risk row yet";
  risks->Insert({"FIRM", "BANK1", "RUB", Day(1), 0.0, 7.0});
  EXPECT_TRUE(positions.Get("FIRM", "BALANCE").IsNull()) << "a risk row of another day";
  risks->Insert({"FIRM", "BANK1", "RUB", Day(0), 0.0, 5.0});
  EXPECT_EQ(positions.Get("FIRM", "BALANCE"), Variant(5.0));

  risks->Insert({"FIRM", "BANK1", "USD", Day(0), 0.0, 3.0});
  positions->Insert({"FIRM", "USD", "SETL", "BANK1", "S"});
  EXPECT_EQ(positions->Records().Find({"FIRM", "USD", "SETL", "BANK1"})->GetDataN("BALANCE"), Variant(3.0));
  positions->Insert({"FIRM", "USD", "CASH", "BANK1", "D"});
  EXPECT_TRUE(positions->Records().Find({"FIRM", "USD", "CASH", "BANK1"})->GetDataN("BALANCE").IsNull());
}

TEST_F(PositionsData, WorksOutTheEffectiveLimitsAndTheLargestOfThem) {
  const auto limits = [&](const Variant& set1, const Variant& set2) {
    positions->Records().Clear();
    positions->Insert({"FIRM", "RUB", "UTSL", "BANK1", "L", 0.0, 0.0, Variant(), set1, 100.0, Variant(), set2, 80.0});
    const TVynRecord* row = positions->Records().Find({"FIRM", "RUB", "UTSL", "BANK1"});
    return std::vector{row->GetDataN("EFFLIMIT1"), row->GetDataN("EFFLIMIT2"), row->GetDataN("MAXLIMIT")};
  };
  EXPECT_THAT(limits("Y", "Y"), ElementsAre(Variant(100.0), Variant(80.0), Variant(100.0)));
  EXPECT_THAT(limits("N", "Y"), ElementsAre(Variant(Null), Variant(80.0), Variant(80.0)));
  EXPECT_THAT(limits("N", "N"), ElementsAre(Variant(Null), Variant(Null), Variant(Null)));
}

TEST_F(PositionsData, ListsTheCurrenciesOfABankAccountInTheirCustomaryOrder) {
  assets->Insert({"GLD", "P", 5000.0});
  assets->Insert({"CNY", "C", 12.75});
  assets->Insert({"PRT", "K", 0.0});
  for (const char* asset : {"GLD", "CNY", "PRT"}) postype->Insert({asset, "D", "CASH"});
  for (const char* asset : {"GLD", "CNY", "USD", "EUR", "PRT"})
    positions->Insert({"FIRM", asset, "CASH", "BANK1", "D"});
  EXPECT_THAT(data.GetCurrencyList("FIRM", "BANK1"), ElementsAre("EUR", "USD", "CNY", "GLD"));
  EXPECT_THAT(data.GetCurrencyList("FIRM", "BANK9"), IsEmpty());
}

TEST_F(PositionsData, LetsTheUserWorkOutTheLimitsOfTheOwnFirmAlone) {
  const TVynRecord* own = bankAcc->Records().Find({"BANK1"});
  const TVynRecord* rival = bankAcc->Records().Find({"BANK9"});
  EXPECT_TRUE(data.CanCalculateBankAcc(own, false));
  EXPECT_TRUE(data.CanCalculateBankAcc(trdAcc->Records().Find({"ACC1", "FIRM"}), false));
  EXPECT_FALSE(data.CanCalculateBankAcc(rival, false));
  EXPECT_FALSE(data.CanCalculateBankAcc(securities->Records().Find({"CETS", "USD_TOM"}), false));
  EXPECT_FALSE(data.CanCalculateBankAcc(own, true)) << "no single-limit position";
  positions->Insert({"FIRM", "RUB", "UTSL", "BANK1", "L"});
  EXPECT_TRUE(data.CanCalculateBankAcc(own, true));
  administrator = true;
  EXPECT_TRUE(data.CanCalculateBankAcc(rival, false));
}

TEST_F(PositionsData, LooksUpAccountsAndSaysWhatIsMissing) {
  EXPECT_THAT(data.GetAccountList("FIRM", "BANK1"), ElementsAre("ACC1", "ACC2"));
  const auto missing = [](const std::function<void()>& lookup) {
    try {
      lookup();
    } catch (const ELackOfData& error) {
      return error.Message();
    }
    return QString();
  };
  EXPECT_EQ(missing([&] { data.GetAccountList("FIRM", "BANK2"); }), "No trading accounts found (bankacc=BANK2)");
  EXPECT_EQ(missing([&] { data.FindBankAcc(Null); }), "Empty BankAccId specified");
  EXPECT_EQ(missing([&] { data.FindBankAcc("BANK2"); }), "BankAccId BANK2 not found");
  EXPECT_EQ(data.FindBankAcc("BANK1"), bankAcc->Records().Find({"BANK1"}));
  EXPECT_EQ(data.GetPosnTag("USD", "D"), "CASH");
  EXPECT_EQ(data.GetPosnTag("USD", "L"), "");
}

TEST(PositionsSettleCodes, LeaveOutThoseThatTheEngineDoesNotSettle) {
  TVynStore store{"risk"};
  TPositions without(store, {});
  EXPECT_FALSE(without.ConsiderSettleCode("m1"));
  EXPECT_TRUE(without.ConsiderSettleCode("T1"));
  TestTable codes(store, "SETTLECODES", "SETTLECODE key char 4, SETTLEDATE date, NOSETTLE char 1",
                  {{"M1", Day(0), "N"}, {"T1", Day(1), "Y"}});
  TPositions with(store, {});
  EXPECT_TRUE(with.ConsiderSettleCode("M1"));
  EXPECT_FALSE(with.ConsiderSettleCode("T1"));
}

TEST(IndicativeRates, InterpolateBetweenBasePointsAndStopAtTheLast) {
  TVynStore store{"risk"};
  TestTable table(store, "RM_INDICATIVE",
                  "ASSET key char 3, DATE key date, NUM key int, LIMITEND double, LRATE_RUB double, "
                  "CRATE_RUB double, HRATE_RUB double, RCRUB fixed",
                  {{"EUR", Day(5), 1, Variant(), 0.0, 0.0, 0.0, TFixed(900, 2)},
                   {"USD", Day(10), 1, Variant(), 0.0, 0.0, 0.0, TFixed(100, 2)},
                   {"USD", Day(20), 1, Variant(), 0.0, 0.0, 0.0, TFixed(200, 2)},
                   {"USD", Day(30), 1, Variant(), 0.0, 0.0, 0.0, Variant()}});
  TPercentRiskTable helper(store);
  TIndicativeRates rates(helper);
  EXPECT_EQ(rates.GetRcRub("USD", Today + 10), 1.0);
  EXPECT_THROW(rates.GetRcRub("USD", Today + 15), ELackOfData) << "only base points interpolate";
  rates.SetBasePointsOnly(true);
  EXPECT_EQ(rates.GetRcRub("USD", Today + 15), 1.5);
  EXPECT_EQ(rates.GetRcRub("USD", Today + 13.9), 1.3);
  EXPECT_EQ(rates.GetRcRub("USD", Today + 1), 1.0) << "before the first point";
  EXPECT_THROW(rates.GetRcRub("USD", Today + 25), ELackOfData) << "a point without a rate";
  EXPECT_EQ(rates.GetRcRub("EUR", Today + 40), 9.0) << "after the last point of its own asset";
  EXPECT_THROW(rates.GetRcRub("CNY", Today), ELackOfData);
  EXPECT_THROW(rates.GetValue("USD", Today + 15, helper.cPurePrice, true), ELackOfData);
}

TEST(FullCoveredRanges, CoverTheDatesOfTheirOwnAssetOnly) {
  TVynStore store{"risk"};
  TestTable table(store, "RM_FULLCOVERED_RANGE", "ASSET key char 3, NUM key int, STARTDATE date, ENDDATE date",
                  {{"EUR", 1, Day(0), Day(10)}, {"USD", 1, Variant(), Day(2)}, {"USD", 2, Day(5), Variant()}});
  TFullCoveredRangeTable ranges(store);
  EXPECT_TRUE(ranges.Contains("USD"));
  EXPECT_FALSE(ranges.Contains("CNY"));
  EXPECT_TRUE(ranges.Contains("USD", Today - 100));
  EXPECT_FALSE(ranges.Contains("USD", Today + 3)) << "EUR's range covers it, USD's don't";
  EXPECT_TRUE(ranges.Contains("USD", Today + 5));
  EXPECT_FALSE(ranges.Contains("CNY", Today + 3));
}

TEST(FullCoveredLimits, AreEffectiveWhileSetAndShowTheLargerOfTwo) {
  TVynStore store{"risk"};
  TestTable table(store, "BANKACC_FULLCOVERED_LIMITS",
                  "BANKACCID key char 12, ASSET key char 3, LIMIT1SET char 1, LIMIT1 double, EFFLIMIT1 double, "
                  "LIMIT2SET char 1, LIMIT2 double, EFFLIMIT2 double, MAXLIMIT double");
  TBankaccFCLimitsTable(store).CalculateLimits();
  const auto limits = [&](const Variant& set1, const Variant& set2) {
    table->Records().Clear();
    table->Insert({"BANK1", "USD", set1, 100.0, Variant(), set2, 80.0});
    const TVynRecord* row = table->Records().Find({"BANK1", "USD"});
    return std::vector{row->GetDataN("EFFLIMIT1"), row->GetDataN("EFFLIMIT2"), row->GetDataN("MAXLIMIT")};
  };
  EXPECT_THAT(limits("Y", "Y"), ElementsAre(Variant(100.0), Variant(80.0), Variant(100.0)));
  EXPECT_THAT(limits("Y", "N"), ElementsAre(Variant(100.0), Variant(Null), Variant(100.0)));
  EXPECT_THAT(limits("N", "Y"), ElementsAre(Variant(Null), Variant(80.0), Variant(80.0)));
  EXPECT_THAT(limits("N", "N"), ElementsAre(Variant(Null), Variant(Null), Variant(Null)));
}

TEST(Holdings, AreFoundByTheTradingAccountsDepositoryAccount) {
  TVynStore store{"risk"};
  TestTable trdAcc(store, "TRDACC", "TRDACCID key char 12, FIRMID key char 12, DEPACCID char 12, FIRMUSE char 1",
                   {{"ACC1", "FIRM", "DEPO1", "O"}});
  TestTable balances(store, "ACCOUNT_BALANCE",
                     "FIRMID key char 12, DEPACCID key char 12, SECCODE key char 12, FIRMUSE key char 1, "
                     "PLANNED double, CURRENTPOS double, LIMITSELL double, LIMIT2 double, LIMIT2SET char 1, "
                     "SETTLEBAL double, MAXLIMIT double",
                     {{"FIRM", "DEPO1", "GLD", "O", 5.0}});
  THoldingsTable holdings(store);
  const TVynRecord* account = nullptr;
  EXPECT_EQ(holdings.Find("FIRM", "GLD", "ACC1", &account), balances->Records().Find({"FIRM", "DEPO1", "GLD", "O"}));
  EXPECT_EQ(account, trdAcc->Records().Find({"ACC1", "FIRM"}));
  EXPECT_EQ(holdings.Find("FIRM", "GLD", "NONE", &account), nullptr);
  EXPECT_EQ(account, nullptr);
}

/// The exchange's reference data of a provider, without the positions of any firm.
class RiskDomain : public Test {
protected:
  const TRMDomain& Domain() {
    provider = std::make_unique<TUTLProvider>(tables, Today, TUTLMarket{});
    return provider->GetDomain();
  }

  TVynStore store{"risk"};
  TestTable assets{store,
                   "ASSETS",
                   "ASSET key char 8, ASSETTYPE char 1, RCRUB double, DECIMALS int, RC fixed, GROUPASSET char 8, "
                   "NAME char 40",
                   {{"RUB", "C", 1.0, 2}, {"USD", "C", 92.5, 4}, {"EUR", "C", 100.25, 4}, {"GLD", "P", 8000.0, 2}}};
  TestTable priceRanges{store, "RM_PRICERANGE",
                        "ASSET key char 8, NUM key int, LIMITEND double, RTL_RUB double, RTH_RUB double, RCRUB double"};
  TestTable spreads{store, "RM_PRODUCT_SPREAD", "ASSET key char 8, ASSET2 key char 8, COEF fixed"};
  TRiskTables tables{store};
  std::unique_ptr<TUTLProvider> provider;
};

TEST_F(RiskDomain, MakesAPseudoAssetOfEachProductSpread) {
  TPositionsData data(tables, {});
  data.Open(Today);
  {
    TVynLoadScope load(*spreads);
    spreads->Insert({"EUR", "USD", TFixed(35, 2)});
  }
  const TVynRecord* pseudo = assets->Records().Find({"EUR_USD"});
  ASSERT_NE(pseudo, nullptr);
  EXPECT_EQ(pseudo->AsString("ASSETTYPE"), "L");
  EXPECT_EQ(pseudo->AsDouble("RC"), 35);
  EXPECT_EQ(pseudo->AsString("NAME"), "Interprod. spread EUR/USD");
  EXPECT_EQ(assets.Get("EUR", "GROUPASSET"), Variant("EUR_USD"));
  EXPECT_EQ(assets.Get("USD", "GROUPASSET"), Variant("EUR_USD"));

  const TRMDomain& domain = Domain();
  const TRMProductSpread* spread = domain.ProductSpreads.Find({"EUR", "USD"});
  ASSERT_NE(spread, nullptr);
  EXPECT_DOUBLE_EQ(spread->Discount, 0.35);
  EXPECT_EQ(domain.Assets.Find("EUR_USD"), nullptr);
}

TEST_F(RiskDomain, TakesThePoolsAndTheAccruedInterest) {
  TestTable pools(store, "GCPOOL", "GCPOOLID key char 8, COLLATERALFORCE char 1", {{"POOL1", "Y"}, {"POOL2", "N"}});
  TestTable members(store, "GCPOOLASSET", "GCPOOLID key char 8, ASSET key char 8",
                    {{"POOL1", "USD"}, {"POOL1", "EUR"}, {"POOL9", "GLD"}});
  TestTable interest(store, "SECACCINT", "SECCODE key char 8, DAYNO key int, ACCINT double, FACEVALUE double",
                     {{"GLD", 3, 1.5, 100.0}});
  const TRMDomain& domain = Domain();
  const TRMPool* pool = domain.Pools.Find("POOL1");
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(pool->CollateralForce);
  EXPECT_THAT(pool->Assets, ElementsAre("EUR", "USD"));
  EXPECT_FALSE(domain.Pools.Find("POOL2")->CollateralForce);
  EXPECT_EQ(domain.Pools.Find("POOL9"), nullptr);
  EXPECT_NE(domain.Assets.Find("GLD")->SecAccInts.Find(3), nullptr);

  interest->Insert({"KZT", 1, 0.0, 0.0});
  try {
    Domain();
    ADD_FAILURE() << "an unknown security";
  } catch (const ELackOfData& error) {
    EXPECT_EQ(error.Message(), "SECACCINT contains a record for asset KZT which is not found");
  }
}

TEST_F(RiskDomain, BooksTheOlderRiskPositionsWithoutTheNewer) {
  TestTable hold(store, "RM_HOLD",
                 "FIRMID key char 12, BANKACCID key char 12, ASSET key char 8, DATE key date, NETTO double",
                 {{"FIRM", "BANK1", "USD", Day(1), 1000.0},
                  {"FIRM", "BANK1", "EUR", Day(1), 0.0},
                  {"FIRM", "BANK2", "USD", Day(1), 7.0}});
  TRiskTables older(store);
  TUTLProvider holding(older, Today, TUTLMarket{});
  const TRMWealth::TAccount& account = holding.GetWealth("FIRM", "BANK1").GetAccount(DefaultRiskAccount);
  EXPECT_THAT(account, ElementsAre(Key("USD"))) << "nothing of euros, whose netto is 0";
  EXPECT_EQ(account.at("USD").TotalCurrent(0, true), 1000);
}

}  // namespace
}  // namespace salvent
