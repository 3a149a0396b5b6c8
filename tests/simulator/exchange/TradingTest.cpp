#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/Simulator.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;
using testing::ThrowsMessage;

const TextRecord kDollar = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}};

/// The exchange's answer to the call, or its refusal.
std::string AnswerTo(const std::function<std::string()>& call) {
  try {
    return call();
  } catch (const Refusal& refusal) {
    return refusal.what();
  }
}

struct Trading : testing::Test {
  std::string Order(const PracticeUser& user, const char* side, const char* price, const char* lots,
                    const TextRecord& more = {}, const char* transaction = "ORDER") {
    const TextRecord terms = {{"ACCOUNT", user.account}, {"BUYSELL", side}, {"PRICE", price}, {"QUANTITY", lots}};
    return exchange.Execute(user.id, transaction, With(With(kDollar, terms), more));
  }

  std::vector<std::string> Show(const char* table, const std::vector<std::string>& fields,
                                const TextRecord& where = {}) {
    return simulator::Show(exchange, table, fields, where);
  }

  std::vector<std::string> BookLevels() { return Show("EXT_ORDERBOOK", {"BUYSELL", "PRICE", "QUANTITY"}, kDollar); }

  Exchange exchange{{.emptyBooks = true}};
};

TEST_F(Trading, MatchesByPriceThenTimeAtTheRestingPrice) {
  Order(kRival, "S", "92.51", "5");
  Order(kRival, "S", "92.5", "3");
  Order(kRival, "S", "92.5", "4");

  EXPECT_THAT(Order(kTrader, "B", "92.52", "9"), StartsWith("(101) Buy order #100004 accepted, 9 matched"));

  EXPECT_THAT(Show("TRADES", {"ORDERNO", "PRICE", "QUANTITY", "VALUE"}, {{"BUYSELL", "S"}}),
              ElementsAre("100002 92.5 3 277500", "100003 92.5 4 370000", "100001 92.51 2 185020"));
  EXPECT_THAT(Show("ORDERS", {"STATUS", "BALANCE"}), ElementsAre("O 3", "M 0", "M 0", "M 0"));
  EXPECT_THAT(BookLevels(), ElementsAre("S 92.51 3"));
  EXPECT_THAT(Show("SECURITIES", {"OFFER", "LAST", "LOW", "WAPRICE", "VOLTODAY", "NUMTRADES"}, kDollar),
              ElementsAre("92.51 92.51 92.5 92.5022 9000 3"));
}

TEST_F(Trading, ChargesEveryOrderAndTradeTheCommissionOfItsValue) {
  Order(kRival, "S", "92.5", "3");
  Order(kTrader, "B", "92.5", "1");
  Order(kRival, "S", "92.6", "1");
  // A market order is charged on the value that it dealt, at both prices, and on nothing where the book is empty.
  Order(kTrader, "B", "0", "3", {{"MKTLIMIT", "M"}});
  Order(kTrader, "B", "0", "1", {{"MKTLIMIT", "M"}});
  Order(kTrader, "B", "0.0325", "1", {{"SECCODE", "USD_TODTOM"}}, "ORDER_SWAP");

  EXPECT_THAT(Show("ORDERS", {"SECCODE", "VALUE", "COMMISSION"}),
              ElementsAre("USDRUB_TOM 277500 27.75", "USDRUB_TOM 92500 9.25", "USDRUB_TOM 92600 9.26",
                          "USDRUB_TOM  27.76", "USDRUB_TOM  ", "USD_TODTOM 9250000 925"));
  EXPECT_THAT(Show("TRADES", {"BUYSELL", "COMMISSION"}),
              ElementsAre("S 9.25", "B 9.25", "S 18.5", "B 18.5", "S 9.26", "B 9.26"));
}

TEST_F(Trading, MarksBothSidesOfATradeCancelledOnceTheOperatorCancelsIt) {
  Order(kRival, "S", "92.5", "3");
  Order(kTrader, "B", "92.5", "3");
  EXPECT_THAT(Show("TRADES", {"TRADENO", "BUYSELL", "CANCELLED"}), ElementsAre("500001 S N", "500001 B N"));

  EXPECT_THAT(exchange.Execute(kOperator.id, "OPR_CANCEL_TRADE", {{"TRADENO", "500001"}}),
              StartsWith("(100) Trade cancelled"));
  EXPECT_THAT(Show("TRADES", {"TRADENO", "BUYSELL", "CANCELLED"}), ElementsAre("500001 S Y", "500001 B Y"));
  EXPECT_THAT([&] { exchange.Execute(kOperator.id, "OPR_CANCEL_TRADE", {{"TRADENO", "500001"}}); },
              ThrowsMessage<Refusal>(HasSubstr("Trade 500001 is already cancelled")));
}

struct OrderKind {
  const char* price;
  const char* lots;
  TextRecord options;
  /// The order's status, balance and commission after it met 10 lots at 92.5 and 10 at 92.6: that of its value while
  /// it stands, and of what it dealt, if anything, once its rest is cancelled.
  const char* outcome;
};

struct TradingKinds : Trading, testing::WithParamInterface<OrderKind> {};

