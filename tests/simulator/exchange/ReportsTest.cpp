#include <algorithm>
#include <map>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/Simulator.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using testing::ThrowsMessage;

/// The practice firms with their trades of the days before, and the reports that the counterparties sent first.
struct Reports : testing::Test {
  std::string Report(const PracticeUser& user, const std::vector<std::pair<std::string, std::string>>& sides,
                     const TextRecord& more = {}, const char* transaction = "REPORT") {
    const auto market = exchange.Lock();
    const Message* definition = nullptr;
    for (const Message& message : market->Interface().Transactions()) {
      if (message.name == transaction) definition = &message;
    }
    Call call{market->User(user.id)};
    for (const auto& [name, value] : more) {
      const std::optional<Decimal> number = Decimal::Parse(value);
      call.params.Put(name, number ? Value(*number) : Value(value));
    }
    for (const auto& [number, side] : sides) {
      call.repeats.push_back({{"TRADENO", Decimal::Parse(number).value()}, {"BUYSELL", Value(side)}});
    }
    return market->Execute(*definition, call).Text();
  }

  std::vector<std::string> Trades(const char* firm) {
    return Show(exchange, "USTRADES", {"TRADENO", "BUYSELL", "TYPE", "STATUS", "CPFIRMID", "REPORTNO", "CPREPORTNO"},
                {{"FIRMID", firm}});
  }

  std::vector<std::string> Reported(const TextRecord& where = {}) {
    return Show(exchange, "REPORTS", {"REPORTNO", "STATUS", "REPORTKIND", "FIRMID", "CPFIRMID", "USERID"}, where);
  }

  /// Lets the practice counterparties do what has come due.
  void Wait(std::chrono::seconds time) {
    now += time;
    exchange.Step(0);
  }

