#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/Simulator.h"
#include "simulator/exchange/serving/Structure.h"
#include "simulator/exchange/serving/SystemFront.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using testing::ThrowsMessage;

struct Rfs : testing::Test {
  /// 2000 dollars for the trader, for ten seconds.
  std::string Start(const TextRecord& more = {}) {
    const TextRecord terms = {{"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"},    {"DIRECTION", " "}, {"QUANTITY", "2"},
                              {"DURATION", "10"},   {"ACCOUNT", kTrader.account}, {"FULLAMOUNT", "N"}};
    return exchange.Execute(kTrader.id, "RFS_AUCTION_START", With(terms, more));
  }
  /// Lets the makers do what is due in that time.
  void Wait(std::chrono::milliseconds time) {
    for (auto left = time; left > 0ms; left -= 100ms) {
      now += 100ms;
      exchange.Step(0);
    }
  }
  /// Gives the single limit of a settlement account of Harbour a first limit that its money can't keep.
  void LimitHarbourBeyondItsMoney(const char* bankAcc = "HRBR00200001") { LimitBeyondItsMoney(kRival.firm, bankAcc); }
  /// Gives the single limit of a firm's settlement account a first limit that its money can't keep.
  void LimitBeyondItsMoney(const char* firm, const char* bankAcc) {
    exchange.Execute(kOperator.id, "SET_LIMIT1",
                     {{"FIRMID", firm},
                      {"TAG", "UTSL"},
                      {"BANKACCID", bankAcc},
                      {"CURRCODE", "RUB"},
                      {"LIMIT1", "1000000000000"},
                      {"ALLOWBREACH", "Y"}});
  }
  std::vector<std::string> Show(const char* table, const std::vector<std::string>& fields,
                                const TextRecord& where = {}) {
    return simulator::Show(exchange, table, fields, where);
  }

  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(500'000));
  Exchange exchange{{.emptyBooks = true, .clock = [this] { return now; }}};
};

TEST_F(Rfs, MakersStreamQuotesNearTheMarketAndTheTakerDealsOnTheBest) {
  EXPECT_THAT(Start(), HasSubstr("#5000000001 "));
  Wait(2s);
  const auto quotes = exchange.Select("RFS_QUOTES", {{"AUCTIONID", "5000000001"}, {"STATUS", "O"}});
  ASSERT_THAT(quotes, SizeIs(2));  // Harbour's and Larchfield's liquidity providers.
  for (const auto& quote : quotes) {
    EXPECT_GT(std::stod(quote.at("SELLPRICE")), std::stod(quote.at("BUYPRICE")));
    EXPECT_NEAR(std::stod(quote.at("SELLPRICE")), 92.5, 0.05);
  }
  const std::string offer = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  EXPECT_THAT(exchange.Select("RFS_QUOTEBOOK", {{"BUYSELL", "S"}}), SizeIs(testing::Ge(1)));
  // The trader's own account settles through the firm's first bank account.
  const auto netted = [&](const char* currency) {
    const auto rows = exchange.Select(
        "POSITIONS",
        {{"FIRMID", kTrader.firm}, {"BANKACCID", "NRTH00100001"}, {"CURRCODE", currency}, {"TAG", "CASH"}});
    return rows.empty() || rows.at(0).at("NETOBL").empty() ? 0.0 : std::stod(rows.at(0).at("NETOBL"));
  };
  const double dollars = netted("USD");
  const double roubles = netted("RUB");

  exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                   {{"AUCTIONID", "5000000001"},
                    {"SECBOARD", "RFSP"},
                    {"SECCODE", "USDRUB_TOM"},
                    {"BUYSELL", "B"},
                    {"QUANTITY", "2"},
                    {"PRICE", offer}});

  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS", "TRADEBUYSELL", "TRADENO"}), ElementsAre("M B 1"));
  EXPECT_THAT(Show("RFS_TRADES", {"BUYSELL", "FIRMID", "QUANTITY"}),
              ElementsAre("B NRTH00100000 2", testing::MatchesRegex("S (HRBR00200000|LRCH00300000) 2")));
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS"}), testing::UnorderedElementsAre("S", "F"));
  EXPECT_THAT(exchange.Select("RFS_QUOTEBOOK"), IsEmpty());
  EXPECT_DOUBLE_EQ(netted("USD") - dollars, 2000);
  EXPECT_NEAR(netted("RUB") - roubles, -2000 * std::stod(offer), 0.005);
}

TEST_F(Rfs, BothRobotsPriceBothSidesOfTheTradersFirstRequestOfFiveMillionDollarsAtOnce) {
  // What the terminal's request sheet sends at first: 5000 lots of 1000 dollars, either way, for half a minute.
  Start({{"QUANTITY", "5000"}, {"DURATION", "30"}, {"ANONYMOUS", "Y"}});
  Wait(1s);

  EXPECT_THAT(Show("RFS_QUOTES", {"USERID", "QUANTITY"}, {{"STATUS", "O"}, {"BUYSELL", " "}}),
              testing::UnorderedElementsAre("HRBRDESK 5000", "LRCHDESK 5000"));
  const auto auction = exchange.Select("RFS_AUCTIONS").at(0);
  EXPECT_NEAR(std::stod(auction.at("BESTBID")), 92.5, 0.05);
  EXPECT_NEAR(std::stod(auction.at("BESTOFFER")), 92.5, 0.05);
}

TEST_F(Rfs, TheRobotsKeepTheirPricesForSomeSecondsSoThatAPriceTakenAMomentAfterItShowsDeals) {
  Start({{"DURATION", "120"}});
  // When each best price came to show, and each robot's quote's prices and its refreshes.
  struct Shown {
    const char* field;
    std::string price;
    std::chrono::system_clock::time_point since;
  };
  std::map<std::string, Shown> best;
  std::vector<Shown> recent;
  std::set<std::string> gone;  // Prices that left sooner, and how many milliseconds after they showed.
  std::map<std::string, std::pair<std::string, std::string>> quoted;
  int moves = 0;
  int refreshes = 0;
  for (auto minute = now + 60s; now < minute;) {
    Wait(100ms);
    const auto auction = exchange.Select("RFS_AUCTIONS").at(0);
    for (const auto& [side, field] : {std::pair{"BESTBID", "BUYPRICE"}, std::pair{"BESTOFFER", "SELLPRICE"}}) {
      Shown& shown = best[side];
      if (auction.at(side) == shown.price) continue;
      shown = {field, auction.at(side), now};
      EXPECT_NEAR(std::stod(shown.price), 92.5, 5 * 0.0025 + 1e-9) << side;
      recent.push_back(shown);
    }
    // Each price stays to be taken for two seconds after it shows, though a better one may have come meanwhile.
    std::erase_if(recent, [&](const Shown& shown) { return now - shown.since > 2s; });
    for (const Shown& shown : recent) {
      if (exchange.Select("RFS_QUOTES", {{"STATUS", "O"}, {shown.field, shown.price}}).empty())
        gone.insert(std::string(shown.field) + " " + shown.price + " " + std::to_string((now - shown.since) / 1ms));
    }
    for (const auto& quote : exchange.Select("RFS_QUOTES", {{"STATUS", "O"}})) {
      auto& [prices, time] = quoted[quote.at("USERID")];
      const std::string now = quote.at("BUYPRICE") + " " + quote.at("SELLPRICE");
      moves += !prices.empty() && prices != now;
      refreshes += !time.empty() && time != quote.at("TIME");
      prices = now;
      time = quote.at("TIME");
    }
  }
  EXPECT_THAT(gone, IsEmpty());
  EXPECT_THAT(quoted, SizeIs(2));
  // Each robot moves now and then, and quotes anew more often than that at the prices it keeps.
  EXPECT_GE(moves, 6);
  EXPECT_GT(refreshes, 3 * moves);

  // The trader clicks a second and a half after the offer shows.
  const std::string offer = best["BESTOFFER"].price;
  for (auto limit = now + 30s; exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER") == offer && now < limit;)
    Wait(100ms);
  const std::string fresh = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  ASSERT_NE(fresh, offer);
  Wait(1500ms);
  EXPECT_THAT(exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                               {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"QUANTITY", "2"}, {"PRICE", fresh}}),
              StartsWith("(100) Trade 1 made"));
}