TEST_P(TradingKinds, LeaveTheRemainderAsAskedAndAreChargedOnWhatTheyDealtOnceItIsCancelled) {
  Order(kRival, "S", "92.5", "10");
  Order(kRival, "S", "92.6", "10");
  Order(kTrader, "B", GetParam().price, GetParam().lots, GetParam().options);
  EXPECT_THAT(Show("ORDERS", {"STATUS", "BALANCE", "COMMISSION"}, {{"USERID", kTrader.id}}),
              ElementsAre(GetParam().outcome));
}

INSTANTIATE_TEST_SUITE_P(All, TradingKinds,
                         testing::ValuesIn(std::vector<OrderKind>{
                             {"92.5", "15", {}, "O 5 138.75"},
                             {"92.5", "15", {{"IMMCANCEL", "W"}}, "C 5 92.5"},
                             {"92.5", "15", {{"IMMCANCEL", "N"}}, "C 15 "},
                             {"92.5", "15", {{"IMMCANCEL", "B"}}, "C 15 "},
                             {"92.4", "15", {{"IMMCANCEL", "B"}}, "O 15 138.6"},
                             {"0", "25", {{"MKTLIMIT", "M"}}, "C 5 185.1"},
                             {"92.6", "15", {{"SPLITFLAG", "O"}}, "C 5 92.5"},
                             {"92.55", "20", {{"MKTLIMIT", "W"}, {"IMMCANCEL", "N"}}, "M 0 185.1"},
                             {"92.53", "20", {{"MKTLIMIT", "W"}, {"IMMCANCEL", "W"}}, "C 6 129.54"},
                         }));

TEST_F(Trading, ShowsOnlyTheVisiblePartOfAnIceberg) {
  Order(kTrader, "B", "92.5", "10", {{"HIDDEN", "25"}});
  EXPECT_THAT(BookLevels(), ElementsAre("B 92.5 10"));
  Order(kRival, "S", "92.5", "31");
  EXPECT_THAT(BookLevels(), ElementsAre("B 92.5 4"));
}

TEST_F(Trading, RefusesABadOrderWithANumberedText) {
  const std::pair<TextRecord, const char*> cases[] = {
      {{{"PRICE", "92.501"}}, "(307)"},
      {{{"PRICE", "0"}}, "(307)"},
      {{{"QUANTITY", "0"}}, "(308)"},
      {{{"QUANTITY", "1000001"}}, "(308)"},
      {{{"HIDDEN", "9223372036854775807"}}, "(308) The quantity must be"},
      {{{"ACCOUNT", kRival.account}}, "(309)"},
      {{{"SECCODE", "NOSUCH"}}, "(305) Unknown security NOSUCH on board DVNQ"},
      {{{"SECBOARD", "CNGD"}}, "(306)"},
      {{{"SECCODE", "USD_TODTOM"}}, "(303)"},
  };
  for (const auto& [change, code] : cases) {
    EXPECT_THAT([&] { Order(kTrader, "B", "92.5", "1", change); }, ThrowsMessage<Refusal>(HasSubstr(code)));
  }
  EXPECT_THAT([&] { Order(kTrader, "B", "92.5", "1", {}, "OPR_ORDER"); }, ThrowsMessage<Refusal>(HasSubstr("(304)")));
  EXPECT_THAT(exchange.Select("ORDERS"), IsEmpty());
}

TEST_F(Trading, TakesALiabilityTradeTypeOfItsListFromAUserWhoseTypeAllowsItAndKeepsItWithTheOrderOrDeal) {
  const TextRecord deal = {{"SECBOARD", "CNGD"}, {"CPFIRMID", kRival.firm}};
  struct Case {
    const char* transaction;
    TextRecord terms;
    const char* table;
  };
  const Case cases[] = {{"ORDER", {}, "ORDERS"}, {"NEGDEAL", deal, "NEGDEALS"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.transaction);
    const auto enter = [&](const char* type) {
      return AnswerTo([&] {
        return Order(kTrader, "B", "92.5", "1", With(test.terms, {{"CCPTRADETYPE", type}}), test.transaction);
      });
    };
    exchange.Put("USERS", {{"USERID", kTrader.id}, {"USERTYPE", "0x200001"}});
    EXPECT_THAT(enter("M"), HasSubstr("(304) TRADER may not name a liability trade type"));
    EXPECT_THAT(enter(" "), StartsWith("(10")) << "a blank is none";
    exchange.Put("USERS", {{"USERID", kTrader.id}, {"USERTYPE", "0x2200001"}});
    EXPECT_THAT(enter("X"), HasSubstr("(303) Unknown liability trade type 'X'"));
    EXPECT_THAT(enter("L"), StartsWith("(10"));
    EXPECT_THAT(Show(test.table, {"CCPTRADETYPE"}), ElementsAre("", "L"));
  }
  // The operator's order is the member's user's, whose type decides.
  EXPECT_THAT(Order(kOperator, "B", "92.5", "1",
                    {{"USERFIRMID", kTrader.id}, {"ACCOUNT", kTrader.account}, {"CCPTRADETYPE", "M"}}, "OPR_ORDER"),
              StartsWith("(101)"));
}