  std::chrono::system_clock::time_point now{std::chrono::hours(500'000)};
  Exchange exchange{{.clock = [this] { return now; }}};
};

TEST_F(Reports, StartWithTheTradesOfTheDaysBeforeSomeReportedByTheCounterparty) {
  EXPECT_THAT(Trades(kManager.firm), ElementsAre("400001 B N U HRBR00200000  4501", "400002 S N G HRBR00200000  ",
                                                 "400003 B N U LRCH00300000  4502", "400004 S N U LRCH00300000  4502",
                                                 "400005 S N G KLZ000100000  ", "400006 B D U KLZ000100000  "));
  // The central counterparty's side of its margin call awaits nothing.
  EXPECT_THAT(Show(exchange, "USTRADES", {"STATUS"}, {{"TRADENO", "400006"}, {"FIRMID", "KLZ000100000"}}),
              ElementsAre("G"));
  EXPECT_THAT(Trades(kRival.firm).at(0), StartsWith("400001 S N P NRTH00100000 4501 "));
  EXPECT_THAT(Reported(),
              ElementsAre("4501 O 1 HRBR00200000 NRTH00100000 RIVAL", "4502 O N LRCH00300000 NRTH00100000 TRUSTEE"));
}

TEST_F(Reports, SettleTheTradesWhenTheyMatchTheCounterpartysReport) {
  EXPECT_EQ(Report(kManager, {{"400003", "B"}, {"400004", "S"}}, {{"CLEARINGTYPE", "M"}}),
            "(100) Report matches #4502, 2 trades settled; entered as #4503");

  EXPECT_THAT(Trades(kManager.firm).at(2), StartsWith("400003 B N S LRCH00300000 4503 4502"));
  EXPECT_THAT(Trades(kTrustee.firm).at(1), StartsWith("400004 B N S NRTH00100000 4502 4503"));
  EXPECT_THAT(Reported({{"STATUS", "M"}}),
              ElementsAre("4502 M N LRCH00300000 NRTH00100000 TRUSTEE", "4503 M N NRTH00100000 LRCH00300000 MANAGER"));
  // The settled dollars have left the account that sold them.
  EXPECT_THAT(Show(exchange, "ACCOUNT_BALANCE", {"PLANNED"},
                   {{"FIRMID", kManager.firm}, {"SECCODE", "EURRUB_TOD"}, {"ACCOUNT", kManager.account}}),
              ElementsAre("4997000"));
}

TEST_F(Reports, ShowTheLimitsOfHoldingsWithTheirFiguresAlsoForASecurityNeverTraded) {
  const TextRecord bond = {{"FIRMID", kTrader.firm}, {"TRDACCID", "NRTH001CURR1"}, {"SECCODE", "OFZ1"}};
  EXPECT_EQ(exchange.Execute(kOperator.id, "SET_HOLD_FCLIMIT1", With(bond, {{"LIMIT1", "250000"}, {"LIMIT1SET", "Y"}})),
            "(100) Limit set");
  const TextRecord euros = {{"TRDACCID", kManager.account}, {"SECCODE", "EURRUB_TOD"}};
  EXPECT_EQ(
      exchange.Execute(kManager.id, "SET_HOLD_LIMITS", With(euros, {{"QTYLIMITSELL", "-5"}, {"LIMITSELLSET", "Y"}})),
      "(100) Sell limit set");

  const std::vector<std::string> fields = {"ACCOUNT",   "SECCODE", "BANKACCID", "PLANNED", "CURRENTPOS",
                                           "LIMITSELL", "LIMIT1",  "LIMIT1SET", "MAXLIMIT"};
  // The bond is held through the account's settlement account, from nothing; the euros keep what trades left.
  EXPECT_THAT(Show(exchange, "ACCOUNT_BALANCE", fields, {{"SECCODE", "OFZ1"}}),
              ElementsAre("NRTH001CURR1 OFZ1 NRTH00100002 0 0  250000 Y 250000"));
  EXPECT_THAT(Show(exchange, "ACCOUNT_BALANCE", fields, {{"ACCOUNT", kManager.account}, {"SECCODE", "EURRUB_TOD"}}),
              ElementsAre(StartsWith("NRTH001CURR0 EURRUB_TOD NRTH00100001 5000000 5000000 -5 ")));
}

TEST_F(Reports, SetASellLimitAboveThePlannedHoldingOnlyWhereItMayBeBrokenOrAtThePlannedHoldingWhereItIsSoft) {
  // The account plans to hold 5 million euros.
  const TextRecord euros = {{"TRDACCID", kManager.account}, {"SECCODE", "EURRUB_TOD"}};
  const auto set = [&](const char* limit, const TextRecord& flags) {
    try {
      return exchange.Execute(kManager.id, "SET_HOLD_LIMITS",
                              With(With(euros, {{"QTYLIMITSELL", limit}, {"LIMITSELLSET", "Y"}}), flags));
    } catch (const Refusal& refusal) {
      return std::string(refusal.what());
    }
  };
  const auto stored = [&] {
    return Show(exchange, "ACCOUNT_BALANCE", {"LIMITSELL"}, {{"ACCOUNT", kManager.account}, {"SECCODE", "EURRUB_TOD"}});
  };
  const struct {
    const char* limit;
    TextRecord flags;
    const char* answer;
    const char* stored;
  } changes[] = {
      {"4000000", {{"SOFTLIMITSELL", "N"}, {"ALLOWBREACHSELL", "N"}}, "(100) Sell limit set", "4000000"},
      {"5000001",
       {{"SOFTLIMITSELL", "N"}, {"ALLOWBREACHSELL", "N"}},
       "(308) The planned holding of EURRUB_TOD on trading account 'NRTH001CURR0' is 5,000,000, below the sell limit "
       "of 5,000,001, which it may not break: set at most 5,000,000, or let the planned holding break the limit",
       "4000000"},
      {"5000001", {{"SOFTLIMITSELL", "N"}, {"ALLOWBREACHSELL", "Y"}}, "(100) Sell limit set", "5000001"},
      {"6000000",
       {{"SOFTLIMITSELL", "Y"}, {"ALLOWBREACHSELL", "Y"}},
       "(100) Sell limit set at the planned holding, 5,000,000",
       "5000000"},
      {"4500000", {{"SOFTLIMITSELL", "Y"}, {"ALLOWBREACHSELL", "N"}}, "(100) Sell limit set", "4500000"},
  };
  for (const auto& change : changes) {
    EXPECT_THAT(set(change.limit, change.flags), HasSubstr(change.answer)) << change.limit;
    EXPECT_THAT(stored(), ElementsAre(change.stored)) << change.limit;
  }
  // A security that the account has never traded is planned at nothing.
  EXPECT_EQ(exchange.Execute(kManager.id, "SET_HOLD_LIMITS",
                             {{"TRDACCID", "NRTH001CURR1"},
                              {"SECCODE", "OFZ1"},
                              {"QTYLIMITSELL", "10"},
                              {"LIMITSELLSET", "Y"},
                              {"SOFTLIMITSELL", "Y"}}),
            "(100) Sell limit set at the planned holding, 0");
}

TEST_F(Reports, PlanTheHoldingForASaleThatTheFirmHasReportedUntilItIsWithdrawn) {
  const auto euros = [&] {
    return Show(exchange, "ACCOUNT_BALANCE", {"CURRENTPOS", "PLANNED", "PLANBAL"},
                {{"FIRMID", kManager.firm}, {"SECCODE", "EURRUB_TOD"}, {"ACCOUNT", kManager.account}});
  };
  EXPECT_THAT(Report(kManager, {{"400002", "S"}}), EndsWith("entered as #4503"));
  EXPECT_THAT(euros(), ElementsAre("5000000 4997000 4997000"));
  exchange.Execute(kManager.id, "WD_REPORT", {{"REPORTNO", "4503"}});
  EXPECT_THAT(euros(), ElementsAre("5000000 5000000 5000000"));
}

TEST_F(Reports, OfASaleMayNotTakeTheHoldingOfAnAccountWhoseHoldingsAreCheckedBelowItsSellLimit) {
  // The sale delivers 3,000 euros of the 5 million that the account holds.
  const TextRecord euros = {{"TRDACCID", kManager.account}, {"SECCODE", "EURRUB_TOD"}};
  const auto keep = [&](const char* least) {
    exchange.Execute(kManager.id, "SET_HOLD_LIMITS", With(euros, {{"QTYLIMITSELL", least}, {"LIMITSELLSET", "Y"}}));
  };
  keep("4998000");
  EXPECT_THAT(Report(kManager, {{"400002", "S"}}), EndsWith("entered as #4503")) << "its holdings are not checked";
  exchange.Execute(kManager.id, "WD_REPORT", {{"REPORTNO", "4503"}});

  exchange.Execute(kOperator.id, "SET_TRDACC_CHECK_HOLDINGS",
                   {{"FIRMID", kManager.firm}, {"TRDACCID", kManager.account}, {"CHECK_HOLDINGS", "Y"}});
  EXPECT_THAT([&] { Report(kManager, {{"400002", "S"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(308) The planned holding of EURRUB_TOD on trading account "
                                               "'NRTH001CURR0' would fall to 4,997,000, below 4,998,000")));
  EXPECT_THAT(Report(kManager, {{"400001", "B"}}), EndsWith("entered as #4504")) << "a purchase delivers nothing";
  keep("4997000");
  EXPECT_THAT(Report(kManager, {{"400002", "S"}}), EndsWith("entered as #4505"));
}

TEST_F(Reports, AreLetSkipTheSingleLimitOnlyByAUserWhoMayRelaxTheRiskChecks) {
  const TextRecord unchecked = {{"RMCHECKFLAGS", "U"}};
  EXPECT_THAT([&] { Report(kManager, {{"400002", "S"}}, unchecked); },
              ThrowsMessage<Refusal>(HasSubstr("(304) MANAGER may not relax the risk checks")));
  EXPECT_THAT([&] { Report(kManager, {{"400002", "S"}}, {{"RMCHECKFLAGS", "X"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(303) Unknown risk checks 'X'")));
  EXPECT_THAT(Reported({{"FIRMID", kManager.firm}}), IsEmpty());
  EXPECT_THAT(Report(kTreasurer, {{"400002", "S"}}, With(unchecked, {{"FIRMID", kManager.firm}}), "OPR_REPORT"),
              EndsWith("entered as #4503"));
}

TEST_F(Reports, MoveTheMoneyOfTheSettlementAccountAsTheFirmReportsAndItsTradesSettle) {
  // At the bank, then at the clearing centre.
  const auto money = [&](const char* firm, const char* bankAcc) {
    std::vector<std::string> rows;
    for (const char* group : {"T", "Y"}) {
      rows.push_back(Show(exchange, "POSITIONS", {"TAG", "POSNGROUP", "SETTLEBAL", "PLANNEDPOS", "MAXLIMIT"},
                          {{"FIRMID", firm}, {"BANKACCID", bankAcc}, {"CURRCODE", "RUB"}, {"POSNGROUP", group}})
                         .at(0));
    }
    return rows;
  };
  EXPECT_THAT(money(kManager.firm, "NRTH00100001"), ElementsAre("BANK T 250000 250000 0", "CLRG Y 500000 500000 0"));

  // A reported purchase of today plans to pay at the bank; withdrawn, it plans no more.
  EXPECT_THAT(Report(kManager, {{"400006", "B"}}), EndsWith("entered as #4503"));
  EXPECT_THAT(money(kManager.firm, "NRTH00100001"), ElementsAre("BANK T 250000 149787.5 0", "CLRG Y 500000 500000 0"));
  exchange.Execute(kManager.id, "WD_REPORT", {{"REPORTNO", "4503"}});
  EXPECT_EQ(money(kManager.firm, "NRTH00100001").at(0), "BANK T 250000 250000 0");

  // A reported sale brings nothing in before it settles.
  Report(kManager, {{"400005", "S"}});
  EXPECT_EQ(money(kManager.firm, "NRTH00100001").at(1), "CLRG Y 500000 500000 0");

  // The purchase of dollars of tomorrow settles at the clearing centre with the counterparty's report: one pays, the
  // other is paid.
  EXPECT_THAT(Report(kManager, {{"400001", "B"}}), StartsWith("(100) Report matches #4501"));
  EXPECT_EQ(money(kManager.firm, "NRTH00100001").at(1), "CLRG Y -55000 -55000 0");
  EXPECT_EQ(money(kRival.firm, "HRBR00200001").at(1), "CLRG Y 3555000 3555000 0");

  // The largest limit follows each change of a limit at once, the firm's own and the operator's, set or cleared.
  const TextRecord clearing = {
      {"FIRMID", kManager.firm}, {"TAG", "CLRG"}, {"BANKACCID", "NRTH00100001"}, {"CURRCODE", "RUB"}};
  const struct {
    const PracticeUser& user;
    const char* transaction;
    TextRecord limit;
    const char* largest;
  } changes[] = {
      {kManager, "SET_LIMIT2", {{"LIMIT2", "-20000"}, {"LIMIT2SET", "Y"}}, "0"},
      {kOperator, "SET_LIMIT1", {{"LIMIT1", "-50000"}, {"LIMIT1SET", "Y"}}, "-20000"},
      {kManager, "SET_LIMIT2", {{"LIMIT2", "-60000"}, {"LIMIT2SET", "Y"}}, "-50000"},
      {kOperator, "SET_LIMIT1", {{"LIMIT1", "0"}, {"LIMIT1SET", "N"}}, "-60000"},
      {kOperator, "OPR_LOAD_POSN", {{"LIMIT1", "10000"}, {"LIMIT1SET", "Y"}, {"UPPERLIMITSET", "N"}}, "10000"},
      {kManager, "SET_LIMIT2", {{"LIMIT2", "0"}, {"LIMIT2SET", "N"}}, "10000"},
      {kOperator, "SET_LIMIT1", {{"LIMIT1", "0"}, {"LIMIT1SET", "N"}}, ""},
  };
  for (const auto& change : changes) {
    EXPECT_THAT(exchange.Execute(change.user.id, change.transaction, With(clearing, change.limit)),
                StartsWith("(100)"));
    EXPECT_EQ(money(kManager.firm, "NRTH00100001").at(1), std::string("CLRG Y -55000 -55000 ") + change.largest)
        << change.transaction << ' ' << change.limit.begin()->second;
  }
}

TEST_F(Reports, AreAnsweredByTheCounterpartyAMomentLater) {
  EXPECT_EQ(Report(kManager, {{"400002", "S"}}), "(100) Report on 1 trade entered as #4503");
  EXPECT_THAT(Trades(kManager.firm).at(1), StartsWith("400002 S N P HRBR00200000 4503 "));
  EXPECT_THAT(Trades(kRival.firm).at(1), StartsWith("400002 B N U NRTH00100000  4503"));

  Wait(1s);
  EXPECT_THAT(Reported({{"STATUS", "O"}, {"FIRMID", kRival.firm}}), ElementsAre(StartsWith("4501 ")));
  Wait(2s);
  EXPECT_THAT(Trades(kManager.firm).at(1), StartsWith("400002 S N S"));
  EXPECT_THAT(Reported({{"REPORTNO", "4504"}}), ElementsAre("4504 M 1 HRBR00200000 NRTH00100000 RIVAL"));
}

TEST_F(Reports, ThatDifferFromTheCounterpartysAreMarkedOnBothSidesUntilOneGivesWay) {
  // Harbour's report names the first trade alone.
  EXPECT_EQ(Report(kManager, {{"400001", "B"}, {"400002", "S"}}), "(100) Report on 2 trades entered as #4503");
  EXPECT_THAT(Trades(kManager.firm).at(0), StartsWith("400001 B N N HRBR00200000 4503 4501"));
  EXPECT_THAT(Trades(kManager.firm).at(1), StartsWith("400002 S N P HRBR00200000 4503 "));
  EXPECT_THAT(Trades(kRival.firm).at(0), StartsWith("400001 S N N NRTH00100000 4501 4503"));

  exchange.Execute(kManager.id, "WD_REPORT", {{"REPORTNO", "4503"}});
  EXPECT_THAT(Trades(kManager.firm).at(0), StartsWith("400001 B N U HRBR00200000  4501"));
  EXPECT_THAT(Trades(kRival.firm).at(0), StartsWith("400001 S N P NRTH00100000 4501 "));

  // A new report on a trade whose reports differ takes the place of the firm's earlier one.
  Report(kManager, {{"400001", "B"}, {"400002", "S"}});
  EXPECT_EQ(Report(kManager, {{"400001", "B"}}), "(100) Report matches #4501, 1 trade settled; entered as #4505");
  EXPECT_THAT(Reported({{"REPORTNO", "4504"}}), ElementsAre(StartsWith("4504 W ")));
  EXPECT_THAT(Trades(kManager.firm).at(1), StartsWith("400002 S N G HRBR00200000  "));
}

TEST_F(Reports, AreAnsweredWithTheCountOfTheirTradesInTheWordsOfTheLanguage) {
  const auto said = [&](const std::vector<std::pair<std::string, std::string>>& sides) {
    const auto market = exchange.Lock();
    const Message& report = *std::ranges::find(market->Interface().Transactions(), "REPORT", &Message::name);
    Call call{market->User(kManager.id)};
    for (const auto& [number, side] : sides) {
      call.repeats.push_back({{"TRADENO", Decimal::Parse(number).value()}, {"BUYSELL", Value(side)}});
    }
    return market->Execute(report, call).Text(market->Interface(), "Russian");
  };
  const auto withdraw = [&](const char* report) {
    ASSERT_THAT(exchange.Execute(kManager.id, "WD_REPORT", {{"REPORTNO", report}}), StartsWith("(100)"));
  };

  EXPECT_EQ(said({{"400002", "S"}}), ToCodePage1251("(100) Отчёт по 1 сделке принят под №\u00A04503"));
  withdraw("4503");
  EXPECT_EQ(said({{"400001", "B"}, {"400002", "S"}}),
            ToCodePage1251("(100) Отчёт по 2 сделкам принят под №\u00A04504"));
  withdraw("4504");
  // Harbour's report names the first trade alone, Larchfield's the next two.
  EXPECT_EQ(said({{"400001", "B"}}),
            ToCodePage1251("(100) Отчёт совпал с №\u00A04501, исполнена 1 сделка; принят под №\u00A04505"));
  EXPECT_EQ(said({{"400003", "B"}, {"400004", "S"}}),
            ToCodePage1251("(100) Отчёт совпал с №\u00A04502, исполнены 2 сделки; принят под №\u00A04506"));
}

TEST_F(Reports, OfAMarginCallAreTheMembersAnswerToTheCentralCounterparty) {
  EXPECT_THAT(Report(kManager, {{"400006", "B"}}, {{"CLEARINGTYPE", "M"}}, "COMPLEX_REPORT"),
              EndsWith("entered as #4503"));
  EXPECT_THAT(Trades(kManager.firm).at(5), StartsWith("400006 B D P KLZ000100000 4503 "));
  Wait(1s);
  Wait(2s);
  EXPECT_THAT(Trades(kManager.firm).at(5), StartsWith("400006 B D S "));
}

TEST_F(Reports, OfAnOperatorCancelAMarginCallInTheNameOfTheFirmWhoseSideItIs) {
  // As the terminal sends it: the trade's side and the member's user, no firm.
  EXPECT_THAT(exchange.Execute(kOperator.id, "OPR_CANCEL_USTRADE",
                               {{"NUMTRADES", "1"}, {"TRADENO", "400006"}, {"BUYSELL", "B"}}),
              EndsWith("entered as #4503"));
  EXPECT_THAT(exchange.Execute(kOperator.id, "OPR_CANCEL_USTRADE",
                               {{"NUMTRADES", "1"}, {"TRADENO", "400010"}, {"BUYSELL", "B"}, {"USERFIRMID", "RIVAL"}}),
              EndsWith("entered as #4504"));
  EXPECT_THAT(Show(exchange, "REPORTS", {"REPORTNO", "REPORTTYPE", "FIRMID", "USERID"}, {{"REPORTTYPE", "C"}}),
              ElementsAre("4503 C NRTH00100000 OPERATOR", "4504 C HRBR00200000 RIVAL"));
  EXPECT_THAT([&] { exchange.Execute(kOperator.id, "OPR_CANCEL_USTRADE", {{"NUMTRADES", "1"}, {"TRADENO", "1"}}); },
              ThrowsMessage<std::runtime_error>(HasSubstr("(303) The report needs the member's firm")));
}

TEST_F(Reports, AreWithdrawnSinglyOrAllOfAUser) {
  Report(kManager, {{"400002", "S"}});
  Report(kManager, {{"400005", "S"}});
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "WD_REPORT", {{"REPORTNO", "4503"}}); },
              ThrowsMessage<std::runtime_error>(HasSubstr("(304) Only a manager of the firm withdraws")));
  EXPECT_EQ(exchange.Execute(kManager.id, "WD_REPORT", {{"REPORTNO", "4503"}}), "(100) 1 report withdrawn");
  EXPECT_THAT(Trades(kManager.firm).at(1), StartsWith("400002 S N G HRBR00200000  "));
  EXPECT_THAT(Trades(kRival.firm).at(1), StartsWith("400002 B N G NRTH00100000  "));
  EXPECT_THAT(Reported({{"REPORTNO", "4503"}}), ElementsAre(StartsWith("4503 W ")));

  EXPECT_EQ(exchange.Execute(kManager.id, "WD_REPORT", {{"TRADERID", "MANAGER"}}), "(100) 1 report withdrawn");
  EXPECT_THAT([&] { exchange.Execute(kManager.id, "WD_REPORT", {{"REPORTNO", "4504"}}); },
              ThrowsMessage<std::runtime_error>(HasSubstr("(310) Report #4504 is not active")));
  EXPECT_THAT([&] { exchange.Execute(kManager.id, "WD_REPORT", {{"REPORTNO", "4501"}}); },
              ThrowsMessage<std::runtime_error>(HasSubstr("(310) Report #4501 is unknown")))
      << "the counterparty's";
}

TEST_F(Reports, AreRefusedWithTheReason) {
  const auto refusal = [&](const PracticeUser& user, const std::vector<std::pair<std::string, std::string>>& sides,
                           const TextRecord& more = {}) {
    try {
      Report(user, sides, more);
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_THAT(refusal(kTrader, {{"400002", "S"}}), HasSubstr("(304) Only a manager of the firm reports its trades"));
  EXPECT_THAT(refusal(kManager, {}), HasSubstr("(303) The report names no trades"));
  EXPECT_THAT(refusal(kManager, {{"400002", "S"}}, {{"NUMTRADES", "2"}}),
              HasSubstr("(303) The report names 1 trade, not 2"));
  EXPECT_THAT(refusal(kManager, {{"400002", "B"}}), HasSubstr("(310) Trade #400002 (B) is not an unsettled trade"));
  EXPECT_THAT(refusal(kManager, {{"400002", "S"}, {"400005", "S"}}),
              HasSubstr("(314) The trades are with more than one counterparty"));
  Report(kManager, {{"400003", "B"}, {"400004", "S"}});
  EXPECT_THAT(refusal(kManager, {{"400003", "B"}}), HasSubstr("(314) Trade #400003 (B) is settled already"));
  Report(kManager, {{"400002", "S"}});
  EXPECT_THAT(refusal(kManager, {{"400002", "S"}}), HasSubstr("(314) Trade #400002 (S) is in report #4504 already"));
  EXPECT_THAT(Reported({{"FIRMID", kManager.firm}}), ElementsAre(StartsWith("4503 M"), StartsWith("4504 O")));
}

TEST_F(Reports, AcceptARejectionWithTheCompensationTheOtherWay) {
  EXPECT_THAT(
      Report(kManager, {},
             {{"NUMTRADES", "1"}, {"TRADENO", "400005"}, {"BUYSELL", "S"}, {"COMPBS", "B"}, {"COMPVAL", "1500"}},
             "CANCEL_TRADE"),
      EndsWith("entered as #4503"));
  Wait(1s);
  Wait(2s);
  EXPECT_THAT(Show(exchange, "REPORTS", {"REPORTNO", "STATUS", "REPORTTYPE", "FIRMID", "COMPBS", "COMPVAL"},
                   {{"REPORTTYPE", "C"}}),
              ElementsAre("4503 M C NRTH00100000 B 1500", "4504 M C KLZ000100000 S 1500"));
}

/// The settlement positions worked out from the whole day's trades at once, as they must stand after every change.
std::map<std::vector<Value>, std::vector<Value>> SettlementFromScratch(Market& market) {
  std::map<std::vector<Value>, std::pair<Decimal, Decimal>> sums;
  for (const Row& position : market["POSITIONS"].Rows()) {
    if (position["POSNGROUP"] == "T" || position["POSNGROUP"] == "Y")
      sums[{position["FIRMID"], position["CURRCODE"], position["TAG"], position["BANKACCID"]}];
  }
  for (const Row& trade : market["USTRADES"].Rows()) {
    if (trade["BANKACCID"].IsNull()) continue;
    auto& [settled, payable] =
        sums[{trade["FIRMID"], trade["CURRENCYID"], trade["BANKID"] == "HDQ" ? "BANK" : "CLRG", trade["BANKACCID"]}];
    const Decimal amount = trade["BUYSELL"] == "B" ? -trade["AMOUNT"].Number() : trade["AMOUNT"].Number();
    const Row* report = market["REPORTS"].Find({trade["REPORTNO"]});
    if (trade["STATUS"] == "S" && (!report || (*report)["REPORTTYPE"] != "C")) settled += amount;
    if ((trade["STATUS"] == "P" || trade["STATUS"] == "N") && amount < Decimal()) payable += amount;
  }
  std::map<std::vector<Value>, std::vector<Value>> positions;
  for (const auto& [key, money] : sums) {
    const Row* position = market["POSITIONS"].Find(key);
    const Decimal start = position ? (*position)["OPENBAL"].Number() : Decimal();
    const auto [settled, payable] = money;
    positions[key] = {settled, start + settled, start + settled, Decimal(), -payable, start + settled + payable};
  }
  return positions;
}

std::vector<Value> SideStatuses(Market& market) {
  std::vector<Value> statuses;
  for (const Row& side : market["USTRADES"].Rows()) statuses.push_back(side["STATUS"]);
  return statuses;
}

std::map<std::vector<Value>, std::vector<Value>> SettlementAsItStands(Market& market) {
  std::map<std::vector<Value>, std::vector<Value>> positions;
  for (const Row& position : market["POSITIONS"].Rows()) {
    if (position["POSNGROUP"] != "T" && position["POSNGROUP"] != "Y") continue;
    std::vector<Value>& figures =
        positions[{position["FIRMID"], position["CURRCODE"], position["TAG"], position["BANKACCID"]}];
    for (const char* field : {"NETOBL", "CURRENTPOS", "SETTLEBAL", "ORDERBUY", "ORDERSELL", "PLANNEDPOS"})
      figures.push_back(position[field]);
  }
  return positions;
}

TEST(Settlement, KeepsToTheWholeDaysTradesThroughManyTradesReportsAndWithdrawals) {
  Exchange exchange{{.emptyBooks = true}};
  const auto market = exchange.Lock();
  const auto execute = [&](const PracticeUser& user, const std::string& transaction, Record params,
                           std::vector<Record> sides = {}) {
    Call call{market->User(user.id), std::move(params), std::move(sides)};
    for (const Message& message : market->Interface().Transactions()) {
      if (message.name == transaction) return market->Execute(message, call).Text();
    }
    return std::string();
  };
  std::vector<Record> securities;
  for (const char* code : {"USDRUB_TOM", "EURRUB_TOD"}) {
    const Row& security = market->Security("DVNQ", code);
    securities.push_back({{"SECBOARD", "DVNQ"}, {"SECCODE", code}, {"PRICE", security["PREVPRICE"]}});
  }
  for (int round = 0; round < 40; ++round) {
    // The two firms trade in the order book, each selling in turn, on both settlement dates.
    for (int deal = 0; deal < 10; ++deal) {
      const bool rivalSells = deal % 3 != 0;
      for (const auto& [user, side] :
           {std::pair{rivalSells ? kRival : kTrader, "S"}, std::pair{rivalSells ? kTrader : kRival, "B"}}) {
        Record order = securities[deal % 2];
        for (const auto& [name, value] : Record{{"ACCOUNT", user.account}, {"BUYSELL", side}, {"QUANTITY", 1}})
          order.Put(name, value);
        execute(user, "ORDER", order);
      }
    }
    // The manager reports the firm's newest unreported trades with one counterparty, or asks to cancel them; the
    // counterparty's answer matches, or the manager thinks better of it, or the report waits.
    std::vector<Record> sides;
    std::vector<Record> otherSides;
    Value counterparty;
    Table& trades = (*market)["USTRADES"];
    for (auto trade = trades.Rows().rbegin(); sides.size() < 3; ++trade) {
      if ((*trade)["FIRMID"] != kManager.firm || (*trade)["STATUS"] != "G" || (*trade)["TYPE"] != "N") continue;
      const Value otherSide = (*trade)["BUYSELL"] == "B" ? "S" : "B";
      const Row& other = *trades.Find({(*trade)["TRADENO"], otherSide});
      if (!sides.empty() && ((*trade)["CPFIRMID"] != counterparty || other["FIRMID"] != otherSides[0]["FIRMID"]))
        continue;
      counterparty = (*trade)["CPFIRMID"];
      sides.push_back({{"TRADENO", (*trade)["TRADENO"]}, {"BUYSELL", (*trade)["BUYSELL"]}});
      otherSides.push_back({{"TRADENO", (*trade)["TRADENO"]}, {"BUYSELL", otherSide}, {"FIRMID", other["FIRMID"]}});
    }
    const bool cancels = round % 5 == 4;
    const Record count = {{"NUMTRADES", 3}};
    EXPECT_THAT(execute(kManager, cancels ? "CANCEL_TRADE" : "REPORT", count, sides), StartsWith("(100)"));
    if (round % 4 == 1) {
      EXPECT_EQ(execute(kManager, "WD_REPORT", {{"REPORTNO", (*market)["REPORTS"].Rows().back()["REPORTNO"]}}),
                "(100) 1 report withdrawn");
    } else if (round % 4 != 3) {
      EXPECT_THAT(execute(kOperator, cancels ? "OPR_CANCEL_USTRADE" : "OPR_REPORT",
                          {{"FIRMID", otherSides[0]["FIRMID"]}, {"NUMTRADES", 3}}, otherSides),
                  HasSubstr("3 trades settled"));
    }
    ASSERT_EQ(SettlementAsItStands(*market), SettlementFromScratch(*market)) << "round " << round;
  }
  // Sides settled, reported and unreported.
  for (const char* status : {"S", "P", "G"}) {
    EXPECT_GE(std::ranges::count(SideStatuses(*market), Value(status)), 30) << status;
  }
}

TEST_F(Reports, FollowTheNewTradesOfBothSides) {
  exchange.Execute(kTrader.id, "NEGDEAL",
                   {{"SECBOARD", "CNGD"},
                    {"SECCODE", "USDRUB_TOM"},
                    {"BUYSELL", "B"},
                    {"PRICE", "92.5"},
                    {"QUANTITY", "1000"},
                    {"CPFIRMID", kRival.firm},
                    {"ACCOUNT", kTrader.account}});
  Wait(1s);
  Wait(1s);
  const std::vector<std::string> traded = Show(exchange, "TRADES", {"TRADENO"}, {{"FIRMID", kTrader.firm}});
  ASSERT_THAT(traded, testing::SizeIs(1));
  EXPECT_THAT(Show(exchange, "USTRADES", {"BUYSELL", "STATUS", "FIRMID", "CPFIRMID", "BALANCE", "AMOUNT"},
                   {{"TRADENO", traded[0]}}),
              ElementsAre("B G NRTH00100000 HRBR00200000 1000 92500", "S G HRBR00200000 NRTH00100000 1000 92500"));
}

}  // namespace
}  // namespace simulator
