#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Simulator.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::ThrowsMessage;

struct Algo : testing::Test {
  /// Four lots of dollars for the trader, in four orders over the next 40 seconds; the clock starts at 08:00:00.
  std::string Twap(const TextRecord& more = {}) {
    const TextRecord terms = {{"SECBOARD", "DVNQ"},    {"SECCODE", "USDRUB_TOM"},    {"BUYSELL", "B"},
                              {"QUANTITY", "4"},       {"ACCOUNT", kTrader.account}, {"MKTLIMIT", "M"},
                              {"STARTENTRYTYPE", "C"}, {"STOPTIME", "080040"},       {"INTERVALENTRYTYPE", "N"},
                              {"ORDERSCOUNT", "4"}};
    return exchange.Execute(kTrader.id, "ALGO_ALGOORDER_TWAP", With(terms, more));
  }
  void Offer(const char* price, const char* quantity = "10", const char* security = "USDRUB_TOM") {
    exchange.Execute("RIVAL", "ORDER",
                     {{"SECBOARD", "DVNQ"},
                      {"SECCODE", security},
                      {"BUYSELL", "S"},
                      {"PRICE", price},
                      {"QUANTITY", quantity},
                      {"ACCOUNT", "HRBR002CURR0"}});
  }
  void Wait(std::chrono::milliseconds time) {
    for (auto left = time; left > 0ms; left -= 500ms) {
      now += 500ms;
      exchange.Step(0);
    }
  }
  std::vector<std::string> Show(const char* table, const std::vector<std::string>& fields,
                                const TextRecord& where = {}) {
    return simulator::Show(exchange, table, fields, where);
  }
  std::vector<std::string> ActiveChildren() {
    std::vector<std::string> active;
    for (const auto& order : exchange.Select("ORDERS", {{"USERID", kTrader.id}, {"STATUS", "O"}}))
      active.push_back(order.at("ORDERNO"));
    return active;
  }

  /// Eight in the morning in the computer's time zone, which the times of the replies are told in.
  std::chrono::system_clock::time_point now = Clock::At(20270114, 80000);
  Exchange exchange{{.emptyBooks = true, .clock = [this] { return now; }}};
};

TEST_F(Algo, TellsTheExchangesTimeAsTheTradingSystemDoes) {
  EXPECT_THAT(Show("ALGO_SYSTIME", {"DATE", "TIME", "TRADESESSIONDATE"}),
              ElementsAre(Show("TESYSTIME", {"DATE", "TIME", "TRADESESSIONDATE"}).at(0)));
}

TEST_F(Algo, ATwapOrderTradesInChildOrdersOfTheTradingSystemOneAtEachIteration) {
  Offer("92.5");
  EXPECT_THAT(Twap(), HasSubstr("TWAP order #1 entered"));
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"ALGOITERATIONNO", "STATUS", "PLANNEDFIRETIME", "PLANNEDQUANTITY"}),
              ElementsAre("1 P 80000 1", "2 P 80010 1", "3 P 80020 1", "4 P 80030 1"));

  Wait(15s);
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"STATUS", "SUCCESS"}), ElementsAre("M Y", "M Y", "P ", "P "));
  EXPECT_THAT(Show("ALGO_ALGOORDERS", {"STATUS", "BALANCE", "ALGOITERATIONNO"}), ElementsAre("O 2 2"));
  Wait(30s);

  EXPECT_THAT(Show("ALGO_ALGOORDERS", {"STATUS", "BALANCE", "WAPRICE"}), ElementsAre("M 0 92.5"));
  EXPECT_THAT(exchange.Select("TRADES", {{"USERID", kTrader.id}}), SizeIs(4));
  const auto iterations = exchange.Select("ALGO_ALGOITERATIONS");
  for (const auto& iteration : iterations) {
    EXPECT_THAT(exchange.Select("ORDERS", {{"ORDERNO", iteration.at("LINKEDORDERNO")}}), SizeIs(1));
  }
}