TEST_F(Rfs, ARobotKeepsAnOfferThatComesToShowAsTheBestWhenABetterOneLeavesThoughTheMarketMoves) {
  Start({{"DURATION", "300"}});
  Wait(1s);
  const auto offer = [&](const char* price) {
    exchange.Execute(
        kRival.id, "RFS_QUOTE_PLACE",
        {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"SELLPRICE", price}, {"ACCOUNT", kRival.account}});
  };
  // Harbour's maker quotes by hand, well below Larchfield's robot, and withdraws his offer at one moment or another
  // of the robot's holding its prices; every other time the trading system's market moves two steps just then.
  for (int round = 1; round <= 40; ++round) {
    offer("92.4");
    Wait(100ms * (round % 7 + 1));
    exchange.Execute(kRival.id, "RFS_QUOTES_WD", {{"AUCTIONID", "5000000001"}});
    const std::string shown = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
    if (round % 2 == 0) {
      const bool up = round % 4 == 0;
      exchange.Put("SECURITIES", {{"SECBOARD", "DVNQ"},
                                  {"SECCODE", "USDRUB_TOM"},
                                  {"BID", up ? "92.5025" : "92.4925"},
                                  {"OFFER", up ? "92.5075" : "92.4975"}});
    }
    for (int tick = 0; tick < 20; ++tick) {
      Wait(100ms);
      ASSERT_THAT(exchange.Select("RFS_QUOTES", {{"STATUS", "O"}, {"SELLPRICE", shown}}), SizeIs(1))
          << "round " << round << ": the robot's offer of " << shown << " left " << tick * 100 << " ms after it showed";
    }
  }
}

TEST_F(Rfs, TheBestPricesFollowEveryQuoteAtOnceAndATakeAtAPriceNoLongerQuotedIsRefused) {
  Start();
  Wait(1s);
  const auto best = [&] { return Show("RFS_AUCTIONS", {"STATUS", "BESTBID", "BESTOFFER"}).at(0); };
  const std::string robots = best();
  const std::string robotsBid = exchange.Select("RFS_AUCTIONS").at(0).at("BESTBID");
  const auto offer = [&](const char* price) {
    exchange.Execute(
        kRival.id, "RFS_QUOTE_PLACE",
        {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"SELLPRICE", price}, {"ACCOUNT", kRival.account}});
  };
  const auto take = [&](const char* price) {
    return exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                            {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"PRICE", price}});
  };
  // No step of the exchange's clock comes between a quote and what the next refresh of the auctions reads.
  offer("92");
  EXPECT_EQ(best(), "A " + robotsBid + " 92");
  offer("92.1");
  EXPECT_EQ(best(), "A " + robotsBid + " 92.1");
  exchange.Execute(kRival.id, "RFS_QUOTES_WD", {{"AUCTIONID", "5000000001"}});
  EXPECT_EQ(best(), robots);
  EXPECT_THAT([&] { take("92.1"); }, ThrowsMessage<Refusal>(HasSubstr("(307) No quote stands at 92.1000 any more")));

  offer("92.05");
  EXPECT_THAT(take("92.05"), StartsWith("(100) Trade 1 made"));
  EXPECT_EQ(best(), "M " + robotsBid + " 92.05") << "an auction keeps the best prices that it ended with";
  EXPECT_THAT(Show("RFS_TRADES", {"BUYSELL", "USERID", "PRICE"}), ElementsAre("B TRADER 92.05", "S RIVAL 92.05"));
}

TEST_F(Rfs, ARobotMakerQuotesOnlyWhereItsFirmAndItsUserMayQuote) {
  Start();
  Wait(1s);
  ASSERT_THAT(Show("RFS_QUOTES", {"USERID", "STATUS"}), testing::UnorderedElementsAre("HRBRDESK O", "LRCHDESK O"));
  // A denial refuses the standing quotes that it covers, and the robot quotes no more.
  exchange.Execute("OPERATOR", "RFS_FIRM_PERM", {{"FIRMID", kTrustee.firm}, {"ACCESS", "N"}});
  exchange.Execute("OPERATOR", "RFS_USER_PERM", {{"USERID", "HRBRDESK"}, {"SECCODE", "USDRUB_TOM"}, {"ACCESS", "N"}});
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS", "EXTMATCHRESULT"}), Each("R Denied by the exchange's operator"));
  Wait(2s);
  EXPECT_THAT(exchange.Select("RFS_QUOTES", {{"STATUS", "O"}}), IsEmpty());
  EXPECT_THAT(Show("RFS_AUCTIONS", {"BESTBID", "BESTOFFER"}), ElementsAre(" "));

  exchange.Execute("OPERATOR", "RFS_USER_PERM", {{"USERID", "HRBRDESK"}, {"SECCODE", "USDRUB_TOM"}, {"ACCESS", "Y"}});
  Wait(2s);
  EXPECT_THAT(Show("RFS_QUOTES", {"USERID"}, {{"STATUS", "O"}}), ElementsAre("HRBRDESK"));
  exchange.Execute("OPERATOR", "RFS_SET_LIQUIDITY_PROVIDER", {{"USERID", "HRBRDESK"}, {"RFSLP", "N"}});
  EXPECT_THAT(exchange.Select("RFS_QUOTES", {{"STATUS", "O"}}), IsEmpty());
  Wait(2s);
  EXPECT_THAT(exchange.Select("RFS_QUOTES", {{"STATUS", "O"}}), IsEmpty());
}

TEST_F(Rfs, TellsTheExchangesTimeAsTheTradingSystemDoes) {
  EXPECT_THAT(Show("RFS_SYSTIME", {"DATE", "TIME", "TRADESESSIONDATE"}),
              ElementsAre(Show("TESYSTIME", {"DATE", "TIME", "TRADESESSIONDATE"}).at(0)));
}

TEST_F(Rfs, AnAuctionEndsOnTimeOrWhenTheTakerStopsIt) {
  Start({{"DURATION", "2"}});
  Wait(1500ms);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("A"));
  // Its time is up before the exchange's clock has stepped on to end it: a take or a quote comes too late already.
  now += 600ms;
  const std::string offer = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  EXPECT_THAT(
      [&] {
        exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                         {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"PRICE", offer}});
      },
      ThrowsMessage<Refusal>(HasSubstr("(306) The auction has ended")));
  EXPECT_THAT(
      [&] {
        exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                         {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"SELLPRICE", "92.6"}, {"QUANTITY", "2"}});
      },
      ThrowsMessage<Refusal>(HasSubstr("(306) The auction has ended")));
  Wait(400ms);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("F"));
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS"}), Each("E"));

  Start();
  Wait(1s);
  exchange.Execute(kTrader.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", "5000000002"}});
  EXPECT_THAT(Show("RFS_AUCTIONS", {"AUCTIONID", "STATUS"}), ElementsAre("5000000001 F", "5000000002 C"));
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS"}, {{"AUCTIONID", "5000000002"}}), Each("C"));
}