TEST_F(Trading, ATraderChangesAndWithdrawsHisOwnOrdersAloneWhereTheFirmsManagerDoesAnyOfTheFirms) {
  Order(kManager, "S", "92.6", "1");
  Order(kTrader, "B", "92.4", "1");

  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "WD_ORDER", {{"ORDERNO", "100001"}}); },
              ThrowsMessage<Refusal>(HasSubstr("Order #100001 is unknown")));
  EXPECT_THAT([&] { Order(kTrader, "S", "92.7", "1", {{"ORDERNO", "100001"}}, "AMEND_ORDER"); },
              ThrowsMessage<Refusal>(HasSubstr("Order #100001 is unknown")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "WD_ORDERS", {}), StartsWith("(102) Orders withdrawn: 1\n"));
  EXPECT_THAT(Show("ORDERS", {"STATUS"}), ElementsAre("O", "W"));

  Order(kTrader, "B", "92.4", "1");
  exchange.Execute(kManager.id, "WD_ORDER", {{"ORDERNO", "100003"}});
  exchange.Execute(kFirmAdmin.id, "WD_ORDER", {{"ORDERNO", "100001"}});
  EXPECT_THAT(Show("ORDERS", {"STATUS"}), ElementsAre("W", "W", "W"));
}

TEST_F(Trading, WithdrawsOnlyTheFirmsOrdersThatMeetTheConditions) {
  Order(kTrader, "B", "92.4", "1");
  Order(kTrader, "B", "92.3", "1");
  Order(kManager, "S", "92.6", "1");
  Order(kRival, "B", "92.4", "1");

  EXPECT_THROW(exchange.Execute(kRival.id, "WD_ORDER", {{"ORDERNO", "100001"}}), Refusal);
  // A price condition is a relation of the three that the terminal offers.
  EXPECT_THAT(
      [&] { exchange.Execute(kTrader.id, "WD_ORDERS", With(kDollar, {{"CONDITION", "!"}, {"PRICE", "92.3"}})); },
      ThrowsMessage<Refusal>(HasSubstr("(303) Invalid value '!' for CONDITION")));
  exchange.Execute(kTrader.id, "WD_ORDERS", With(kDollar, {{"BUYSELL", "B"}, {"CONDITION", ">"}, {"PRICE", "92.3"}}));
  EXPECT_THAT(Show("ORDERS", {"STATUS"}), ElementsAre("W", "O", "O", "O"));
  EXPECT_THROW(exchange.Execute(kTrader.id, "WD_ORDER", {{"ORDERNO", "100001"}}), Refusal);

  EXPECT_THAT(exchange.Execute(kOperator.id, "WD_ORDERS", {}), StartsWith("(102) Orders withdrawn: 3\n"));
  EXPECT_THAT(BookLevels(), IsEmpty());
}

TEST_F(Trading, TakesTheClearingCentresNettingOrdersOnlyFromItsClearingAdministrator) {
  const TextRecord netting = {{"USERFIRMID", kClearer.firm}, {"BROKERREF", "LN//HRBR00200000"}};
  EXPECT_THAT(Order(kClearer, "B", "92.4", "2", netting, "OPR_ORDER"), StartsWith("(101)"));
  EXPECT_THAT(Order(kRival, "S", "92.4", "1"), StartsWith("(101)"));
  // The exchange's operator may act for a member's user, not for the central counterparty; a member has no such right.
  const TextRecord onItsAccount = With(netting, {{"ACCOUNT", kClearer.account}});
  EXPECT_THAT([&] { Order(kOperator, "B", "92.4", "1", onItsAccount, "OPR_ORDER"); },
              ThrowsMessage<Refusal>(HasSubstr("(304) OPERATOR may not enter orders for the central counterparty")));
  EXPECT_THAT([&] { Order(kTrader, "B", "92.4", "1", onItsAccount, "OPR_ORDER"); },
              ThrowsMessage<Refusal>(HasSubstr("(304)")));

  EXPECT_THAT(Show("ORDERS", {"USERID", "FIRMID", "ACCOUNT", "BROKERREF", "BALANCE"}, {{"BUYSELL", "B"}}),
              ElementsAre("CLEARER KLZ000100000 KLZ0001CURR0 LN//HRBR00200000 1"));
  EXPECT_THAT(Show("TRADES", {"FIRMID", "ACCOUNT", "QUANTITY"}, {{"BUYSELL", "B"}}),
              ElementsAre("KLZ000100000 KLZ0001CURR0 1"));
}