TEST_F(Algo, AveragesItsTradesInTheDecimalsOfItsInstrument) {
  // The euro against the dollar is priced to five decimals.
  Offer("1.08345", "10", "EURUSD_SPT");
  EXPECT_THAT(Twap({{"SECCODE", "EURUSD_SPT"}, {"QUANTITY", "2"}, {"ORDERSCOUNT", "2"}}), HasSubstr("entered"));
  Wait(45s);
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"STATUS", "PRICE"}), Each("M "));
  EXPECT_THAT(Show("ALGO_ALGOORDERS", {"STATUS", "BALANCE", "WAPRICE"}), ElementsAre("M 0 1.08345"));
}

TEST_F(Algo, AnOrderWhoseWindowEndsJustBeforeMidnightRunsToItsEndAfterIt) {
  now = Clock::At(20261231, 235900);
  Offer("92.5");
  Twap({{"STOPTIME", "235959"}});
  Wait(20s);
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"STATUS"}), ElementsAre("M", "M", "P", "P"));

  // The exchange next looks at its clock after midnight.
  now = Clock::At(20270101, 10);
  exchange.Step(0);
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"STATUS"}), Each("M"));
  EXPECT_THAT(Show("ALGO_ALGOORDERS", {"STATUS", "BALANCE"}), ElementsAre("M 0"));
}

TEST_F(Algo, AsksToConfirmALimitFarFromTheMarketAndTakesItWhenForced) {
  const TextRecord far = {{"MKTLIMIT", "L"}, {"PRICELIMIT", "80"}};
  EXPECT_THAT([&] { Twap(far); }, ThrowsMessage<std::runtime_error>(AllOf(HasSubstr("(307)"), HasSubstr("2% away"))));
  EXPECT_THAT(exchange.Select("ALGO_ALGOORDERS"), IsEmpty());
  EXPECT_THAT(Twap(With(far, {{"FORCE", "Y"}})), HasSubstr("entered"));
}

TEST_F(Algo, PricesALimitChildOrderByItsShiftFromTheMarketAndASwapsByItsLimitInPoints) {
  // The dollar was last at 92.5, and the swap at 0.0325 points.
  EXPECT_THAT(Twap({{"MKTLIMIT", "L"}, {"PRICESHIFTENTRYTYPE", "P"}, {"PRICESHIFT", "1"}, {"FORCE", "Y"}}),
              HasSubstr("entered"));
  EXPECT_THAT(Twap({{"MKTLIMIT", "L"}, {"BUYSELL", "S"}, {"PRICESHIFTENTRYTYPE", "A"}, {"PRICESHIFT", "0.5"}}),
              HasSubstr("entered"));
  EXPECT_THAT(Twap({{"SECCODE", "USD_TODTOM"}, {"MKTLIMIT", "L"}, {"PRICELIMIT", "0.03"}, {"FORCE", "Y"}}),
              HasSubstr("entered"));
  Wait(1s);
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"ALGOORDERNO", "STATUS", "PRICE"}, {{"ALGOITERATIONNO", "1"}}),
              ElementsAre("1 M 93.425", "2 M 92", "3 M 0.03"));
  EXPECT_THAT(Show("ORDERS", {"SECCODE", "BUYSELL", "PRICE"}, {{"USERID", kTrader.id}}),
              ElementsAre("USDRUB_TOM B 93.425", "USDRUB_TOM S 92", "USD_TODTOM B 0.03"));
}

TEST_F(Algo, RefusesAWindowThatHasPassedAndASuspendedUserWhoseWorkingOrdersTheSuspensionWithdraws) {
  EXPECT_THAT([&] { Twap({{"STOPTIME", "075959"}}); },
              ThrowsMessage<std::runtime_error>(HasSubstr(
                  "(303) The order's work time ended at 07:59:59, and it is 08:00:00 now: give a later end")));
  // A suspension withdraws the user's working algo orders, and says so.
  EXPECT_THAT(Twap(), HasSubstr("entered"));
  EXPECT_EQ(exchange.Execute("OPERATOR", "ALGO_OPR_USER_SUSP", {{"USERID", kTrader.id}}),
            "(100) User suspended, 1 order withdrawn");
  EXPECT_THAT(Show("ALGO_ALGOORDERS", {"STATUS"}), ElementsAre("W"));
  EXPECT_THAT([&] { Twap(); }, ThrowsMessage<std::runtime_error>(HasSubstr("suspended")));
  exchange.Execute("OPERATOR", "ALGO_OPR_USER_UNSUSP", {{"USERID", kTrader.id}});
  EXPECT_THAT(Twap(), HasSubstr("entered"));
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "ALGO_OPR_FIRM_SUSP", {{"FIRMID", kTrader.firm}}); },
              ThrowsMessage<std::runtime_error>(HasSubstr("operators")));
}