TEST_F(Rfs, AnAuctionRunsToItsEndAcrossMidnight) {
  now = Clock::At(20261231, 235955);
  Start();
  Wait(2s);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS", "ENDTIME"}), ElementsAre("A 5"));
  EXPECT_THAT(exchange.Select("RFS_QUOTES", {{"STATUS", "O"}}), SizeIs(2));
  Wait(6s);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("A"));
  Wait(3s);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("F"));
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS"}), Each("E"));
}

TEST_F(Rfs, RefusesWhatCantBeTraded) {
  // The limits are in the units that the taker types: a lot of dollars holds a thousand, one of gold a gram.
  const std::string dollars = "(308) The amount must be from 1,000 to 10,000,000,000 USD";
  for (const auto& [code, lots, refusal] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"USDRUB_TOM", "10000001", dollars},
           {"USDRUB_TOM", "0", dollars},
           {"GLDRUB_TOM", "10000000001", "(308) The amount must be from 1 to 10,000,000,000 g"}}) {
    EXPECT_THAT([&] { Start({{"SECCODE", code}, {"QUANTITY", lots}}); }, ThrowsMessage<Refusal>(HasSubstr(refusal)))
        << code << " " << lots;
  }
  EXPECT_THAT([&] { Start({{"SECCODE", "CHFRUB_TOM"}}); }, ThrowsMessage<Refusal>(HasSubstr("Unknown instrument")));
  EXPECT_THAT([&] { Start({{"ACCOUNT", kRival.account}}); },
              ThrowsMessage<Refusal>(HasSubstr("(309) Firm NRTH00100000 has no trading account 'HRBR002CURR0'")));
  exchange.Execute("OPERATOR", "RFS_FIRM_PERM", {{"FIRMID", kTrader.firm}, {"SECCODE", "EURRUB_TOM"}, {"ACCESS", "N"}});
  EXPECT_THAT([&] { Start({{"SECCODE", "EURRUB_TOM"}}); }, ThrowsMessage<Refusal>(HasSubstr("may not trade")));

  Start();
  Wait(1s);
  const auto take = [&](const char* price) {
    exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE", {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"PRICE", price}});
  };
  // The price with the instrument's decimals, or with its own where it has more.
  EXPECT_THAT([&] { take("1"); }, ThrowsMessage<Refusal>(HasSubstr("No quote stands at 1.0000 any more")));
  EXPECT_THAT([&] { take("1.00005"); }, ThrowsMessage<Refusal>(HasSubstr("No quote stands at 1.00005 any more")));
  const auto quote = [&](const TextRecord& sides) {
    exchange.Execute(kRival.id, "RFS_QUOTE_PLACE", With({{"AUCTIONID", "5000000001"}, {"QUANTITY", "2"}}, sides));
  };
  EXPECT_THAT([&] { quote({{"BUYSELL", " "}, {"BUYPRICE", "92"}}); }, ThrowsMessage<Refusal>(HasSubstr("lacks")));
  EXPECT_THAT([&] { quote({{"BUYSELL", "X"}, {"BUYPRICE", "92"}, {"SELLPRICE", "93"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(303) Invalid direction")));
  EXPECT_THAT([&] { quote({{"BUYSELL", " "}, {"BUYPRICE", "93"}, {"SELLPRICE", "92"}}); },
              ThrowsMessage<Refusal>(HasSubstr("below the bid")));
  for (const auto& [price, refusal] :
       {std::pair{"92.601", "(307) The price is not a multiple of the price step 0.0025"},
        {"120.0025", "(307) The price is outside the limits 70.0000 - 120.0000"},
        {"-92.5", "(307) The price must be above zero"}}) {
    EXPECT_THAT([&] { quote({{"BUYSELL", "S"}, {"SELLPRICE", price}}); }, ThrowsMessage<Refusal>(HasSubstr(refusal)))
        << price;
    EXPECT_THAT([&] { quote({{"BUYSELL", "B"}, {"BUYPRICE", price}}); }, ThrowsMessage<Refusal>(HasSubstr(refusal)))
        << price;
  }
  quote({{"BUYSELL", "S"}, {"SELLPRICE", "92.6"}});
  EXPECT_THAT(Show("RFS_QUOTES", {"BUYSELL", "SELLPRICE"}, {{"USERID", kRival.id}, {"STATUS", "O"}}),
              ElementsAre("S 92.6"));
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("A"));
  EXPECT_THAT([&] { exchange.Execute(kRival.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", "5000000001"}}); },
              ThrowsMessage<Refusal>(HasSubstr("another user's")));
  exchange.Execute(kTrader.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", "5000000001"}});
  EXPECT_THAT([&] { take("92.5"); }, ThrowsMessage<Refusal>(HasSubstr("The auction has ended")));

  // The least amount of an instrument is in units, of which a lot of yuan holds a thousand.
  exchange.Put("RFS_SECURITIES", {{"SECBOARD", "RFSP"}, {"SECCODE", "CNYRUB_TOM"}, {"MINQTY", "5000"}});
  EXPECT_THAT(
      [&] { Start({{"SECCODE", "CNYRUB_TOM"}, {"QUANTITY", "4"}}); },
      ThrowsMessage<Refusal>(HasSubstr("(308) The amount is below the instrument's least amount of 5,000 CNY")));
  EXPECT_THAT(Start({{"SECCODE", "CNYRUB_TOM"}, {"QUANTITY", "5"}}), HasSubstr("#5000000002 "));
  // Precious metals are typed in grams, and the ounce asset in troy ounces.
  exchange.Put("RFS_SECURITIES", {{"SECBOARD", "RFSP"}, {"SECCODE", "GLDRUB_TOM"}, {"MINQTY", "100"}});
  for (const auto& [unit, refusal] : std::vector<std::pair<std::string, std::string>>{
           {"GLD", "(308) The amount is below the instrument's least amount of 100 g"},
           {"XAU", "(308) The amount is below the instrument's least amount of 100 oz"}}) {
    exchange.Put("RFS_SECURITIES", {{"SECBOARD", "RFSP"}, {"SECCODE", "GLDRUB_TOM"}, {"FACEUNIT", unit}});
    EXPECT_THAT([&] { Start({{"SECCODE", "GLDRUB_TOM"}, {"QUANTITY", "99"}}); },
                ThrowsMessage<Refusal>(HasSubstr(refusal)))
        << unit;
  }
}

TEST_F(Rfs, AnOperatorStopsAnybodysAuctionAndAWithdrawalOrAQuoteNamesAKnownOne) {
  Start();
  EXPECT_THAT(exchange.Execute("OPERATOR", "RFS_AUCTION_CANCEL", {{"AUCTIONID", "5000000001"}}),
              StartsWith("(100) RFS #5000000001 stopped"));
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("C"));
  EXPECT_THAT([&] { exchange.Execute("OPERATOR", "RFS_AUCTION_TAKE", {{"AUCTIONID", "5000000001"}}); },
              ThrowsMessage<Refusal>(HasSubstr("another user's")));
  EXPECT_THAT([&] { exchange.Execute(kRival.id, "RFS_QUOTES_WD", {{"AUCTIONID", "5000000009"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(310) Unknown auction 5000000009")));
  EXPECT_THAT(
      [&] {
        exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                         {{"AUCTIONID", "5000000009"}, {"BUYSELL", "S"}, {"SELLPRICE", "92.6"}});
      },
      ThrowsMessage<Refusal>(HasSubstr("(310) Unknown auction 5000000009")));
}

TEST_F(Rfs, ATraderWithdrawsHisOwnQuotesAloneAndTheFirmsManagersAnyOfTheFirms) {
  Start();
  Wait(1s);
  exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                   {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"SELLPRICE", "92.6"}, {"ACCOUNT", kRival.account}});
  // Harbour's quoting desk is the trader's colleague.
  const auto withdraw = [&](const TextRecord& which) { return exchange.Execute(kRival.id, "RFS_QUOTES_WD", which); };
  EXPECT_THAT(withdraw({{"USERID", "HRBRDESK"}}), HasSubstr("Quotes withdrawn: 0"));
  EXPECT_THAT(withdraw({{"FIRMID", kRival.firm}}), HasSubstr("Quotes withdrawn: 1"));
  EXPECT_THAT(Show("RFS_QUOTES", {"USERID", "STATUS"}, {{"FIRMID", kRival.firm}}),
              testing::UnorderedElementsAre("HRBRDESK O", "RIVAL W"));
  EXPECT_THAT(withdraw({{"AUCTIONID", "5000000001"}}), HasSubstr("Quotes withdrawn: 0"));
  exchange.Put("USERS", {{"USERID", kRival.id}, {"USERTYPE", "0x200003"}});
  EXPECT_THAT(withdraw({{"USERID", "HRBRDESK"}}), HasSubstr("Quotes withdrawn: 1"));
  // A manager's withdrawal of an auction's quotes takes the firm's there, and leaves those of other firms.
  Start();
  Wait(1s);
  EXPECT_THAT(withdraw({{"AUCTIONID", "5000000002"}}), HasSubstr("Quotes withdrawn: 1"));
  EXPECT_THAT(Show("RFS_QUOTES", {"USERID", "STATUS"}, {{"AUCTIONID", "5000000002"}}),
              testing::UnorderedElementsAre("HRBRDESK W", "LRCHDESK O"));
}

TEST_F(Rfs, OperatorsAdministerProvidersSuspensionsAndTimes) {
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "RFS_OPR_USER_SUSP", {{"USERID", "RIVAL"}}); },
              ThrowsMessage<Refusal>(HasSubstr("Only the exchange's operators")));
  exchange.Execute("OPERATOR", "RFS_SET_LIQUIDITY_PROVIDER", {{"USERID", "HRBRDESK"}, {"RFSLP", "N"}});
  exchange.Execute("OPERATOR", "RFS_OPR_USER_SUSP", {{"USERID", "LRCHDESK"}});
  Start();
  Wait(2s);
  EXPECT_THAT(exchange.Select("RFS_QUOTES"), IsEmpty());

  exchange.Execute("OPERATOR", "RFS_TRDTIME_SET", {{"TIME", "120000"}, {"EVENTTYPE", "C"}, {"SECCODE", "GLDRUB_TOM"}});
  EXPECT_THAT(Show("RFS_TRADETIME", {"TIME", "SECCODE", "EVENTTYPE", "STATUS"}, {{"SECCODE", "GLDRUB_TOM"}}),
              ElementsAre("120000 GLDRUB_TOM C A"));
}

TEST_F(Rfs, ASuspensionRefusesTheStandingQuotesThatItCovers) {
  Start();
  Wait(1s);
  exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                   {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"SELLPRICE", "92.6"}, {"QUANTITY", "2"}});
  exchange.Execute("OPERATOR", "RFS_OPR_USER_SUSP", {{"USERID", kRival.id}});
  EXPECT_THAT(Show("RFS_QUOTES", {"USERID", "EXTMATCHRESULT"}, {{"STATUS", "R"}}),
              ElementsAre("RIVAL Suspended by the exchange's operator"));
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS"}, {{"FIRMID", "LRCH00300000"}}), Contains("O"));
}

TEST_F(Rfs, HonoursTheTradingTimesAndTheUsersPermissions) {
  // An instrument's own events stand above its board's: closed since midnight, whatever the time of day.
  const TextRecord closing = {{"TIME", "000000"}, {"EVENTTYPE", "C"}, {"BOARDID", "RFSP"}, {"SECCODE", "EURRUB_TOM"}};
  exchange.Execute("OPERATOR", "RFS_TRDTIME_SET", closing);
  EXPECT_THAT(
      [&] { Start({{"SECCODE", "EURRUB_TOM"}}); },
      ThrowsMessage<Refusal>(HasSubstr("(306) The instrument is not traded now and does not open again today")));
  // The refusal names the next opening of the day; the clock stands at 08:00:00.
  const TextRecord opening = {{"TIME", "123000"}, {"EVENTTYPE", "O"}, {"BOARDID", "RFSP"}, {"SECCODE", "EURRUB_TOM"}};
  exchange.Execute("OPERATOR", "RFS_TRDTIME_SET", opening);
  EXPECT_THAT([&] { Start({{"SECCODE", "EURRUB_TOM"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(306) The instrument is not traded now: trading opens at 12:30:00")));
  exchange.Execute("OPERATOR", "RFS_TRDTIME_RESET", opening);
  exchange.Execute("OPERATOR", "RFS_TRDTIME_RESET", closing);
  EXPECT_THAT(Start({{"SECCODE", "EURRUB_TOM"}}), HasSubstr("#5000000001 "));

  exchange.Execute("OPERATOR", "RFS_USER_PERM", {{"USERID", kRival.id}, {"SECCODE", "EURRUB_TOM"}, {"ACCESS", "N"}});
  EXPECT_THAT(Show("RFS_USER_PERMS", {"USERID", "SECCODE", "ACCESS"}), ElementsAre("RIVAL EURRUB_TOM N"));
  EXPECT_THAT(
      [&] {
        exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                         {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"SELLPRICE", "100.5"}, {"QUANTITY", "2"}});
      },
      ThrowsMessage<Refusal>(HasSubstr("The user may not trade EURRUB_TOM")));
  // A take is held to what the request was, as it stands at the take.
  exchange.Execute("OPERATOR", "RFS_FIRM_PERM", {{"FIRMID", kTrader.firm}, {"SECCODE", "EURRUB_TOM"}, {"ACCESS", "N"}});
  EXPECT_THAT(
      [&] {
        exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                         {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"PRICE", "1"}});
      },
      ThrowsMessage<Refusal>(HasSubstr("The firm may not trade EURRUB_TOM")));
}

TEST_F(Rfs, ATakeDealsOnNoMoreThanTheAuctionsAmountAndOnAllOfItWhereTheAuctionAsks) {
  const auto take = [&](const std::string& auction, const char* lots) {
    const std::string offer = exchange.Select("RFS_AUCTIONS", {{"AUCTIONID", auction}}).at(0).at("BESTOFFER");
    return exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                            {{"AUCTIONID", auction}, {"BUYSELL", "B"}, {"QUANTITY", lots}, {"PRICE", offer}});
  };
  Start({{"FULLAMOUNT", "Y"}});
  Start({{"FULLAMOUNT", "N"}});
  Wait(2s);
  for (const char* lots : {"7", "0"}) {
    EXPECT_THAT([&] { take("5000000001", lots); },
                ThrowsMessage<Refusal>(HasSubstr("(308) The amount must be from 1,000 to the auction's 2,000 USD")))
        << lots;
  }
  EXPECT_THAT([&] { take("5000000001", "1"); },
              ThrowsMessage<Refusal>(HasSubstr("(308) The auction is for its full amount of 2,000 USD")));
  // The amount is what a take of another amount at a price that no longer stands is told to change.
  EXPECT_THAT(
      [&] {
        exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                         {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"QUANTITY", "7"}, {"PRICE", "1"}});
      },
      ThrowsMessage<Refusal>(HasSubstr("(308) The amount must be from 1,000 to the auction's 2,000 USD")));
  // A part is no less than the instrument's least amount, as a request is: here two lots of a thousand dollars.
  exchange.Put("RFS_SECURITIES", {{"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}, {"MINQTY", "2000"}});
  EXPECT_THAT(
      [&] { take("5000000002", "1"); },
      ThrowsMessage<Refusal>(HasSubstr("(308) The amount is below the instrument's least amount of 2,000 USD")));
  exchange.Put("RFS_SECURITIES", {{"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}, {"MINQTY", "1000"}});
  take("5000000002", "1");
  EXPECT_THAT(Show("RFS_TRADES", {"AUCTIONID", "QUANTITY"}), Each("5000000002 1"));
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("A", "M"));
}

TEST_F(Rfs, AQuoteAndATakeNameTheAuctionsInstrumentAndAQuoteItsAmount) {
  Start();
  Wait(1s);
  const std::string offer = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  // Both name the auction's instrument and lots, as the terminal sends them.
  const TextRecord auction = {
      {"AUCTIONID", "5000000001"}, {"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}, {"QUANTITY", "2"}};
  const auto quote = [&](const TextRecord& more) {
    const TextRecord offered = With(auction, {{"BUYSELL", "S"}, {"SELLPRICE", "92.6"}});
    return exchange.Execute(kRival.id, "RFS_QUOTE_PLACE", With(offered, more));
  };
  const auto take = [&](const TextRecord& more) {
    const TextRecord taken = With(auction, {{"BUYSELL", "B"}, {"PRICE", offer}});
    return exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE", With(taken, more));
  };
  const std::string elsewhere = "(305) The auction is for USDRUB_TOM on board RFSP";
  for (const auto& [terms, refusal] : std::vector<std::pair<TextRecord, std::string>>{
           {{{"SECCODE", "EURRUB_TOM"}}, elsewhere},
           {{{"SECBOARD", "DVNQ"}}, elsewhere},
           {{{"QUANTITY", "1"}}, "(308) A quote is for the auction's 2,000 USD"},
           {{{"QUANTITY", "3"}}, "(308) A quote is for the auction's 2,000 USD"},
           {{{"QUANTITY", "0"}}, "(308) A quote is for the auction's 2,000 USD"}}) {
    EXPECT_THAT([&] { quote(terms); }, ThrowsMessage<Refusal>(HasSubstr(refusal))) << terms.begin()->second;
  }
  EXPECT_THAT(exchange.Select("RFS_QUOTES", {{"USERID", kRival.id}}), IsEmpty());
  EXPECT_THAT(quote({}), StartsWith("(100) Quote placed"));

  for (const TextRecord& terms : {TextRecord{{"SECCODE", "EURRUB_TOM"}}, TextRecord{{"SECBOARD", "DVNQ"}}}) {
    EXPECT_THAT([&] { take(terms); }, ThrowsMessage<Refusal>(HasSubstr(elsewhere))) << terms.begin()->second;
  }
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("A"));
  EXPECT_THAT(take({}), StartsWith("(100) Trade 1 made"));
}

TEST_F(Rfs, ARequestAndAQuoteNameOnlyClientsOfTheirOwnFirmsThatTheirAccountsServe) {
  EXPECT_THAT([&] { Start({{"CLIENTCODE", "C9"}}); },
              ThrowsMessage<Refusal>(
                  HasSubstr("(309) The firm has no client 'C9': give one of the firm's client codes, or none")));
  // An account that serves some of the firm's clients serves no other, as it doesn't for an order.
  EXPECT_THAT([&] { Start({{"ACCOUNT", "NRTH001CURR1"}, {"CLIENTCODE", "C3"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(309) Trading account 'NRTH001CURR1' does not serve client 'C3': "
                                               "choose an account that serves the client")));
  Start({{"CLIENTCODE", "C3"}});
  EXPECT_THAT(Show("RFS_AUCTIONS", {"CLIENTCODE"}), ElementsAre("C3"));
  const auto quote = [&](const char* client) {
    exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                     {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"SELLPRICE", "92.6"}, {"CLIENTCODE", client}});
  };
  // The trader's client is no client of the maker's firm.
  EXPECT_THAT([&] { quote("C3"); }, ThrowsMessage<Refusal>(HasSubstr("(309) The firm has no client 'C3'")));
  exchange.Put("CLIENTCODES", {{"CLIENTCODE", "H1"}, {"FIRMID", kRival.firm}, {"STATUS", "A"}});
  quote("H1");
  EXPECT_THAT(Show("RFS_QUOTES", {"CLIENTCODE"}, {{"USERID", kRival.id}}), ElementsAre("H1"));
}

TEST_F(Rfs, HoldsATakeAndAQuoteToTheFundsOfTheirAccountsAsTheTradingSystemHoldsAnOrder) {
  const auto ask = [&](const TextRecord& terms) {
    Start(terms);
    Wait(1s);
    return exchange.Select("RFS_AUCTIONS").back();
  };
  const auto take = [&](const TextRecord& auction, const std::string& side) -> std::string {
    try {
      return exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                              {{"AUCTIONID", auction.at("AUCTIONID")},
                               {"BUYSELL", side},
                               {"PRICE", auction.at(side == "B" ? "BESTOFFER" : "BESTBID")}});
    } catch (const Refusal& refusal) {
      return refusal.what();
    }
  };
  const auto prohibitShortSelling = [&](const PracticeUser& user) {
    exchange.Execute(kOperator.id, "SET_TRDACC_FULLCOVERED",
                     {{"FIRMID", user.firm}, {"TRDACCID", user.account}, {"FULLCOVEREDSELL", "Y"}});
  };
  // The trader's settlement account holds 500 million roubles, 6 million dollars and 1 million euros, worth some
  // 1,244 million roubles to its single limit.
  EXPECT_THAT(take(ask({{"QUANTITY", "20000"}}), "B"),
              HasSubstr("(308) The single limit of settlement account 'NRTH00100001' would fall to"));

  prohibitShortSelling(kTrader);
  const TextRecord euros = ask({{"SECCODE", "EURRUB_TOM"}, {"QUANTITY", "1001"}});
  EXPECT_THAT(take(euros, "S"), HasSubstr("(308) Trading account 'NRTH001CURR0' may not sell short: the planned EUR of "
                                          "settlement account 'NRTH00100001' would fall to -1,000.00, below 0.00"));
  EXPECT_THAT(take(euros, "B"), StartsWith("(100) Trade"));

  exchange.Execute(kOperator.id, "SET_BANKACC_FULLCOVERED", {{"BANKACCID", "NRTH00100001"}, {"FULLCOVEREDBUY", "Y"}});
  const TextRecord dollars = ask({{"QUANTITY", "6000"}});
  EXPECT_THAT(take(dollars, "B"), HasSubstr("(308) Settlement account 'NRTH00100001' may not trade without full "
                                            "pre-funding: its planned RUB would fall to -"));

  // A maker's quote is a deal that the taker may make at once on each side that it quotes.
  prohibitShortSelling(kRival);
  const auto quote = [&](const TextRecord& sides) {
    exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                     With({{"AUCTIONID", dollars.at("AUCTIONID")}, {"ACCOUNT", kRival.account}}, sides));
  };
  EXPECT_THAT([&] { quote({{"BUYSELL", " "}, {"BUYPRICE", "92.4"}, {"SELLPRICE", "92.6"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(308) The single limit of settlement account 'HRBR00200001'")));
  EXPECT_THAT(
      [&] { quote({{"BUYSELL", "S"}, {"SELLPRICE", "92.6"}}); },
      ThrowsMessage<Refusal>(HasSubstr("(308) Trading account 'HRBR002CURR0' may not sell short: the planned "
                                       "USD of settlement account 'HRBR00200001' would fall to -4,500,000.00")));
  EXPECT_THAT(exchange.Select("RFS_QUOTES", {{"USERID", kRival.id}}), IsEmpty());
}

TEST_F(Rfs, ASwapIsQuotedNearTheTradingSystemsAndSettlesTheDifferenceOfItsLegsHeldToItsFirstLeg) {
  EXPECT_THAT(Show("RFS_SECURITIES", {"SECCODE", "SETTLEDATE2"}, {{"SWAP", "Y"}}),
              ElementsAre(testing::MatchesRegex("USD_TODTOM [0-9]+")));
  const auto netted = [&](const char* currency) {
    const auto rows = exchange.Select(
        "POSITIONS",
        {{"FIRMID", kTrader.firm}, {"BANKACCID", "NRTH00100001"}, {"CURRCODE", currency}, {"TAG", "CASH"}});
    return rows.empty() || rows.at(0).at("NETOBL").empty() ? 0.0 : std::stod(rows.at(0).at("NETOBL"));
  };
  const auto take = [&](const std::string& auction, const char* side) -> std::string {
    const TextRecord row = exchange.Select("RFS_AUCTIONS", {{"AUCTIONID", auction}}).at(0);
    try {
      return exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                              {{"AUCTIONID", auction},
                               {"BUYSELL", side},
                               {"PRICE", row.at(side == std::string("B") ? "BESTOFFER" : "BESTBID")}});
    } catch (const Refusal& refusal) {
      return refusal.what();
    }
  };
  // The overnight dollar swap of the trading system last dealt at 0.0325.
  Start({{"SECCODE", "USD_TODTOM"}});
  Wait(2s);
  const auto quotes = exchange.Select("RFS_QUOTES", {{"AUCTIONID", "5000000001"}, {"STATUS", "O"}});
  ASSERT_THAT(quotes, SizeIs(2));
  for (const auto& quote : quotes) {
    EXPECT_NEAR(std::stod(quote.at("BUYPRICE")), 0.0325, 0.001);
    EXPECT_GT(std::stod(quote.at("SELLPRICE")), std::stod(quote.at("BUYPRICE")));
  }
  const std::string offer = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  const double dollars = netted("USD");
  const double roubles = netted("RUB");

  EXPECT_THAT(take("5000000001", "B"), StartsWith("(100) Trade"));

  // The legs cancel out in dollars, and the buyer pays their difference; the trade is worth its first leg.
  EXPECT_DOUBLE_EQ(netted("USD"), dollars);
  EXPECT_NEAR(netted("RUB") - roubles, -2000 * std::stod(offer), 0.005);
  EXPECT_THAT(Show("RFS_TRADES", {"BUYSELL", "VALUE"}, {{"FIRMID", kTrader.firm}}), ElementsAre("B 185000"));

  // Dollars are traded with full pre-funding: a swap whose first leg sells more of them than the settlement account
  // may give, six million less the million that it keeps, is refused, and the one whose first leg buys them deals.
  Start({{"SECCODE", "USD_TODTOM"}, {"QUANTITY", "5001"}});
  Wait(2s);
  EXPECT_THAT(take("5000000002", "B"), HasSubstr("(308) Settlement account 'NRTH00100001' may not trade without full "
                                                 "pre-funding: its planned USD would fall to 999,000.00, below "
                                                 "1,000,000.00"));
  EXPECT_THAT(take("5000000002", "S"), StartsWith("(100) Trade"));
}

TEST_F(Rfs, RefusesAQuoteWorthMoreThanTheLargestNumberWhereNoHighestPriceBoundsIt) {
  exchange.Put("RFS_SECURITIES", {{"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}, {"MAXPRICE", ""}});
  Start();
  const auto offer = [&](const char* price) -> std::string {
    try {
      return exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                              {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"SELLPRICE", price}});
    } catch (const Refusal& refusal) {
      return refusal.what();
    }
  };
  // Two thousand dollars at the price come to the largest number, 9223372036854775807, at 4611686018427387.9035.
  const std::pair<const char*, const char*> offers[] = {
      {"4611686018427387.9", "(100) Quote placed"},
      {"4611686018427387.905",
       "(308) The deal's value is too large for the exchange: give a smaller amount or a lower price"},
      {"9223372036854775807", "(308) The deal's value is too large"},
      {"-4611686018427387.905", "(307) The price must be above zero"},
      {"0", "(307) The price must be above zero"},
  };
  for (const auto& [price, answer] : offers) EXPECT_THAT(offer(price), HasSubstr(answer)) << price;
}

TEST_F(Rfs, ATakeRefusesTheQuoteOfAMakerWhoseAccountCanNoLongerFundTheDealAndDealsOnAnotherAtThePrice) {
  Start();
  Start();
  const auto offer = [&](const PracticeUser& maker, const char* auction) {
    exchange.Execute(maker.id, "RFS_QUOTE_PLACE",
                     {{"AUCTIONID", auction}, {"BUYSELL", "S"}, {"SELLPRICE", "92"}, {"ACCOUNT", maker.account}});
  };
  const auto take = [&](const char* auction) {
    return exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                            {{"AUCTIONID", auction}, {"BUYSELL", "B"}, {"PRICE", "92"}});
  };
  offer(kTrustee, "5000000001");
  offer(kRival, "5000000001");
  offer(kRival, "5000000002");
  LimitHarbourBeyondItsMoney();

  EXPECT_THAT([&] { take("5000000002"); },
              ThrowsMessage<Refusal>(HasSubstr("(307) No quote stands at 92.0000 any more")));
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}, {{"AUCTIONID", "5000000002"}}), ElementsAre("A"));
  // Larchfield's offer at the same price still stands, and the take deals on it.
  EXPECT_THAT(take("5000000001"), StartsWith("(100) Trade 1 made"));
  EXPECT_THAT(Show("RFS_TRADES", {"BUYSELL", "USERID"}), ElementsAre("B TRADER", "S TRUSTEE"));

  // The maker is told why, whole and in his language, as the reason of a refusal of his own.
  const std::vector<TextRecord> refused = exchange.Select("RFS_QUOTES", {{"USERID", kRival.id}, {"STATUS", "R"}});
  ASSERT_THAT(refused, SizeIs(2));
  const std::string reason = refused.at(0).at("EXTMATCHRESULT");
  EXPECT_THAT(reason, AllOf(StartsWith("The single limit of settlement account 'HRBR00200001' would fall to "),
                            HasSubstr(", below 1,000,000,000,000.00")));
  const auto market = exchange.Lock();
  const Schema& schema = market->Interface();
  const std::string russian = schema.SayMade("Russian", reason);
  EXPECT_THAT(russian, StartsWith(ToCodePage1251("Единый лимит расчётного кода «HRBR00200001» упал бы до ")));
  const Message& quotes = *FindNamed(schema.Tables(), "RFS_QUOTES");
  EXPECT_LE(russian.size(), FindNamed(quotes.outputs, "EXTMATCHRESULT")->size);
}

TEST_F(Rfs, ARobotsDealMovesItsFirmsPositionsAndARobotWhoseDeskCantFundAQuoteStopsQuoting) {
  Start();
  Wait(1s);
  const std::string offer = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE", {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"PRICE", offer}});
  const auto maker = exchange.Select("RFS_TRADES", {{"BUYSELL", "S"}}).at(0);
  const bool harbour = maker.at("FIRMID") == kRival.firm;
  EXPECT_EQ(maker.at("ACCOUNT"), harbour ? "HRBR002DESK0" : "LRCH003DESK0");
  const auto traded = [&](const char* bankAcc, const char* currency) {
    return exchange
        .Select("POSITIONS",
                {{"FIRMID", maker.at("FIRMID")}, {"BANKACCID", bankAcc}, {"CURRCODE", currency}, {"TAG", "CASH"}})
        .at(0)
        .at("NETOBL");
  };
  // The desk's deal settles on the settlement account that funds it, and leaves the firm's own funds as they were.
  const char* desk = harbour ? "HRBR00200002" : "LRCH00300002";
  EXPECT_EQ(std::stod(traded(desk, "USD")), -2000);
  EXPECT_NEAR(std::stod(traded(desk, "RUB")), 2000 * std::stod(offer), 0.005);
  EXPECT_THAT(traded(harbour ? "HRBR00200001" : "LRCH00300001", "RUB"), testing::AnyOf("", "0"));

  // A limit that the desk's money can't keep leaves its robot no quote that the exchange would take.
  LimitHarbourBeyondItsMoney("HRBR00200002");
  Start();
  Wait(2s);
  EXPECT_THAT(Show("RFS_QUOTES", {"USERID"}, {{"AUCTIONID", "5000000002"}, {"STATUS", "O"}}), ElementsAre("LRCHDESK"));
  // Nor can either desk fund a billion dollars each way.
  Start({{"QUANTITY", "1000000"}});
  Wait(1s);
  EXPECT_THAT(exchange.Select("RFS_QUOTES", {{"AUCTIONID", "5000000003"}}), IsEmpty());
}

TEST_F(Rfs, TheFundsOfTheRobotsDesksAreShownToTheOperatorsAloneAsNoSettlementAccountOfTheirFirmsNamesThem) {
  Start();
  Wait(1s);
  const std::string offer = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE", {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"PRICE", offer}});
  const auto read = [&](const PracticeUser& user, const char* table) {
    const auto session =
        SystemFront(exchange, System::Trading)
            .LogOn({{{"USERID", user.id}, {"PASSWORD", user.password}, {"INTERFACE", InterfaceName(System::Trading)}}});
    Cursor cursor = session->Open(table, "");
    return session->Read(cursor, true).bytes;
  };
  for (const char* table : {"POSITIONS", "RM_POSN"}) {
    // Harbour clears for Larchfield and sees its positions too.
    EXPECT_THAT(read(kRival, table), AllOf(HasSubstr("HRBR00200001"), HasSubstr("LRCH00300001"),
                                           Not(HasSubstr("HRBR00200002")), Not(HasSubstr("LRCH00300002"))))
        << table;
    EXPECT_THAT(read(kTrustee, table), AllOf(HasSubstr("LRCH00300001"), Not(HasSubstr("LRCH00300002")))) << table;
    EXPECT_THAT(read(kOperator, table), AllOf(HasSubstr("HRBR00200002"), HasSubstr("LRCH00300002"))) << table;
  }
}

TEST_F(Rfs, AnAuctionOfASuspendedInstrumentWaitsUntilItTradesAgainOrItsTimeIsUp) {
  Start();
  Wait(1s);
  exchange.Execute("OPERATOR", "RFS_OPR_SEC_SUSP", {{"SECCODE", "USDRUB_TOM"}});
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("V"));
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS"}), Each("R"));
  EXPECT_THAT(
      [&] {
        exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                         {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"PRICE", "1"}});
      },
      ThrowsMessage<Refusal>(HasSubstr("(306) The auction is suspended")));
  Wait(1s);
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS"}, {{"STATUS", "O"}}), IsEmpty()) << "nobody quotes a suspended instrument";

  exchange.Execute("OPERATOR", "RFS_OPR_SEC_UNSUSP", {{"SECCODE", "USDRUB_TOM"}});
  Wait(1s);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("A"));
  EXPECT_THAT(Show("RFS_QUOTES", {"STATUS"}, {{"STATUS", "O"}}), SizeIs(2));
  exchange.Execute("OPERATOR", "RFS_OPR_SEC_SUSP", {{"SECCODE", "USDRUB_TOM"}});
  Wait(8s);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}), ElementsAre("F"));
}

