#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/simulator/exchange/support/Trading.h"

namespace simulator {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using testing::ThrowsMessage;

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

TEST_F(Trading, DealsFixingOrdersWithEachOtherAtTheFixingPriceAndItsMargin) {
  const TextRecord fixing = {{"SECCODE", "USDRUB_FIX"}};
  const TextRecord margined = {{"SECCODE", "USDRUB_WAPV"}};
  Order(kRival, "S", "0", "5", fixing);
  EXPECT_THAT(Order(kTrader, "B", "0", "3", fixing), HasSubstr("3 matched"));
  // A margin over the fixing may be below nought; a buy meets a sell whose margin is no higher.
  Order(kRival, "S", "-0.05", "2", margined);
  EXPECT_THAT(Order(kTrader, "B", "-0.1", "2", margined), Not(HasSubstr("matched")));
  EXPECT_THAT(Order(kTrader, "B", "0", "1", margined), HasSubstr("1 matched"));
  // A resting order deals at the central rate of the trade, which the exchange may set anew.
  exchange.Put("ASSETS", {{"ASSET", "USD"}, {"RCRUB", "93.1"}});
  Order(kTrader, "B", "0", "2", fixing);

  EXPECT_THAT(Show("TRADES", {"SECCODE", "PRICE", "QUANTITY", "VALUE"}, {{"BUYSELL", "B"}}),
              ElementsAre("USDRUB_FIX 92.5 3 277500", "USDRUB_WAPV 92.45 1 92450", "USDRUB_FIX 93.1 2 186200"));
  // An order shows the price that it named, so that it is copied, amended and withdrawn by it; its value is at the
  // fixing price of now.
  EXPECT_THAT(Show("ORDERS", {"SECCODE", "PRICE", "STATUS", "BALANCE", "VALUE"}, {{"USERID", kTrader.id}}),
              ElementsAre("USDRUB_FIX 0 M 0 277500", "USDRUB_WAPV -0.1 O 2 184800", "USDRUB_WAPV 0 M 0 92500",
                          "USDRUB_FIX 0 M 0 186200"));
  EXPECT_THAT(Show("SECURITIES", {"BID", "LAST"}, With(kDollar, margined)), ElementsAre("-0.1 92.45"));
  EXPECT_THAT(exchange.Execute(kTrader.id, "WD_ORDERS", With(margined, {{"CONDITION", "<"}, {"PRICE", "0"}})),
              StartsWith("(102) Orders withdrawn: 1\n"));
  EXPECT_THAT(Show("SECURITIES", {"BID"}, With(kDollar, margined)), ElementsAre(""));
  EXPECT_THAT(Show("PRICEMOVELIMIT", {"LOWERLIMIT", "UPPERLIMIT"}, With(kDollar, fixing)), IsEmpty());

  const std::pair<TextRecord, const char*> refused[] = {
      {With(fixing, {{"PRICE", "92.5"}}), "(307) A fixing order deals at the fixing price and names none"},
      {With(margined, {{"PRICE", "0.001"}}), "(307) The price is not a multiple"},
      {With(margined, {{"PRICE", "-93.1"}}), "(307) The margin takes the price to nought or below"},
  };
  for (const auto& [terms, refusal] : refused) {
    EXPECT_THAT([&] { Order(kTrader, "B", "0", "1", terms); }, ThrowsMessage<Refusal>(HasSubstr(refusal)));
  }
  EXPECT_THAT(
      [&] {
        exchange.Execute(
            kTrader.id, "ORDER",
            With(With(kDollar, margined), {{"BUYSELL", "B"}, {"QUANTITY", "1"}, {"ACCOUNT", kTrader.account}}));
      },
      ThrowsMessage<Refusal>(HasSubstr("(307) The order needs a margin over the fixing price")));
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

TEST_F(Trading, WritesARowOfTheTradingStatusHistoryAtEachChangeOfASecuritysStatusAtTheExchangesTime) {
  exchange.StartClockAt(Clock::At(20270104, 101500));
  const auto at = [&](int time, const char* transaction, const TextRecord& params) {
    exchange.MoveClockTo(Clock::At(20270104, time));
    exchange.Execute(kOperator.id, transaction, params);
  };
  const TextRecord tom = {{"SECCODE", "USDRUB_TOM"}};
  at(101600, "OPR_SEC_SUSP", tom);
  at(101700, "OPR_SEC_SUSP", tom);  // already suspended: no change
  at(101800, "OPR_BOARD_SUSP", {{"BOARDID", "SDBP"}});
  at(101900, "OPR_SEC_UNSUSP", tom);  // DVNQ trades again; SDBP stays suspended with its board
  at(102000, "OPR_BOARD_UNSUSP", {{"BOARDID", "SDBP"}});
  at(102100, "OPR_SEC_STATUS", {{"SECCODE", "USDRUB_TOM"}, {"STATUS", "N"}});
  at(102200, "OPR_SEC_CLOSE", kDollar);
  at(102300, "OPR_SEC_NORMAL", kDollar);

  const std::vector<std::string> fields = {"TIME", "SECCODE", "TRADINGSTATUS", "EVENTTYPE"};
  EXPECT_THAT(Show("TRADINGSTATUS", fields, kDollar),
              ElementsAre("101600 USDRUB_TOM S S", "101900 USDRUB_TOM A R", "102100 USDRUB_TOM N C",
                          "102200 USDRUB_TOM S G", "102300 USDRUB_TOM A 4"));
  EXPECT_THAT(Show("TRADINGSTATUS", fields, {{"SECBOARD", "SDBP"}}),
              ElementsAre("101600 USDRUB_TOM S S", "102000 USDRUB_TOM A E", "102100 USDRUB_TOM N C"));
  // An instrument is suspended on every board that trades it.
  EXPECT_THAT(Show("TRADINGSTATUS", {"SECBOARD"}, {{"TIME", "101600"}}), SizeIs(5));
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

TEST_F(Trading, PositionsFollowOrdersAndTrades) {
  const auto position = [&](const char* currency) {
    return Show("POSITIONS", {"CURRENTPOS", "ORDERBUY", "ORDERSELL", "PLANNEDPOS"},
                {{"BANKACCID", "NRTH00100001"}, {"TAG", "CASH"}, {"CURRCODE", currency}})
        .at(0);
  };
  Order(kTrader, "B", "92.5", "10");
  Order(kRival, "S", "92.5", "4");
  // A figure that nothing has moved yet is nought, as one is once its order has gone.
  EXPECT_EQ(position("USD"), "6004000 6000 0 6004000");
  EXPECT_EQ(position("RUB"), "499630000 0 555000 499075000");

  exchange.Execute(kTrader.id, "WD_ORDER", {{"ORDERNO", "100001"}});
  EXPECT_EQ(position("RUB"), "499630000 0 0 499630000");
  // Nothing is left to settle: the day's risk positions hold what the deposits do.
  EXPECT_THAT(Show("RM_POSN", {"ASSET", "VALUE", "BALANCE", "PLANNEDCOVERED"}, {{"BANKACCID", "NRTH00100001"}}),
              testing::IsSupersetOf({"RUB 0 499630000 499630000", "USD 0 6004000 6004000"}));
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
  auto now = Clock::At(20270114, 80000);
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
    // The crowd leaves the fixings alone.
    if (!security.at("FIXINGDATE").empty()) continue;
    EXPECT_LT(std::stod(security.at("BID")), std::stod(security.at("OFFER"))) << security.at("SECCODE");
  }
}

}  // namespace
}  // namespace simulator