TEST_F(Algo, RefusesAnAccountOfAnotherFirmAndTermsOutsideTheirLimitsNamingEachLimitAndTheFieldToChange) {
  // The reply's FIELD names the one field to change, so that a terminal can take the user to it.
  struct Refused {
    TextRecord terms;
    std::string refusal;
    std::string field;
  };
  for (const auto& [terms, refusal, field] : std::vector<Refused>{
           {{{"ACCOUNT", kRival.account}}, "(309) Firm NRTH00100000 has no trading account 'HRBR002CURR0'", ""},
           {{{"MKTLIMIT", "L"}, {"PRICELIMIT", "92.501"}},
            "(307) The price is not a multiple of the price step 0.0025",
            "PRICELIMIT"},
           {{{"MKTLIMIT", "L"}}, "(307) A limit order needs its price limit or a price shift", "PRICELIMIT"},
           {{{"RANDOMCOEF", "1.5"}}, "(303) The randomness must be from 0 to 1", "RANDOMCOEF"},
           {{{"RANDOMCOEF", "-0.1"}}, "(303) The randomness must be from 0 to 1", "RANDOMCOEF"},
           {{{"STOPTIME", ""}}, "(303) The order needs the time its work ends", "STOPTIME"},
           {{{"STARTENTRYTYPE", "U"}, {"STARTTIME", "080050"}},
            "(303) The order's work time ends at 08:00:40, before it begins at 08:00:50: give an end after the start",
            "STOPTIME"},
           {{{"QUANTITY", "0"}}, "(308) The quantity must be from 1 to 1,000,000,000 lots", "QUANTITY"},
           {{{"MKTLIMIT", "L"}, {"PRICESHIFTENTRYTYPE", "A"}, {"PRICESHIFT", "-1"}},
            "(307) The price shift must be zero or above",
            "PRICESHIFT"},
           {{{"QUANTITY", "20000"}, {"ORDERSCOUNT", "10001"}},
            "(303) The number of orders must be from 1 to 10,000: give fewer orders, or a time between them",
            "ORDERSCOUNT"},
           {{{"INTERVALENTRYTYPE", "T"}, {"INTERVAL", "0"}},
            "(303) The interval must be at least one second",
            "INTERVAL"},
           // Three hours from 08:00:00 at one order a second.
           {{{"QUANTITY", "20000"}, {"STOPTIME", "110000"}, {"INTERVALENTRYTYPE", "T"}, {"INTERVAL", "1"}},
            "(303) The work time at this interval makes 10,800 orders, more than 10,000: give a longer interval",
            "INTERVAL"},
           // Half an hour at a minute between orders.
           {{{"STOPTIME", "083040"}, {"INTERVALENTRYTYPE", "T"}, {"INTERVAL", "100"}},
            "(308) There are 30 orders and 4 lots: each order needs a lot; give more lots or a longer interval",
            "INTERVAL"},
           {{{"ORDERSCOUNT", "5"}},
            "(308) There are 5 orders and 4 lots: each order needs a lot; give more lots or fewer orders",
            "ORDERSCOUNT"},
           {{{"QUANTITY", "1"}, {"ORDERSCOUNT", "2"}},
            "(308) There are 2 orders and 1 lot: each order needs a lot",
            "ORDERSCOUNT"}}) {
    std::string reply = "taken";
    try {
      Twap(terms);
    } catch (const Refusal& refused) {
      reply = refused.Text();
    }
    EXPECT_THAT(reply, HasSubstr(refusal));
    const auto named = reply.find("FIELD=");
    EXPECT_EQ(named == std::string::npos
                  ? ""
                  : reply.substr(named + 6, reply.find_first_of(std::string(";\0", 2), named) - named - 6),
              field)
        << refusal;
  }
  EXPECT_THAT(Twap({{"RANDOMCOEF", "1"}}), HasSubstr("entered"));
  EXPECT_THAT(exchange.Select("ALGO_ALGOORDERS"), SizeIs(1));
}