TEST_F(Rfs, ATakeOfAnInstrumentOfAnExternalMakerAwaitsItsConfirmationWhichHoldsBothAccountsToTheDeal) {
  EXPECT_THAT(Show("RFS_SECURITIES", {"SECCODE"}, {{"EXTMAKER", "Y"}}), ElementsAre("USDRUB_TOD"));
  // The terminal asks for it anonymously and both ways; a request of one side that names its taker awaits the maker as
  // well.
  Start({{"SECCODE", "USDRUB_TOD"}, {"DIRECTION", "S"}});
  Wait(1s);
  const std::string bid = exchange.Select("RFS_AUCTIONS").at(0).at("BESTBID");
  EXPECT_EQ(exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                             {{"AUCTIONID", "5000000001"}, {"BUYSELL", "S"}, {"QUANTITY", "2"}, {"PRICE", bid}}),
            "(100) RFS #5000000001 awaits the maker's confirmation");
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS", "TRADEBUYSELL", "TRADEPRICE"}), ElementsAre("b S " + bid));
  EXPECT_THAT(exchange.Select("RFS_TRADES"), IsEmpty());
  Wait(1100ms);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS", "TRADENO"}), ElementsAre("M 1"));
  EXPECT_THAT(Show("RFS_TRADES", {"BUYSELL", "FIRMID", "PRICE"}), Contains("S NRTH00100000 " + bid));

  // The taker's account is held to the deal when the maker confirms it, as the maker's is: its money may have gone
  // meanwhile.
  Start({{"SECCODE", "USDRUB_TOD"}});
  Wait(1s);
  const std::string offer = exchange.Select("RFS_AUCTIONS").at(1).at("BESTOFFER");
  EXPECT_THAT(exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE",
                               {{"AUCTIONID", "5000000002"}, {"BUYSELL", "B"}, {"PRICE", offer}}),
              HasSubstr("awaits the maker's confirmation"));
  LimitBeyondItsMoney(kTrader.firm, "NRTH00100001");
  Wait(1100ms);
  EXPECT_THAT(Show("RFS_AUCTIONS", {"STATUS"}, {{"AUCTIONID", "5000000002"}}), ElementsAre("R"));
  EXPECT_THAT(Show("RFS_TRADES", {"AUCTIONID"}), Each("5000000001"));
}