TEST_F(Trading, LetsAFirmTradeOnTheAccountsOfTheFirmsThatItClears) {
  const TextRecord larchfield = {{"TRDACCFIRMID", "LRCH00300000"}, {"ACCOUNT", "LRCH003CURR0"}};
  EXPECT_THAT(Order(kRival, "B", "92.4", "1", larchfield), StartsWith("(101)"));
  EXPECT_THAT(Order(kRival, "B", "92.3", "1", {{"TRDACCFIRMID", kRival.firm}}), StartsWith("(101)"));
  const std::pair<const PracticeUser*, TextRecord> refused[] = {
      {&kRival, {{"TRDACCFIRMID", "LRCH00300000"}}},
      {&kRival, {{"TRDACCFIRMID", kTrader.firm}, {"ACCOUNT", kTrader.account}}},
      {&kTrader, larchfield},
  };
  std::vector<std::string> answers;
  for (const auto& [user, change] : refused) {
    try {
      Order(*user, "B", "92.5", "1", change);
    } catch (const Refusal& refusal) {
      answers.push_back(refusal.what());
    }
  }

  EXPECT_THAT(answers, ElementsAre(HasSubstr("(309) Firm LRCH00300000 has no trading account 'HRBR002CURR0'"),
                                   HasSubstr("(309) Firm HRBR00200000 does not clear for firm NRTH00100000"),
                                   HasSubstr("(309) Firm NRTH00100000 does not clear for firm LRCH00300000")));
  // The order is the cleared firm's, and the firm that clears for it sees it and the firm's accounts.
  EXPECT_THAT(
      Show("ORDERS", {"USERID", "FIRMID", "ACCOUNT", "BANKACCID"}),
      ElementsAre("RIVAL LRCH00300000 LRCH003CURR0 LRCH00300001", "RIVAL HRBR00200000 HRBR002CURR0 HRBR00200001"));
  const auto market = exchange.Lock();
  const auto seen = [&](const PracticeUser& user, const char* table) {
    const Call call{market->User(user.id), {}};
    const Table& rows = (*market)[table];
    std::vector<std::string> firms;
    for (const Row& row : rows.Rows()) {
      if (market->Shows(rows.Definition(), row, call)) firms.push_back(row["FIRMID"].Text());
    }
    return firms;
  };
  EXPECT_THAT(seen(kRival, "TRDACC"), ElementsAre(kRival.firm, "LRCH00300000"));
  EXPECT_THAT(seen(kRival, "ORDERS"), ElementsAre("LRCH00300000", kRival.firm));
  EXPECT_THAT(seen(kTrader, "TRDACC"), ElementsAre(kTrader.firm, kTrader.firm));
  EXPECT_THAT(seen(kTrader, "ORDERS"), IsEmpty());

  exchange.Execute(kOperator.id, "OPR_FIRM_SUSP", {{"FIRMID", "LRCH00300000"}});
  EXPECT_THAT([&] { Order(kRival, "B", "92.4", "1", larchfield); },
              ThrowsMessage<Refusal>(HasSubstr("(304) Firm LRCH00300000 is suspended")));
}

TEST_F(Trading, KeepsTheOldOrderWhenItsAmendmentIsRefused) {
  Order(kTrader, "B", "92.4", "1");
  EXPECT_THROW(Order(kTrader, "B", "92.401", "2", {{"ORDERNO", "100001"}}, "AMEND_ORDER"), Refusal);
  EXPECT_THAT(BookLevels(), ElementsAre("B 92.4 1"));
  Order(kTrader, "B", "92.45", "2", {{"ORDERNO", "100001"}}, "AMEND_ORDER");
  EXPECT_THAT(BookLevels(), ElementsAre("B 92.45 2"));

  const std::tuple<const PracticeUser*, const char*, TextRecord, const char*> refused[] = {
      {&kTrader, "S", {}, "(303) An amendment keeps the order's instrument, direction and account"},
      {&kTrader, "B", {{"SECCODE", "USDRUB_TOD"}}, "(303) An amendment keeps the order's instrument"},
      {&kTrader, "B", {{"ACCOUNT", "NRTH001CURR1"}}, "(303) An amendment keeps the order's instrument"},
      {&kManager, "B", {}, "(304) MANAGER is suspended"},
  };
  exchange.Execute(kOperator.id, "OPR_USER_SUSP", {{"USERID", kManager.id}});
  for (const auto& [user, side, change, refusal] : refused) {
    EXPECT_THAT([&] { Order(*user, side, "92.4", "1", With({{"ORDERNO", "100002"}}, change), "AMEND_ORDER"); },
                ThrowsMessage<Refusal>(HasSubstr(refusal)));
  }
  EXPECT_THAT(BookLevels(), ElementsAre("B 92.45 2"));
}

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

// Permissions without the trading bit, 4, and with it; a security on its board is named by SECUNIQ.
const TextRecord kNorthwick = {{"FIRMID", "NRTH00100000"}};
const TextRecord kNoTrading = {{"PERMISSION", "1011"}};
const TextRecord kTrading = {{"PERMISSION", "1111"}};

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

