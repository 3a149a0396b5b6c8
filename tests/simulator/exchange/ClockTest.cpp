#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Simulator.h"
#include "simulator/program/CommandLine.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

struct ExchangeClock : testing::Test {
  std::vector<std::string> Time() {
    return Show(exchange, "TESYSTIME", {"DATE", "TIME", "TRADESESSIONDATE", "TOMORROWDATE"});
  }

  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(500'000));
  Exchange exchange{{.emptyBooks = true, .clock = [this] { return now; }, .start = Clock::At(20261231, 235959)}};
};

TEST_F(ExchangeClock, StartsAtTheMomentGivenAndRunsOnFromThere) {
  EXPECT_THAT(Time(), ElementsAre("20261231 235959 20261231 20270101"));
  now += 2500ms;
  EXPECT_THAT(Show(exchange, "TESYSTIME", {"DATE", "TIME", "MICROSECONDS"}), ElementsAre("20270101 1 500000"));
}

TEST_F(ExchangeClock, OpensTheMarketAfreshWhenStartedAgain) {
  exchange.StartClockAt(Clock::At(20270104, 120000));
  EXPECT_THAT(Time(), ElementsAre("20270104 120000 20270104 20270105"));
  EXPECT_THAT(Show(exchange, "SETTLECODES", {"SETTLECODE", "SETTLEDATE"}, {{"SETTLECODE", "T2"}}),
              ElementsAre("T2 20270106"));
}

TEST_F(ExchangeClock, BeginsANewTradingDayOnceItsClockHasPassedMidnight) {
  const auto dates = [&] {
    std::vector<std::string> shown =
        Show(exchange, "SETTLECODES", {"SETTLEDATE", "SETTLEDATE2"}, {{"SETTLECODE", "T0T1"}});
    for (const std::string& security :
         Show(exchange, "SECURITIES", {"SETTLEDATE"}, {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}))
      shown.push_back(security);
    // The overnight swap begins today and settles tomorrow, as its code does.
    for (const std::string& swap : Show(exchange, "SECURITIES", {"SETTLEDATE1", "SETTLEDATE2", "SETTLEDATE"},
                                        {{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}}))
      shown.push_back(swap);
    for (const std::string& streamed :
         Show(exchange, "RFS_SECURITIES", {"SETTLEDATE"}, {{"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}}))
      shown.push_back(streamed);
    return shown;
  };
  const TextRecord roubles = {{"FIRMID", kTrader.firm}, {"BANKACCID", "NRTH00100001"}, {"ASSET", "RUB"}};
  EXPECT_THAT(dates(), ElementsAre("20270101 20270101", "20270101", "20261231 20270101 20270101", "20270101"));
  EXPECT_THAT(Show(exchange, "RM_POSN", {"DATE"}, roubles), ElementsAre("20261231"));

  now += 2s;
  EXPECT_THAT(Time(), ElementsAre("20270101 1 20270101 20270102"));
  EXPECT_THAT(dates(), ElementsAre("20270102 20270102", "20270102", "20270101 20270102 20270102", "20270102"));
  EXPECT_THAT(Show(exchange, "RM_POSN", {"DATE"}, roubles), ElementsAre("20261231", "20270101"));

  // A clock moved on by days, as after a weekend, begins the day it lands on.
  exchange.MoveClockTo(Clock::At(20270104, 90000));
  EXPECT_THAT(Time(), ElementsAre("20270104 90000 20270104 20270105"));
  EXPECT_THAT(dates(), ElementsAre("20270105 20270105", "20270105", "20270104 20270105 20270105", "20270105"));
}

TEST_F(ExchangeClock, BeginsTheSecuritiesFiguresOfTheDayAgainOnTheNewDay) {
  const TextRecord dollar = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}};
  const TextRecord euro = {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}};
  const std::vector<std::string> fields = {"PREVPRICE", "PREVWAPRICE", "LAST",      "CHANGE",
                                           "HIGH",      "WAPRICE",     "NUMTRADES", "VOLTODAY"};
  const std::vector<std::string> untraded = Show(exchange, "SECURITIES", fields, euro);
  for (const auto& [user, side, price] :
       {std::tuple{kRival, "S", "92.6"}, {kTrader, "B", "92.6"}, {kRival, "S", "92.4"}, {kTrader, "B", "92.4"}}) {
    exchange.Execute(user.id, "ORDER",
                     With(dollar, {{"ACCOUNT", user.account}, {"BUYSELL", side}, {"PRICE", price}, {"QUANTITY", "1"}}));
  }
  ASSERT_THAT(Show(exchange, "SECURITIES", fields, dollar), ElementsAre("92.5 92.5 92.4 -0.1 92.6 92.5 2 2000"));

  now += 2s;
  EXPECT_THAT(Show(exchange, "SECURITIES", fields, dollar), ElementsAre("92.4 92.5 92.4 0    "));
  EXPECT_EQ(Show(exchange, "SECURITIES", fields, euro), untraded);
  // The day's first trade opens the figures afresh, its change from the last session's close.
  for (const auto& [user, side] : {std::pair{kRival, "S"}, {kTrader, "B"}}) {
    exchange.Execute(
        user.id, "ORDER",
        With(dollar, {{"ACCOUNT", user.account}, {"BUYSELL", side}, {"PRICE", "92.45"}, {"QUANTITY", "3"}}));
  }
  EXPECT_THAT(Show(exchange, "SECURITIES", fields, dollar), ElementsAre("92.4 92.5 92.45 0.05 92.45 92.45 1 3000"));
}

TEST(ClockTimes, ATimeOfDayBeforeTheMomentIsTheNextDays) {
  const Clock::Time evening = Clock::At(20261231, 235950);
  EXPECT_EQ(Clock::Next(235955, evening), Clock::At(20261231, 235955));
  EXPECT_EQ(Clock::Next(235950, evening), evening);
  EXPECT_EQ(Clock::Next(20, evening), Clock::At(20270101, 20));
  EXPECT_EQ(Clock::Last(235940, evening), Clock::At(20261231, 235940));
  EXPECT_EQ(Clock::Last(235955, Clock::At(20270101, 5)), Clock::At(20261231, 235955));
  EXPECT_EQ(Clock::Read(Clock::At(20280229, 120000)).date, 20280229);
}

TEST(SimulatorCommandLine, StartsTheClockAtTheMomentThatItNames) {
  EXPECT_EQ(CommandLine::Parse({"--clock", "2026-12-31T23:59:30"}).exchange.start, Clock::At(20261231, 235930));
  // A time alone is of today, which may have turned into tomorrow meanwhile.
  const int before = Clock::Read(std::chrono::system_clock::now()).date;
  const auto morning = CommandLine::Parse({"--clock", "07:05:00"}).exchange.start;
  const int after = Clock::Read(std::chrono::system_clock::now()).date;
  EXPECT_THAT(morning, testing::AnyOf(Clock::At(before, 70500), Clock::At(after, 70500)));
  EXPECT_FALSE(CommandLine::Parse({}).exchange.start);
  for (const char* bad : {"2026-02-30T12:00:00", "2026-12-31T24:00:00", "25:00:00", "2026-12-31 23:59:30",
                          "2026-12-31T23:59:30Z", "noon", ""}) {
    EXPECT_THROW(CommandLine::Parse({"--clock", bad}), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace simulator