TEST_F(Rfs, OnlyAnAnonymousRequestHasAnAliasWhereANamedOneNamesItsFirm) {
  Start();
  Start({{"ANONYMOUS", "Y"}});
  const std::string firm = kTrader.firm;
  EXPECT_THAT(Show("RFS_AUCTIONS", {"AUCTIONID", "FIRMID", "ALIAS"}),
              ElementsAre("5000000001 " + firm + " ", "5000000002 " + firm + " ANONYMOUS"));
}

TEST_F(Rfs, AnAnonymousRequestShowsTheMakersItsAliasAlone) {
  Start({{"ANONYMOUS", "Y"}, {"BROKERREF", "desk 7"}});
  const auto read = [&](const PracticeUser& user) {
    const auto session =
        SystemFront(exchange, System::Rfs).LogOn({{{"USERID", user.id}, {"INTERFACE", InterfaceName(System::Rfs)}}});
    Cursor cursor = session->Open("AUCTIONS", "");
    return session->Read(cursor, true).bytes;
  };
  EXPECT_THAT(read(kRival), AllOf(HasSubstr("ANONYMOUS"), Not(HasSubstr(kTrader.firm)), Not(HasSubstr("TRADER")),
                                  Not(HasSubstr(kTrader.account)), Not(HasSubstr("desk 7"))));
  EXPECT_THAT(read(kTrader), AllOf(HasSubstr(kTrader.firm), HasSubstr(kTrader.account), HasSubstr("desk 7")));
}

