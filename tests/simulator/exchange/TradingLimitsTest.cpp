#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/simulator/exchange/support/Trading.h"

namespace simulator {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

/// What an operator has set for a firm, a user or an account, and how the exchange then answers an order of the
/// practice trader.
struct Restriction {
  const char* name;
  std::vector<std::pair<const char*, TextRecord>> set;
  const char* side;
  TextRecord order;
  const char* answer;
  const char* transaction = "ORDER";
};

void PrintTo(const Restriction& restriction, std::ostream* out) {
  *out << restriction.name;
}

struct Restrictions : Trading, testing::WithParamInterface<Restriction> {};

TEST_P(Restrictions, HoldForTheOrdersOfTheirFirmUserOrAccount) {
  for (const auto& [transaction, params] : GetParam().set) exchange.Execute(kOperator.id, transaction, params);
  EXPECT_THAT(
      AnswerTo([&] { return Order(kTrader, GetParam().side, "92.5", "1", GetParam().order, GetParam().transaction); }),
      HasSubstr(GetParam().answer));
}

INSTANTIATE_TEST_SUITE_P(
    All, Restrictions,
    testing::ValuesIn(std::vector<Restriction>{
        {"FirmWithoutTrading",
         {{"OPR_FIRM_PERMS", With(kNorthwick, kNoTrading)}},
         "B",
         {},
         "(304) Firm NRTH00100000 may not trade USDRUB_TOM"},
        {"UserWithoutTrading",
         {{"OPR_USER_PERMS", With({{"USERID", kTrader.id}}, kNoTrading)}},
         "B",
         {},
         "(304) TRADER may not trade USDRUB_TOM"},
        {"FirmWithoutTradingOnAnotherBoard",
         {{"OPR_FIRM_PERMS", With(With(kNorthwick, kNoTrading), {{"BOARDID", "SDBP"}})}},
         "B",
         {},
         "(101)"},
        {"FirmWithoutTradingOnTheBoard",
         {{"OPR_FIRM_PERMS", With(With(kNorthwick, kNoTrading), {{"BOARDID", "DVNQ"}})}},
         "B",
         {},
         "(304)"},
        {"FirmTradingTheSecurityOfABoardWithout",
         {{"OPR_FIRM_PERMS", With(With(kNorthwick, kNoTrading), {{"BOARDID", "DVNQ"}})},
          {"OPR_FIRM_PERMS", With(With(kNorthwick, kTrading), {{"SECUNIQ", "0DVNQUSDRUB_TOM"}})}},
         "B",
         {},
         "(101)"},
        {"FirmSuspendedOnTheBoard",
         {{"OPR_FIRM_SUSP", With(kNorthwick, {{"BOARDID", "DVNQ"}})}},
         "B",
         {},
         "(304) Firm NRTH00100000 is suspended"},
        {"FirmSuspendedOnTheMarket",
         {{"OPR_FIRM_SUSP", With(kNorthwick, {{"MARKETID", "CURR"}})}},
         "B",
         {},
         "(304) Firm NRTH00100000 is suspended"},
        {"FirmSuspendedOnAnotherBoard", {{"OPR_FIRM_SUSP", With(kNorthwick, {{"BOARDID", "SDBP"}})}}, "B", {}, "(101)"},
        {"FirmSuspendedOnTheBoardAndUnsuspended",
         {{"OPR_FIRM_SUSP", With(kNorthwick, {{"BOARDID", "DVNQ"}})},
          {"OPR_FIRM_UNSUSP", With(kNorthwick, {{"BOARDID", "DVNQ"}})}},
         "B",
         {},
         "(101)"},
        {"FirmSuspendedOnTheBoardTradingTheSecurity",
         {{"OPR_FIRM_PERMS", With(With(kNorthwick, kTrading), {{"SECUNIQ", "0DVNQUSDRUB_TOM"}})},
          {"OPR_FIRM_SUSP", With(kNorthwick, {{"BOARDID", "DVNQ"}})}},
         "B",
         {},
         "(304) Firm NRTH00100000 is suspended"},
        {"UserSuspendedOnTheGroup",
         {{"OPR_USER_SUSP", {{"USERID", kTrader.id}, {"INSTRID", "SPOT"}}}},
         "S",
         {},
         "(304) TRADER is suspended"},
        {"UserSuspendedOnTheSecurityOnItsBoard",
         {{"OPR_USER_SUSP", {{"USERID", kTrader.id}, {"SECUNIQ", "0DVNQUSDRUB_TOM"}}}},
         "B",
         {},
         "(304) TRADER is suspended"},
        {"UserSuspendedOnAnotherSecurity",
         {{"OPR_USER_SUSP", {{"USERID", kTrader.id}, {"SECCODE", "USDRUB_TOD"}}}},
         "B",
         {},
         "(101)"},
        {"AccountWithoutSales",
         {{"OPR_TRDACC_ORDERTYPE", With(kNorthwick, {{"TRDACCID", kTrader.account}, {"ORDERTYPE", "101"}})}},
         "S",
         {},
         "(309) Trading account 'NRTH001CURR0' may not sell"},
        {"AccountWithoutSalesBuying",
         {{"OPR_TRDACC_ORDERTYPE", With(kNorthwick, {{"TRDACCID", kTrader.account}, {"ORDERTYPE", "101"}})}},
         "B",
         {},
         "(101)"},
        {"AccountWithoutAveragePrices",
         {{"OPR_TRDACC_ORDERTYPE", With(kNorthwick, {{"TRDACCID", kTrader.account}, {"ORDERTYPE", "011"}})}},
         "B",
         {{"MKTLIMIT", "W"}},
         "(309) Trading account 'NRTH001CURR0' may not enter orders at the weighted average price"},
    }),
    [](const testing::TestParamInfo<Restriction>& info) { return info.param.name; });

TEST_F(Trading, RefusesAnOrderThatWouldTakeTheSingleLimitBelowItsFirstLimitUnlessTheAccountMayBreakIt) {
  // The own funds are worth some 1,244 million roubles at their worst prices: 13000 lots at 92.5 cost 1,202.5 million.
  EXPECT_THAT(Order(kTrader, "B", "92.5", "13000"), StartsWith("(101)"));
  EXPECT_THAT(Order(kTrader, "B", "92.5", "13400", {{"ORDERNO", "100001"}}, "AMEND_ORDER"), StartsWith("(101)"))
      << "the amended order's payment no longer counts";
  EXPECT_THAT([&] { Order(kTrader, "B", "92.5", "1000"); },
              ThrowsMessage<Refusal>(AllOf(HasSubstr("(308) The single limit of settlement account 'NRTH00100001'"),
                                           HasSubstr(" RUB, below 0.00 RUB"))));
  EXPECT_THAT([&] { Order(kTrader, "B", "0", "1000", {{"MKTLIMIT", "M"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(308)")))
      << "at the last price";
  EXPECT_THAT(Show("ORDERS", {"STATUS", "BALANCE"}), ElementsAre("W 13000", "O 13400"));

  exchange.Execute(kOperator.id, "OPR_SET_BANKACC_RMCHECK", {{"BANKACCID", "NRTH00100001"}, {"ALLOWUTSLBREACH", "Y"}});
  EXPECT_THAT(Order(kTrader, "B", "92.5", "1000"), StartsWith("(101)"));
}

TEST_F(Trading, HoldsASingleLimitBeyondTheLargestNumberThereAndCountsItAsCoveringNothing) {
  {
    // A damaged holding short of nearly the largest number of yuan, at a highest price of the unit as damaged, which
    // would wrap round to a worth above zero.
    const auto market = exchange.Lock();
    (*market)["POSITIONS"]
        .Find({"NRTH00100000", "CNY", "CASH", "NRTH00100001"})
        ->Set({{"PLANNEDPOS", -Decimal(INT64_MAX)}});
    (*market)["RM_PRICERANGE"].Find({"CNY", 2})->Set({{"RTH_RUB", Decimal(777'777)}});
  }

  EXPECT_THAT([&] { Order(kTrader, "B", "92.5", "1"); },
              ThrowsMessage<Refusal>(HasSubstr(
                  "(308) The single limit of settlement account 'NRTH00100001' would pass the largest number")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "CHECK_SINGLE_LIMIT", {{"BANKACCID", "NRTH00100001"}}),
              StartsWith("(100) Collateral is insufficient"));
  EXPECT_THAT(Show("POSITIONS", {"PLANNEDPOS"}, {{"TAG", "UTSL"}, {"BANKACCID", "NRTH00100001"}}),
              ElementsAre(StartsWith("-92233720")));
}

TEST_F(Trading, HoldsAtTheLargestNumberASingleLimitWorthMoreAndCountsItAsCoveringTheFirstLimit) {
  {
    // A damaged holding long of nearly the largest number of yuan, worth more than the largest number of roubles.
    const auto market = exchange.Lock();
    (*market)["POSITIONS"]
        .Find({"NRTH00100000", "CNY", "CASH", "NRTH00100001"})
        ->Set({{"PLANNEDPOS", Decimal(INT64_MAX)}});
  }

  EXPECT_THAT(Order(kTrader, "B", "92.5", "1"), StartsWith("(101)"));
  EXPECT_THAT(exchange.Execute(kTrader.id, "CHECK_SINGLE_LIMIT", {{"BANKACCID", "NRTH00100001"}}),
              StartsWith("(100) Collateral is sufficient"));
  EXPECT_THAT(Show("POSITIONS", {"PLANNEDPOS"}, {{"TAG", "UTSL"}, {"BANKACCID", "NRTH00100001"}}),
              ElementsAre(StartsWith("92233720")));
}

TEST_F(Trading, SkipsTheChecksOfTheSingleLimitOrOfEveryLimitOnlyForAUserWhoMayRelaxThem) {
  const auto order = [&](const PracticeUser& user, const char* transaction, const char* checks,
                         const TextRecord& more = {}) {
    // 20,000 lots at 92.5 cost more than the own funds are worth to the single limit.
    TextRecord terms = With(kDollar, {{"ACCOUNT", kTrader.account},
                                      {"BUYSELL", "B"},
                                      {"PRICE", "92.5"},
                                      {"QUANTITY", "20000"},
                                      {"RMCHECKFLAGS", checks}});
    if (user.id != kTrader.id) terms["USERFIRMID"] = kTrader.id;
    return AnswerTo([&] { return exchange.Execute(user.id, transaction, With(terms, more)); });
  };
  const TextRecord deal = {{"SECBOARD", "CNGD"}, {"CPFIRMID", kRival.firm}};
  EXPECT_THAT(order(kTrader, "ORDER", "U"), HasSubstr("(304) TRADER may not relax the risk checks"));
  EXPECT_THAT(order(kOperator, "OPR_ORDER", "U"), HasSubstr("(304) OPERATOR may not relax the risk checks"));
  EXPECT_THAT(order(kTreasurer, "OPR_ORDER", " "), HasSubstr("(308) The single limit of settlement account"));
  EXPECT_THAT(order(kTreasurer, "OPR_ORDER", "X"), HasSubstr("(303) Unknown risk checks 'X'"));
  EXPECT_THAT(order(kTreasurer, "OPR_ORDER", "U"), StartsWith("(101)"));
  EXPECT_THAT(order(kTreasurer, "OPR_NEGDEAL", " ", deal), HasSubstr("(308) The single limit of settlement account"));
  EXPECT_THAT(order(kTreasurer, "OPR_NEGDEAL", "U", deal), StartsWith("(103)"));

  // Without the single limit the account is still held to full pre-funding; without any limit it is not.
  exchange.Execute(kManager.id, "SET_BANKACC_FULLCOVERED", {{"BANKACCID", "NRTH00100001"}, {"FULLCOVEREDBUY", "Y"}});
  EXPECT_THAT(order(kTreasurer, "OPR_ORDER", "U"), HasSubstr("(308) Settlement account 'NRTH00100001' may not trade"));
  EXPECT_THAT(order(kTreasurer, "OPR_ORDER", "C"), StartsWith("(101)"));
}

// The practice trader's settlement account holds 500 million roubles, 6 million dollars and 1 million euros, and may
// keep no less than a million dollars.
const std::pair<const char*, TextRecord> kProhibitedAccount = {
    "SET_BANKACC_FULLCOVERED", {{"BANKACCID", "NRTH00100001"}, {"FULLCOVEREDBUY", "Y"}}};
const std::pair<const char*, TextRecord> kProhibitedFirm = {"OPR_SET_FIRM_FULLCOVERED",
                                                            {{"FIRMID", "NRTH00100000"}, {"FULLCOVEREDFLAG", "Y"}}};
const std::pair<const char*, TextRecord> kNoShortSelling = {
    "SET_TRDACC_FULLCOVERED", {{"FIRMID", "NRTH00100000"}, {"TRDACCID", "NRTH001CURR0"}, {"FULLCOVEREDSELL", "Y"}}};
const std::pair<const char*, TextRecord> kEuroDebtLimit = {
    "SET_BANKACC_FCLIMIT1",
    {{"BANKACCID", "NRTH00100001"}, {"ASSET", "EUR"}, {"LIMIT1", "-500000"}, {"LIMIT1SET", "Y"}}};

TextRecord Lots(const char* security, const char* price, const char* lots) {
  return {{"SECCODE", security}, {"PRICE", price}, {"QUANTITY", lots}};
}

INSTANTIATE_TEST_SUITE_P(
    Prefunding, Restrictions,
    testing::ValuesIn(std::vector<Restriction>{
        {"FreeAccountSellsMoreThanItHolds", {}, "S", Lots("EURRUB_TOM", "100.25", "1500"), "(101)"},
        {"ProhibitedAccountSellsAllItHolds", {kProhibitedAccount}, "S", Lots("EURRUB_TOM", "100.25", "1000"), "(101)"},
        {"ProhibitedAccountSellsMoreThanItHolds",
         {kProhibitedAccount},
         "S",
         Lots("EURRUB_TOM", "100.25", "1001"),
         "(308) Settlement account 'NRTH00100001' may not trade without full pre-funding: its planned EUR would fall "
         "to -1,000.00, below 0.00; trade less, or add at least 1,000.00 EUR to the settlement account"},
        {"ProhibitedAccountPaysMoreThanItHolds",
         {kProhibitedAccount},
         "B",
         Lots("USDRUB_TOM", "92.5", "5406"),
         "planned RUB would fall to -55,000.00, below 0.00"},
        {"NegotiatedDealBeyondTheLimit",
         {{"SET_BANKACC_FCLIMIT1",
           {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}, {"LIMIT1", "5500000"}, {"LIMIT1SET", "Y"}}}},
         "S",
         With(Lots("USDRUB_TOM", "92.5", "500001"), {{"SECBOARD", "CNGD"}, {"CPFIRMID", kRival.firm}}),
         "planned USD would fall to 5,499,999.00, below 5,500,000.00",
         "NEGDEAL"},
        {"LimitLetsTheAccountOwe", {kEuroDebtLimit}, "S", Lots("EURRUB_TOM", "100.25", "1500"), "(101)"},
        {"LimitHoldsTheAccountBeyondIt",
         {kEuroDebtLimit},
         "S",
         Lots("EURRUB_TOM", "100.25", "1501"),
         "planned EUR would fall to -501,000.00, below -500,000.00"},
        {"ProhibitedFirmOwesNothingWhateverTheLimit",
         {kEuroDebtLimit, kProhibitedFirm},
         "S",
         Lots("EURRUB_TOM", "100.25", "1001"),
         "planned EUR would fall to -1,000.00, below 0.00"},
        {"LimitAboveNothingKeepsAReserveOfTheSoldCurrency",
         {},
         "S",
         Lots("USDRUB_TOM", "92.5", "5001"),
         "planned USD would fall to 999,000.00, below 1,000,000.00"},
        {"LimitAboveNothingKeepsAReserveOfThePaidCurrency",
         {},
         "B",
         Lots("EURUSD_SPT", "1.0838", "4700"),
         "planned USD would fall to 906,140.00, below 1,000,000.00"},
        {"SwapBoughtSellsOnItsFirstLeg",
         {},
         "B",
         Lots("USD_TODTOM", "0.0325", "51"),
         "planned USD would fall to 900,000.00, below 1,000,000.00",
         "ORDER_SWAP"},
        {"SwapBoughtPaysTheDifferenceOfItsLegsOnTheSecond",
         {{"SET_BANKACC_FCLIMIT1",
           {{"BANKACCID", "NRTH00100001"}, {"ASSET", "RUB"}, {"LIMIT1", "499990000"}, {"LIMIT1SET", "Y"}}}},
         "B",
         Lots("USD_TODTOM", "0.0325", "10"),
         "planned RUB would fall to 499,967,500.00, below 499,990,000.00",
         "ORDER_SWAP"},
        {"AccountWithoutShortSellingSellsAllItHolds",
         {kNoShortSelling},
         "S",
         Lots("EURRUB_TOM", "100.25", "1000"),
         "(101)"},
        {"AccountWithoutShortSellingOwesNothingWhateverTheLimit",
         {kEuroDebtLimit, kNoShortSelling},
         "S",
         Lots("EURRUB_TOM", "100.25", "1001"),
         "(308) Trading account 'NRTH001CURR0' may not sell short: the planned EUR of settlement account "
         "'NRTH00100001' would fall to -1,000.00, below 0.00; sell less, or add at least 1,000.00 EUR to the "
         "settlement account"},
        {"AccountWithoutShortSellingPaysMoreThanItHolds",
         {kNoShortSelling},
         "B",
         Lots("USDRUB_TOM", "92.5", "5406"),
         "(101)"},
        {"SwapSoldBuysOnItsFirstLeg",
         {kProhibitedAccount},
         "S",
         Lots("USD_TODTOM", "0.0325", "55"),
         "planned RUB would fall to -8,750,000.00, below 0.00",
         "ORDER_SWAP"},
    }),
    [](const testing::TestParamInfo<Restriction>& info) { return info.param.name; });

TEST(FullPrefundingOfACurrency, HoldsEveryAccountToItsLimitAndOneUnderItsOwnToTheLargerOfTheTwo) {
  struct Case {
    TextRecord euro;
    bool prohibitedAccount;
    const char* lots;
    const char* answer;
  };
  const TextRecord owed = {{"FULLCOVEREDFLAG", "Y"}, {"FULLCOVEREDLIMIT", "-500000"}};
  const Case cases[] = {
      {owed, false, "1500", "(101)"},
      {owed, false, "1501", "planned EUR would fall to -501,000.00, below -500,000.00"},
      {{{"FULLCOVEREDFLAG", "Y"}}, false, "1001", "planned EUR would fall to -1,000.00, below 0.00"},
      {owed, true, "1001", "planned EUR would fall to -1,000.00, below 0.00"},
      {{{"FULLCOVEREDFLAG", "N"}, {"FULLCOVEREDLIMIT", "5000000"}}, false, "1500", "(101)"},
  };
  for (const Case& test : cases) {
    Exchange exchange{{.emptyBooks = true}};
    exchange.Put("ASSETS", With({{"ASSET", "EUR"}}, test.euro));
    if (test.prohibitedAccount) exchange.Execute(kOperator.id, kProhibitedAccount.first, kProhibitedAccount.second);
    const TextRecord sale = {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}, {"ACCOUNT", kTrader.account},
                             {"BUYSELL", "S"},     {"PRICE", "100.25"},       {"QUANTITY", test.lots}};
    EXPECT_THAT(AnswerTo([&] { return exchange.Execute(kTrader.id, "ORDER", sale); }), HasSubstr(test.answer))
        << test.lots << " lots";
  }
}

TEST(FullPrefundingLimits, AreSetInCurrenciesAndPreciousMetalsAlone) {
  Exchange exchange{{.emptyBooks = true}};
  const TextRecord limit = {{"BANKACCID", "NRTH00100001"}, {"LIMIT1", "-100"}, {"LIMIT1SET", "Y"}};
  for (const char* asset : {"OFZ1", "CHJP", "ZZZZ"}) {
    EXPECT_THAT([&] { exchange.Execute(kOperator.id, "SET_BANKACC_FCLIMIT1", With(limit, {{"ASSET", asset}})); },
                ThrowsMessage<Refusal>(
                    HasSubstr(std::string("(303) '") + asset + "' is neither a currency nor a precious metal")));
  }
  EXPECT_THAT(exchange.Execute(kOperator.id, "SET_BANKACC_FCLIMIT1", With(limit, {{"ASSET", "CNY"}})),
              StartsWith("(100)"));
  EXPECT_THAT(Show(exchange, "BANKACC_FULLCOVERED_LIMITS", {"ASSET", "MAXLIMIT"}),
              ElementsAre("USD 1000000", "CNY -100"));
}

TEST(MoneyLimits, AreSetAboveThePlannedPositionOnlyWhereThePlannedPositionMayBreakThem) {
  const TextRecord dollars = {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}};
  const TextRecord clientsRoubles = {
      {"FIRMID", kManager.firm}, {"TAG", "CASH"}, {"BANKACCID", "NRTH00100002"}, {"CURRCODE", "RUB"}};
  const struct {
    const PracticeUser& user;
    const char* transaction;
    TextRecord position;
    std::string limit;
    const char* planned;
    const char* above;
    const char* breach;
  } changes[] = {
      {kOperator, "SET_BANKACC_FCLIMIT1", dollars, "LIMIT1", "6000000", "6000000.01",
       "(308) The planned USD of settlement account 'NRTH00100001' is 6,000,000.00, below the limit of 6,000,000.01"},
      {kManager, "SET_BANKACC_FCLIMIT2", dollars, "LIMIT2", "6000000", "6000000.01", "(308) The planned USD"},
      {kOperator, "SET_LIMIT1", clientsRoubles, "LIMIT1", "80000000", "80000000.01",
       "(308) The planned RUB of settlement account 'NRTH00100002' is 80,000,000.00, below the limit of 80,000,000.01"},
      {kManager, "SET_LIMIT2", clientsRoubles, "LIMIT2", "80000000", "80000000.01", "(308) The planned RUB"},
      {kOperator, "OPR_LOAD_POSN", With(clientsRoubles, {{"UPPERLIMITSET", "N"}}), "LIMIT1", "80000000", "80000000.01",
       "(308) The planned RUB"},
  };
  for (const auto& change : changes) {
    Exchange exchange{{.emptyBooks = true}};
    const auto set = [&](const char* limit, const char* allowed) {
      return AnswerTo([&] {
        return exchange.Execute(
            change.user.id, change.transaction,
            With(change.position, {{change.limit, limit}, {change.limit + "SET", "Y"}, {"ALLOWBREACH", allowed}}));
      });
    };
    EXPECT_THAT(set(change.above, "N"), HasSubstr(change.breach)) << change.transaction;
    EXPECT_THAT(set(change.planned, "N"), StartsWith("(100)")) << change.transaction << " at the planned position";
    EXPECT_THAT(set(change.above, "Y"), StartsWith("(100)")) << change.transaction;
  }

  // A limit without full pre-funding keeps whether it may be broken, which its dialog shows again.
  Exchange exchange{{.emptyBooks = true}};
  for (const char* allowed : {"Y", "N"}) {
    exchange.Execute(kOperator.id, "SET_BANKACC_FCLIMIT1",
                     With(dollars, {{"LIMIT1", "-5"}, {"LIMIT1SET", "Y"}, {"ALLOWBREACH", allowed}}));
    EXPECT_THAT(Show(exchange, "BANKACC_FULLCOVERED_LIMITS", {"ALLOWBREACH"}, dollars), ElementsAre(allowed));
  }
}

TEST_F(Trading, CountsTheActiveOrdersOfAnAccountUnderFullPrefundingButNotTheOneThatAnAmendmentReplaces) {
  exchange.Execute(kManager.id, "SET_BANKACC_FULLCOVERED", {{"BANKACCID", "NRTH00100001"}, {"FULLCOVEREDBUY", "Y"}});
  const TextRecord euros = {{"SECBOARD", "DVNQ"},
                            {"SECCODE", "EURRUB_TOM"},
                            {"ACCOUNT", kTrader.account},
                            {"BUYSELL", "S"},
                            {"PRICE", "100.5"}};
  EXPECT_THAT(exchange.Execute(kTrader.id, "ORDER", With(euros, {{"QUANTITY", "1000"}})), StartsWith("(101)"));
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "ORDER", With(euros, {{"QUANTITY", "1"}})); },
              ThrowsMessage<Refusal>(HasSubstr("its planned EUR would fall to -1,000.00, below 0.00")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "AMEND_ORDER",
                               With(euros, {{"ORDERNO", "100001"}, {"QUANTITY", "1000"}, {"PRICE", "100.4"}})),
              StartsWith("(101)"));
}

}  // namespace
}  // namespace simulator