TEST_F(Algo, PlacesNoChildOrderWhileItsOwnTradingTimesCloseTheInstrument) {
  exchange.Put("ALGO_TRADETIME",
               {{"TIME", "080015"}, {"BOARDID", "DVNQ"}, {"SECCODE", ""}, {"EVENTTYPE", "C"}, {"STATUS", "A"}});
  Offer("92.5");
  Twap();
  Wait(45s);
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"STATUS"}), ElementsAre("M", "M", "R", "R"));
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"RESULTCODE", "RESULTMSG"}, {{"STATUS", "R"}}),
              Each("306 The instrument is not traded now and does not open again today"));
  EXPECT_THAT(exchange.Select("TRADES", {{"USERID", kTrader.id}}), SizeIs(2));
}

TEST(AlgoAtNight, APracticeOrderTradesAtAnyHourAsTheAlgoSystemsTradingTimesSay) {
  auto now = Clock::At(20270114, 30000);
  Exchange exchange{{.emptyBooks = true, .clock = [&now] { return now; }}};
  exchange.Execute(kTrader.id, "ALGO_ALGOORDER_TWAP",
                   {{"SECBOARD", "DVNQ"},
                    {"SECCODE", "USDRUB_TOM"},
                    {"BUYSELL", "B"},
                    {"QUANTITY", "2"},
                    {"ACCOUNT", kTrader.account},
                    {"MKTLIMIT", "M"},
                    {"STARTENTRYTYPE", "C"},
                    {"STOPTIME", "031000"},
                    {"ORDERSCOUNT", "2"}});
  now += std::chrono::seconds(1);
  exchange.Step(0);
  EXPECT_THAT(Show(exchange, "ALGO_ALGOITERATIONS", {"PLANNEDFIRETIME", "STATUS"}), ElementsAre("30000 M", "30500 P"));
}

TEST_F(Algo, AWithdrawnOrderLeavesNoChildOrderBehind) {
  Offer("93");
  Twap({{"MKTLIMIT", "L"}, {"PRICELIMIT", "92.1"}});
  Twap({{"MKTLIMIT", "L"}, {"PRICELIMIT", "92.2"}});
  Wait(1s);
  ASSERT_THAT(ActiveChildren(), SizeIs(2));

  EXPECT_THAT(exchange.Execute(kTrader.id, "ALGO_WD_ALGOORDERS", {{"ALGOORDERNO", "1"}}), HasSubstr("withdrawn: 1"));
  EXPECT_THAT(Show("ALGO_ALGOORDERS", {"ALGOORDERNO", "STATUS"}), ElementsAre("1 W", "2 O"));
  EXPECT_THAT(Show("ALGO_ALGOITERATIONS", {"STATUS"}, {{"ALGOORDERNO", "1"}}), ElementsAre("M", "W", "W", "W"));
  EXPECT_THAT(ActiveChildren(), SizeIs(1));

  EXPECT_THAT(exchange.Execute(kTrader.id, "ALGO_WD_ALGOORDERS", {{"USER", kTrader.id}}), HasSubstr("withdrawn: 1"));
  EXPECT_THAT(ActiveChildren(), IsEmpty());
  Wait(45s);
  EXPECT_THAT(ActiveChildren(), IsEmpty());
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "ALGO_WD_ALGOORDERS", {}); },
              ThrowsMessage<std::runtime_error>(HasSubstr("(310)")));
}

}  // namespace
}  // namespace simulator