TEST_F(Rfs, TheTakerReadsTheMakersQuotesAndTradesWithoutTheirUsersAccountsAndReferences) {
  Start();
  Wait(2s);
  // A robot's quote names its desk's user and account, which only its own firm reads.
  const auto read = [&](const PracticeUser& user, const char* table) {
    const auto session =
        SystemFront(exchange, System::Rfs).LogOn({{{"USERID", user.id}, {"INTERFACE", InterfaceName(System::Rfs)}}});
    Cursor cursor = session->Open(table, "");
    return session->Read(cursor, true).bytes;
  };
  EXPECT_THAT(read(kTrader, "QUOTES"), AllOf(HasSubstr(kRival.firm), HasSubstr(kTrustee.firm), Not(HasSubstr("DESK"))));
  EXPECT_THAT(read(kRival, "QUOTES"), AllOf(HasSubstr("HRBRDESK"), HasSubstr("HRBR002DESK0"), Not(HasSubstr("LRCH"))));
  // Nor does the trade name the maker's user to the taker.
  const std::string offer = exchange.Select("RFS_AUCTIONS").at(0).at("BESTOFFER");
  exchange.Execute(kTrader.id, "RFS_AUCTION_TAKE", {{"AUCTIONID", "5000000001"}, {"BUYSELL", "B"}, {"PRICE", offer}});
  EXPECT_THAT(read(kTrader, "TRADES"), AllOf(HasSubstr(kTrader.account), Not(HasSubstr("DESK"))));
}