TEST_F(Trading, KeepsASuspensionOnLessThanTheWholeMarketInTheRowOfPermissionsOfItsScope) {
  Order(kTrader, "B", "92.4", "1");
  exchange.Execute(kOperator.id, "OPR_FIRM_PERMS", With(With(kNorthwick, kNoTrading), {{"BOARDID", "SDBP"}}));

  EXPECT_THAT(
      exchange.Execute(kOperator.id, "OPR_FIRM_SUSP", With(kNorthwick, {{"BOARDID", "DVNQ"}, {"WITHDRAW", "Y"}})),
      StartsWith("(100) Firm suspended, 1 order withdrawn"));
  EXPECT_THAT(Show("FIRM_PERMS", {"BOARDID", "STATUS"}, kNorthwick), ElementsAre(" A", "SDBP A", "DVNQ S"));
  exchange.Execute(kOperator.id, "OPR_FIRM_SUSP", With(kNorthwick, {{"BOARDID", "SDBP"}}));
  exchange.Execute(kOperator.id, "OPR_FIRM_PERMS", With(With(kNorthwick, kNoTrading), {{"BOARDID", "SDBP"}}));
  EXPECT_THAT(Show("FIRM_PERMS", {"BOARDID", "PERMSCODE", "STATUS"}, kNorthwick),
              ElementsAre(" 15 A", "SDBP 11 S", "DVNQ 15 S"))
      << "a new row keeps the permissions of the closest wider one";
  EXPECT_THAT(Show("FIRMS", {"STATUS"}, kNorthwick), ElementsAre("A"));
  EXPECT_THAT(Show("ORDERS", {"STATUS"}), ElementsAre("W"));

  EXPECT_THAT(exchange.Execute(kOperator.id, "OPR_FIRM_UNSUSP", With(kNorthwick, {{"BOARDID", "DVNQ"}})),
              StartsWith("(100) Firm unsuspended"));
  EXPECT_THAT(Show("FIRM_PERMS", {"BOARDID", "STATUS"}, kNorthwick), ElementsAre(" A", "SDBP S", "DVNQ A"));
  EXPECT_THAT([&] { exchange.Execute(kOperator.id, "OPR_USER_UNSUSP", {{"USERID", kTrader.id}, {"BOARDID", "DVNQ"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(303) There is no such suspension to lift")));

  // A suspension on the whole market is the firm's own, as before.
  exchange.Execute(kOperator.id, "OPR_FIRM_SUSP", kNorthwick);
  EXPECT_THAT(Show("FIRMS", {"STATUS"}, kNorthwick), ElementsAre("S"));
  EXPECT_THAT(Show("FIRM_PERMS", {"STATUS"}, kNorthwick), ElementsAre("A", "S", "A"));
}

/// An operator's transaction, and what the exchange answers or refuses it with.
struct OperatorCommand {
  const char* transaction;
  TextRecord params;
  const char* answer;
};

TEST_F(Trading, AnswersTheOperatorWithWhatEachSuspensionPermissionAndTimeEventDid) {
  const OperatorCommand commands[] = {
      {"OPR_SEC_SUSP", {{"SECCODE", "USDRUB_TOM"}}, "(100) Instrument suspended"},
      {"OPR_SEC_UNSUSP", {{"SECCODE", "USDRUB_TOM"}}, "(100) Instrument unsuspended"},
      {"OPR_SEC_STATUS", {{"SECCODE", "USDRUB_TOM"}, {"STATUS", "N"}}, "(100) Instrument changed"},
      {"OPR_BOARD_SUSP", {{"BOARDID", "SDBP"}}, "(100) Board suspended"},
      {"RFS_OPR_FIRM_SUSP", {{"FIRMID", kRival.firm}}, "(100) Firm suspended"},
      {"RFS_OPR_FIRM_UNSUSP", {{"FIRMID", kRival.firm}}, "(100) Firm unsuspended"},
      {"RFS_OPR_USER_SUSP", {{"USERID", kRival.id}}, "(100) User suspended"},
      {"RFS_OPR_SEC_SUSP", {{"SECCODE", "USDRUB_TOM"}}, "(100) Instrument suspended"},
      {"RFS_SET_LIQUIDITY_PROVIDER", {{"USERID", kRival.id}, {"RFSLP", "N"}}, "(100) Liquidity provider reset"},
      {"RFS_USER_PERM", {{"USERID", kRival.id}, {"SECCODE", "USDRUB_TOM"}, {"ACCESS", "N"}}, "(100) Permissions set"},
      {"RFS_TRDTIME_SET", {{"TIME", "120000"}, {"EVENTTYPE", "C"}}, "(100) Time event set"},
      {"RFS_TRDTIME_RESET", {{"TIME", "120000"}, {"EVENTTYPE", "C"}}, "(100) Time event reset"},
      {"ALGO_OPR_USER_SUSP", {{"USERID", kTrader.id}}, "(100) User suspended"},
  };
  for (const auto& [transaction, params, answer] : commands) {
    EXPECT_EQ(exchange.Execute(kOperator.id, transaction, params), answer) << transaction;
  }
}

TEST_F(Trading, RefusesTheOperatorASuspensionPermissionOrTimeEventOfAScopeThatTheExchangeDoesntKnow) {
  const OperatorCommand commands[] = {
      {"OPR_FIRM_SUSP", With(kNorthwick, {{"BOARDID", "DVNX"}}), "(302) Unknown board DVNX"},
      {"OPR_USER_SUSP", {{"USERID", kTrader.id}, {"MARKETID", "BOND"}}, "(302) Unknown market BOND"},
      {"OPR_FIRM_PERMS", With(With(kNorthwick, kNoTrading), {{"INSTRID", "GOLD"}}),
       "(302) Unknown group of instruments GOLD"},
      {"OPR_USER_PERMS",
       {{"USERID", kTrader.id}, {"SECCODE", "USDRUB_TOX"}, {"PERMISSION", "1011"}},
       "(305) Unknown instrument USDRUB_TOX"},
      // An instrument is named on a board that trades it.
      {"OPR_FIRM_PERMS", With(With(kNorthwick, kNoTrading), {{"BOARDID", "CNGD"}, {"SECCODE", "USDRUB_TOD"}}),
       "(305) Unknown instrument USDRUB_TOD"},
      {"OPR_FIRM_PERMS", With(With(kNorthwick, kNoTrading), {{"SECUNIQ", "0SDBPUSDRUB_TOX"}}),
       "(305) Unknown instrument 0SDBPUSDRUB_TOX"},
      {"OPR_TIME_SET", {{"TIME", "120000"}, {"TYPE", "G"}, {"BOARDID", "DVNX"}}, "(302) Unknown board DVNX"},
      {"RFS_FIRM_PERM",
       {{"FIRMID", kRival.firm}, {"SECCODE", "USDRUB_TOX"}, {"ACCESS", "N"}},
       "(305) Unknown instrument USDRUB_TOX"},
      {"RFS_USER_PERM",
       {{"USERID", kRival.id}, {"SECCODE", "USDRUB_TOX"}, {"ACCESS", "N"}},
       "(305) Unknown instrument USDRUB_TOX"},
      {"RFS_TRDTIME_SET", {{"TIME", "120000"}, {"EVENTTYPE", "C"}, {"BOARDID", "DVNQ"}}, "(302) Unknown board DVNQ"},
      {"RFS_TRDTIME_SET",
       {{"TIME", "120000"}, {"EVENTTYPE", "C"}, {"SECCODE", "USDRUB_TOX"}},
       "(305) Unknown instrument USDRUB_TOX"},
  };
  const auto permissions = exchange.Select("FIRM_PERMS");
  for (const auto& [transaction, params, refusal] : commands) {
    EXPECT_THAT([&] { exchange.Execute(kOperator.id, transaction, params); },
                ThrowsMessage<Refusal>(HasSubstr(refusal)))
        << transaction;
  }
  EXPECT_EQ(exchange.Select("FIRM_PERMS"), permissions);
  EXPECT_THAT(exchange.Select("RFS_TRADETIME", {{"TIME", "120000"}}), IsEmpty());
}

TEST_F(Trading, WithdrawsOnASuspensionOfAUserOnlyTheOrdersThatItCovers) {
  Order(kTrader, "B", "92.4", "1");
  Order(kTrader, "B", "92.4", "1", {{"SECCODE", "USDRUB_TOD"}});

  EXPECT_THAT(exchange.Execute(kOperator.id, "OPR_USER_SUSP",
                               {{"USERID", kTrader.id}, {"SECUNIQ", "0DVNQUSDRUB_TOD"}, {"WITHDRAW", "Y"}}),
              StartsWith("(100) User suspended, 1 order withdrawn"));
  EXPECT_THAT(Show("ORDERS", {"SECCODE", "STATUS"}), ElementsAre("USDRUB_TOM O", "USDRUB_TOD W"));
  EXPECT_THAT(Show("USER_PERMS", {"SECUNIQ", "PERMSCODE", "STATUS"}, {{"USERID", kTrader.id}}),
              ElementsAre(" 15 A", "0DVNQUSDRUB_TOD 15 S"));
}

TEST_F(Trading, HoldsInTheRowOfASuspensionOfAUserWithoutPermissionsWhatHeMayDoWithoutThem) {
  exchange.Execute(kOperator.id, "OPR_USER_SUSP", {{"USERID", kRival.id}, {"BOARDID", "DVNQ"}});
  EXPECT_THAT(Show("USER_PERMS", {"BOARDID", "PERMSCODE", "STATUS"}, {{"USERID", kRival.id}}),
              ElementsAre("DVNQ 15 S"));

  // Permissions given him later over the whole market leave the board's row as it stands.
  exchange.Execute(kOperator.id, "OPR_USER_PERMS", With({{"USERID", kRival.id}}, kNoTrading));
  exchange.Execute(kOperator.id, "OPR_USER_UNSUSP", {{"USERID", kRival.id}, {"BOARDID", "DVNQ"}});
  EXPECT_THAT(Order(kRival, "B", "92.4", "1"), StartsWith("(101)"));
}

TEST_F(Trading, RefusesAnOrderThatWouldTakeTheSingleLimitBelowItsFirstLimitUnlessTheAccountMayBreakIt) {
  // The own funds are worth some 892 million roubles at their worst prices: 9000 lots at 92.5 cost 832.5 million.
  EXPECT_THAT(Order(kTrader, "B", "92.5", "9000"), StartsWith("(101)"));
  EXPECT_THAT(Order(kTrader, "B", "92.5", "9500", {{"ORDERNO", "100001"}}, "AMEND_ORDER"), StartsWith("(101)"))
      << "the amended order's payment no longer counts";
  EXPECT_THAT([&] { Order(kTrader, "B", "92.5", "1000"); },
              ThrowsMessage<Refusal>(AllOf(HasSubstr("(308) The single limit of settlement account 'NRTH00100001'"),
                                           HasSubstr(" RUB, below 0.00 RUB"))));
  EXPECT_THAT([&] { Order(kTrader, "B", "0", "1000", {{"MKTLIMIT", "M"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(308)")))
      << "at the last price";
  EXPECT_THAT(Show("ORDERS", {"STATUS", "BALANCE"}), ElementsAre("W 9000", "O 9500"));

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
    // 10,000 lots at 92.5 cost more than the own funds are worth to the single limit.
    TextRecord terms = With(kDollar, {{"ACCOUNT", kTrader.account},
                                      {"BUYSELL", "B"},
                                      {"PRICE", "92.5"},
                                      {"QUANTITY", "10000"},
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

// The practice trader's settlement account holds 500 million roubles, 2 million dollars and 1 million euros, and may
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
           {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}, {"LIMIT1", "1500000"}, {"LIMIT1SET", "Y"}}}},
         "S",
         With(Lots("USDRUB_TOM", "92.5", "500001"), {{"SECBOARD", "CNGD"}, {"CPFIRMID", kRival.firm}}),
         "planned USD would fall to 1,499,999.00, below 1,500,000.00",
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
         Lots("USDRUB_TOM", "92.5", "1001"),
         "planned USD would fall to 999,000.00, below 1,000,000.00"},
        {"LimitAboveNothingKeepsAReserveOfThePaidCurrency",
         {},
         "B",
         Lots("EURUSD_SPT", "1.0838", "1000"),
         "planned USD would fall to 916,200.00, below 1,000,000.00"},
        {"SwapBoughtSellsOnItsFirstLeg",
         {},
         "B",
         Lots("USD_TODTOM", "0.0325", "11"),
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
      {kOperator, "SET_BANKACC_FCLIMIT1", dollars, "LIMIT1", "2000000", "2000000.01",
       "(308) The planned USD of settlement account 'NRTH00100001' is 2,000,000.00, below the limit of 2,000,000.01"},
      {kManager, "SET_BANKACC_FCLIMIT2", dollars, "LIMIT2", "2000000", "2000000.01", "(308) The planned USD"},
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

TEST_F(Trading, PositionsFollowOrdersAndTrades) {
  const auto position = [&](const char* currency) {
    return Show("POSITIONS", {"CURRENTPOS", "ORDERBUY", "ORDERSELL", "PLANNEDPOS"},
                {{"BANKACCID", "NRTH00100001"}, {"TAG", "CASH"}, {"CURRCODE", currency}})
        .at(0);
  };
  Order(kTrader, "B", "92.5", "10");
  Order(kRival, "S", "92.5", "4");
  EXPECT_EQ(position("USD"), "2004000 6000  2004000");
  EXPECT_EQ(position("RUB"), "499630000  555000 499075000");

  exchange.Execute(kTrader.id, "WD_ORDER", {{"ORDERNO", "100001"}});
  EXPECT_EQ(position("RUB"), "499630000  0 499630000");
  // Nothing is left to settle: the day's risk positions hold what the deposits do.
  EXPECT_THAT(Show("RM_POSN", {"ASSET", "VALUE", "BALANCE", "PLANNEDCOVERED"}, {{"BANKACCID", "NRTH00100001"}}),
              testing::IsSupersetOf({"RUB 0 499630000 499630000", "USD 0 2004000 2004000"}));
}

TEST_F(Trading, AsksAHundredthOfAPercentOfAnOrdersValueAsItsCommissionAndAtLeastARouble) {
  const std::pair<TextRecord, const char*> cases[] = {
      {With(kDollar, {{"PRICE", "92"}, {"QUANTITY", "1"}}), "9.2"},
      {With(kDollar, {{"SECBOARD", "CNGD"}, {"PRICE", "92.5"}, {"QUANTITY", "1"}}), "1"},
      // A swap's value is that of its first leg, at the instrument's base price.
      {{{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}, {"PRICE", "0.0325"}, {"QUANTITY", "1"}}, "925"},
  };
  for (const auto& [order, commission] : cases) {
    for (const char* table : {"COMMISSION_ORDER", "COMMISSION_NEGDEAL"}) {
      EXPECT_THAT(Show(table, {"COMMISSION"}, With(order, {{"EXTREF", "1"}, {"BUYSELL", "S"}})),
                  ElementsAre(commission))
          << table << ' ' << order.at("SECBOARD") << ' ' << order.at("SECCODE");
    }
  }
  // The hidden lots of an order, as it is charged once entered.
  const TextRecord iceberg = With(kDollar, {{"EXTREF", "2"}, {"BUYSELL", "S"}, {"PRICE", "92"}, {"QUANTITY", "1"}});
  EXPECT_THAT(Show("COMMISSION_ORDER", {"COMMISSION"}, With(iceberg, {{"HIDDEN", "2"}})), ElementsAre("27.6"));
  Order(kTrader, "S", "92", "1", {{"HIDDEN", "2"}});
  EXPECT_THAT(Show("ORDERS", {"COMMISSION"}), ElementsAre("27.6"));
  // An order of more lots than the exchange takes has none, however many digits the user typed.
  for (const char* lots : {"0", "1000001", "999999999999999999"}) {
    EXPECT_THAT(Show("COMMISSION_ORDER", {"COMMISSION"}, With(iceberg, {{"QUANTITY", lots}, {"HIDDEN", "0"}})),
                IsEmpty())
        << lots;
  }
  // Nor has one of a greater value than the exchange takes, a hundred billion roubles, however large its price.
  const std::tuple<const char*, const char*, std::vector<std::string>> values[] = {
      {"100", "1000000", {"10000000"}},
      {"100.0025", "1000000", {}},
      {"-100", "1000000", {"10000000"}},
      {"-100.0025", "1000000", {}},
      {"0", "1000000", {"1"}},
      {"9223372036854775807", "1", {}},
      {"9223372036854775807", "1000000", {}},
      {"-9223372036854775807", "1000000", {}},
  };
  for (const auto& [price, lots, commission] : values) {
    EXPECT_EQ(Show("COMMISSION_ORDER", {"COMMISSION"}, With(iceberg, {{"PRICE", price}, {"QUANTITY", lots}})),
              commission)
        << price << " × " << lots;
  }
}

TEST_F(Trading, RefusesAnOrderWorthMoreThanAHundredBillionRoublesHoweverLargeItsPrice) {
  // Without a price of the day before the instrument has no price limits, and any price reaches the check of value.
  exchange.Put("SECURITIES", With(kDollar, {{"PREVPRICE", ""}}));
  const std::tuple<const char*, const char*, bool> orders[] = {
      {"100", "1000000", false},     {"100.0025", "1000000", true},      {"100000000", "1", false},
      {"100000000.0025", "1", true}, {"9223372036854775807", "1", true}, {"9223372036854775807", "1000000", true},
  };
  for (const auto& [price, lots, refused] : orders) {
    EXPECT_EQ(AnswerTo([&] { return Order(kTrader, "B", price, lots); }).find("(308) The order's value is too large") !=
                  std::string::npos,
              refused)
        << price << " × " << lots;
  }
  // A swap's value is that of its first leg, though its positions take what its legs' difference costs at its price.
  const TextRecord swap = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}};
  exchange.Put("SECURITIES", With(swap, {{"PREVPRICE", ""}}));
  for (const auto& [price, refused] :
       {std::pair{"0.0325", false}, {"9223372036854775807", true}, {"-9223372036854775807", true}}) {
    const std::string answer = AnswerTo([&] { return Order(kTrader, "B", price, "1", swap, "ORDER_SWAP"); });
    EXPECT_EQ(answer.find("(308) The order's value is too large") != std::string::npos, refused) << price;
  }
}

TEST_F(Trading, WorksOutARepoOrdersInterestOnlyWhereItStaysWithinTheLargestNumber) {
  const auto repo = [&](const char* value, const char* rate, const char* term) {
    return Show("REPOORDER_PARAMS", {"INTERIMPOSITIONTYPE", "RM_VALUE", "REPO2VALUE"},
                With(kDollar, {{"EXTREF", "1"}, {"VALUE", value}, {"REPORATE", rate}, {"REPOTERM", term}}));
  };
  // A year's interest at 7.3% is 73 roubles of a thousand, and a day's 0.2.
  EXPECT_THAT(repo("1000", "7.3", "1"), ElementsAre("B 7.3 1000.2"));
  EXPECT_THAT(repo("1000", "-7.3", "1"), ElementsAre("B -7.3 999.8"));
  EXPECT_THAT(repo("0", "7.3", "1"), ElementsAre("B 7.3 0"));
  // A hundred trillion roubles at a hundred million percent over 9999 days is beyond it.
  EXPECT_THAT(repo("99999999999999.99", "99999999", "9999"), IsEmpty());
  EXPECT_THAT(repo("-9223372036854775807", "2", "1"), IsEmpty());
  // The largest value, and what it pays back with a day's interest, which passes it.
  EXPECT_THAT(repo("9223372036854775807", "0", "1"), ElementsAre("B 0 9223372036854775807"));
  EXPECT_THAT(repo("9223372036854775807", "0.0001", "1"), IsEmpty());

  // A term is whole days, as many as its four digits hold.
  EXPECT_THAT(repo("1000", "7.3", "9999"), SizeIs(1));
  EXPECT_THAT(repo("1000", "7.3", "0"), IsEmpty());
  for (const char* term : {"10000", "4294967297", "-1", "1.5"}) {
    EXPECT_THAT([&] { repo("1000", "7.3", term); },
                ThrowsMessage<Refusal>(HasSubstr("(303) Invalid value '" + std::string(term) + "' for REPOTERM")));
  }
}

TEST(SettleCodes, CarryTheTimeOfDayAtWhichTheExchangeWorkedThemOut) {
  // A client asks again for codes older than five minutes.
  auto now = std::chrono::system_clock::time_point(std::chrono::hours(500'000));
  Exchange exchange{{.emptyBooks = true, .clock = [&now] { return now; }}};
  EXPECT_THAT(Show(exchange, "SEC_SETTLECODE", {"UPDATETIME"}, kDollar), ElementsAre("80000"));
  now += std::chrono::minutes(10);
  EXPECT_THAT(Show(exchange, "SEC_SETTLECODE", {"UPDATETIME"}, kDollar), ElementsAre("81000"));
}

TEST(Crowd, TheSameSeedGivesTheSameMarketAndItStaysSound) {
  const auto clock = [] { return std::chrono::system_clock::time_point(std::chrono::hours(500'000)); };
  Exchange first({.seed = 7, .clock = clock});
  Exchange second({.seed = 7, .clock = clock});
  first.Step(3000);
  second.Step(3000);

  EXPECT_THAT(first.Select("ALL_TRADES"), ElementsAreArray(second.Select("ALL_TRADES")));
  EXPECT_GT(first.Select("ALL_TRADES").size(), 300u);
  for (const TextRecord& security : first.Select("SECURITIES", {{"SECBOARD", "DVNQ"}})) {
    EXPECT_LT(std::stod(security.at("BID")), std::stod(security.at("OFFER"))) << security.at("SECCODE");
  }
}

}  // namespace
}  // namespace simulator