TEST_F(Rfs, AQuoteReadsAsTheMakersToItsFirmAndAsTheTakersToTheFirmWhoseAuctionItStandsIn) {
  Start();
  Wait(2s);
  const auto market = exchange.Lock();
  const Table& quotes = (*market)["RFS_QUOTES"];
  const auto role = [&](const PracticeUser& user, const Row& quote) {
    const Call call{market->User(user.id), {}};
    return market->Served(quotes.Definition(), quote, call, "MAKERTAKERFLAG", quote["MAKERTAKERFLAG"]).Text();
  };
  ASSERT_THAT(quotes.Rows(), SizeIs(2));
  for (const Row& quote : quotes.Rows()) {
    EXPECT_EQ(role(quote["FIRMID"] == kRival.firm ? kRival : kTrustee, quote), "M");
    EXPECT_EQ(role(kTrader, quote), "T");
  }
}

TEST_F(Rfs, ARefusalNamesTheTransactionAsTheTerminalSentIt) {
  const auto session =
      SystemFront(exchange, System::Rfs).LogOn({{{"USERID", kTrader.id}, {"INTERFACE", InterfaceName(System::Rfs)}}});
  EXPECT_THAT([&] { session->Execute("AUCTION_CANCEL", std::string(40, '1')); },
              ThrowsMessage<Refusal>(
                  AllOf(HasSubstr("The parameters of AUCTION_CANCEL are too long"), Not(HasSubstr("RFS_")))));
}

/// The robot taker of a market with full books, and the practice liquidity provider quoting its auction by hand.
/// The robots at midday, and on New Year's Eve with their first auction running on past midnight.
struct RfsTakers : testing::TestWithParam<int> {};

TEST_P(RfsTakers, StartAnAuctionNowAndThenAndTakeTheBestQuoteOfAMakerQuotingByHand) {
  auto now = std::chrono::system_clock::time_point(std::chrono::hours(500'000));
  Exchange exchange{{.clock = [&now] { return now; }, .start = Clock::At(20261231, GetParam())}};
  const auto wait = [&](std::chrono::milliseconds time) {
    for (auto left = time; left > 0ms; left -= 100ms) {
      now += 100ms;
      exchange.Step(0);
    }
  };
  wait(7s);
  const auto auctions = exchange.Select("RFS_AUCTIONS");
  ASSERT_THAT(auctions, SizeIs(1));
  EXPECT_EQ(auctions[0].at("USERID"), "LRCHDESK") << "the robot's own user, whom no practice user logs on as";
  EXPECT_EQ(auctions[0].at("STATUS"), "A");
  if (GetParam() > 235900) {
    EXPECT_GT(std::stoi(auctions[0].at("STARTTIME")), std::stoi(auctions[0].at("ENDTIME"))) << "ends after midnight";
  }
  const std::string number = auctions[0].at("AUCTIONID");
  const auto robot = exchange.Select("RFS_QUOTES", {{"AUCTIONID", number}, {"FIRMID", kRival.firm}, {"STATUS", "O"}});
  ASSERT_THAT(robot, SizeIs(1));
  EXPECT_EQ(robot[0].at("USERID"), "HRBRDESK");

  exchange.Execute(kRival.id, "RFS_QUOTE_PLACE",
                   {{"AUCTIONID", number},
                    {"SECBOARD", auctions[0].at("SECBOARD")},
                    {"SECCODE", auctions[0].at("SECCODE")},
                    {"BUYSELL", robot[0].at("BUYSELL")},
                    {"BUYPRICE", robot[0].at("BUYPRICE")},
                    {"SELLPRICE", robot[0].at("SELLPRICE")},
                    {"QUANTITY", auctions[0].at("QUANTITY")},
                    {"ACCOUNT", kRival.account},
                    {"BROKERREF", "by hand"}});
  wait(3s);
  const auto open = exchange.Select("RFS_QUOTES", {{"AUCTIONID", number}, {"STATUS", "O"}});
  ASSERT_THAT(open, SizeIs(1));  // The firm's robot leaves the auction to its maker's hand-made quote.
  EXPECT_EQ(open[0].at("BROKERREF"), "by hand");

  wait(20s);
  EXPECT_EQ(exchange.Select("RFS_AUCTIONS", {{"AUCTIONID", number}}).at(0).at("STATUS"), "M");
  const auto taken = exchange.Select("RFS_QUOTES", {{"QUOTENO", open[0].at("QUOTENO")}});
  EXPECT_THAT(taken.at(0).at("STATUS"), testing::AnyOf("B", "S"));
  EXPECT_THAT(Show(exchange, "RFS_TRADES", {"USERID", "CPUSERID"}, {}),
              testing::UnorderedElementsAre("LRCHDESK RIVAL", "RIVAL LRCHDESK"));

  wait(20s);  // And the next auction follows.
  EXPECT_THAT(exchange.Select("RFS_AUCTIONS"), SizeIs(2));
}

INSTANTIATE_TEST_SUITE_P(Times, RfsTakers, testing::Values(120000, 235950));

}  // namespace
}  // namespace simulator
