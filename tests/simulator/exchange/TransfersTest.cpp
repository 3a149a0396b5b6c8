#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Simulator.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using testing::ThrowsMessage;

struct Transfers : testing::Test {
  std::string Position(const char* bankAccount, const char* currency) {
    const auto rows = Show(exchange, "POSITIONS", {"CURRENTPOS", "PLANNEDPOS"},
                           {{"BANKACCID", bankAccount}, {"TAG", "CASH"}, {"CURRCODE", currency}});
    return rows.empty() ? std::string() : rows.at(0);
  }

  void KeepTheSingleLimitOfTheOwnFundsAbove(const char* least) {
    exchange.Execute(kOperator.id, "SET_LIMIT1",
                     {{"FIRMID", kTrader.firm},
                      {"TAG", "UTSL"},
                      {"BANKACCID", "NRTH00100001"},
                      {"CURRCODE", "RUB"},
                      {"LIMIT1", least},
                      {"LIMIT1SET", "Y"}});
  }

  std::chrono::system_clock::time_point now{std::chrono::hours(500'000)};
  Exchange exchange{{.emptyBooks = true, .clock = [this] { return now; }}};
  /// 500 dollars withdrawn from the trader's own account and assigned to the one of the clients' funds.
  const TextRecord transfer = {{"SECBOARD", "TRAN"}, {"SECCODE", "USD"},          {"BUYSELL", "S"},
                               {"VALUE", "500"},     {"ACCOUNT", "NRTH001CURR0"}, {"CPACCOUNT", "NRTH001CURR1"}};
};

TEST_F(Transfers, MoveAPositionBetweenTwoAccountsOfTheFirmAndTellWhatTheyDid) {
  EXPECT_THAT(exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", transfer),
              StartsWith("(100) Transfer #700001: 500.00 USD from NRTH001CURR0 to NRTH001CURR1"));
  EXPECT_EQ(Position("NRTH00100001", "USD"), "5999500 5999500");
  EXPECT_EQ(Position("NRTH00100002", "USD"), "500 500");

  // Assigning takes from the other side; "up to" moves no more than is there.
  EXPECT_THAT(exchange.Execute(kTrader.id, "COMPLEX_TRANSFER",
                               With(transfer, {{"BUYSELL", "B"}, {"VALUE", "800"}, {"TRANSFERTYPE", "F"}})),
              StartsWith("(100) Transfer #700002: 500.00 USD from NRTH001CURR1 to NRTH001CURR0, of 800.00 asked"));
  EXPECT_EQ(Position("NRTH00100002", "USD"), "0 0");
  EXPECT_THAT(Show(exchange, "SECTRANSFERS",
                   {"TRANSFERNO", "KIND", "STATUS", "BUYSELL", "VALUE", "TRANSFERTYPE", "ACCOUNT", "CPACCOUNT",
                    "CPBANKACCID", "TRANINFO"}),
              ElementsAre("700001 T D S 500  NRTH001CURR0 NRTH001CURR1 NRTH00100002 Transferred 500.00 USD from "
                          "NRTH001CURR0 to NRTH001CURR1",
                          "700002 T D B 500 F NRTH001CURR0 NRTH001CURR1 NRTH00100002 Transferred 500.00 USD from "
                          "NRTH001CURR1 to NRTH001CURR0, of 800.00 asked"));

  // An operator transfers for a member's user, and Harbour to the firm that it clears for.
  EXPECT_THAT(exchange.Execute(kOperator.id, "OPR_COMPLEX_TRANSFER", With(transfer, {{"USERFIRMID", kTrader.id}})),
              StartsWith("(100)"));
  EXPECT_THAT(exchange.Execute(kRival.id, "COMPLEX_TRANSFER",
                               With(transfer, {{"SECCODE", "RUB"},
                                               {"ACCOUNT", kRival.account},
                                               {"CPFIRMID", kTrustee.firm},
                                               {"CPACCOUNT", kTrustee.account}})),
              StartsWith("(100) Transfer #700004: 500.00 RUB from HRBR002CURR0 to LRCH003CURR0"));
}

TEST_F(Transfers, HoldToTheSingleLimitOfTheSettlementAccountTheyLeaveUnlessAskedToSkipItOrEveryLimit) {
  // The own funds are worth some 1,244 million roubles to the single limit, and a million dollars some 90 million.
  KeepTheSingleLimitOfTheOwnFundsAbove("1200000000");
  const TextRecord million = With(transfer, {{"VALUE", "1000000"}});
  EXPECT_THAT(
      [&] { exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", million); },
      ThrowsMessage<Refusal>(HasSubstr("(308) The single limit of settlement account 'NRTH00100001' would fall")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", With(million, {{"RMCHECKFLAGS", "U"}})),
              StartsWith("(100)"));

  const TextRecord beyond = With(transfer, {{"VALUE", "7000000"}});
  EXPECT_THAT(
      [&] { exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", With(beyond, {{"RMCHECKFLAGS", "U"}})); },
      ThrowsMessage<Refusal>(HasSubstr("(308) Trading account 'NRTH001CURR0' has 5,000,000.00 USD available, less "
                                       "than the 7,000,000.00 asked: transfer at most 5,000,000.00")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", With(beyond, {{"RMCHECKFLAGS", "C"}})),
              StartsWith("(100)"));
  EXPECT_EQ(Position("NRTH00100001", "USD"), "-2000000 -2000000");
}

TEST_F(Transfers, AreRefusedToAFirmSuspendedOnTheirInstrument) {
  exchange.Execute(kOperator.id, "OPR_FIRM_SUSP", {{"FIRMID", kTrader.firm}, {"SECCODE", "USD"}});
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", transfer); },
              ThrowsMessage<Refusal>(HasSubstr("(304) Firm NRTH00100000 is suspended")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", With(transfer, {{"SECCODE", "RUB"}})),
              StartsWith("(100)"));
}

TEST_F(Transfers, BookEachTransferUnderANumberByWhichTheOperatorCancelsIt) {
  exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", transfer);
  exchange.Execute(kTrader.id, "COMPLEX_TRANSFER", With(transfer, {{"BUYSELL", "B"}, {"VALUE", "200"}}));
  EXPECT_THAT(Show(exchange, "TRANSFERS",
                   {"TRADENO", "TRANSFERNO", "BUYSELL", "VALUE", "ACCOUNT", "CPACCOUNT", "CPBANKACCID", "CANCELLED"}),
              ElementsAre("900001 700001 S 500 NRTH001CURR0 NRTH001CURR1 NRTH00100002 N",
                          "900002 700002 B 200 NRTH001CURR0 NRTH001CURR1 NRTH00100002 N"));

  // Each side gets back what it had before that transfer; the other transfer stays.
  EXPECT_THAT(exchange.Execute(kOperator.id, "OPR_CANCEL_TRADE", {{"TRADENO", "900001"}}),
              StartsWith("(100) Transfer cancelled"));
  EXPECT_EQ(Position("NRTH00100001", "USD"), "6000200 6000200");
  EXPECT_EQ(Position("NRTH00100002", "USD"), "-200 -200");
  EXPECT_THAT(Show(exchange, "TRANSFERS", {"TRADENO", "CANCELLED"}), ElementsAre("900001 Y", "900002 N"));

  EXPECT_THAT([&] { exchange.Execute(kOperator.id, "OPR_CANCEL_TRADE", {{"TRADENO", "900001"}}); },
              ThrowsMessage<Refusal>(HasSubstr("Transfer 900001 is already cancelled")));
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "OPR_CANCEL_TRADE", {{"TRADENO", "900002"}}); },
              ThrowsMessage<Refusal>(HasSubstr("for operators only")));
  EXPECT_THAT(Show(exchange, "TRANSFERS", {"CANCELLED"}), ElementsAre("Y", "N"));
}

TEST_F(Transfers, RefuseWhatTheFirmCannotMoveAndChangeNothing) {
  struct Case {
    const PracticeUser& user;
    TextRecord changes;
    const char* refusal;
  };
  const Case cases[] = {
      {kTrader, {{"CPACCOUNT", "NRTH001CURR7"}}, "(309) Firm NRTH00100000 has no trading account 'NRTH001CURR7'"},
      {kTrader,
       {{"CPFIRMID", kRival.firm}, {"CPACCOUNT", kRival.account}},
       "(309) Firm NRTH00100000 does not clear for firm HRBR00200000"},
      {kTrader, {{"CPFIRMID", "NOSUCH"}}, "(311) Unknown firm 'NOSUCH'"},
      {kTrader, {{"CPACCOUNT", "NRTH001CURR0"}}, "(309) A transfer needs two different trading accounts"},
      {kTrader,
       {{"VALUE", "6000001"}},
       "(308) Trading account 'NRTH001CURR0' has 6,000,000.00 USD available, less than the 6,000,001.00 asked: "
       "transfer at most 6,000,000.00"},
      {kTrader,
       {{"BUYSELL", "B"}},
       "(308) Trading account 'NRTH001CURR1' has 0.00 USD available: there is nothing to transfer"},
      {kTrader, {{"VALUE", "0"}}, "(308) The transfer needs an amount"},
      {kTrader, {{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}}, "(306) This board takes no transfers"},
      {kTrustee,
       {{"ACCOUNT", kTrustee.account}, {"CPACCOUNT", kRival.account}, {"CPFIRMID", kRival.firm}},
       "(309) Firm LRCH00300000 does not clear for firm HRBR00200000"},
  };
  for (const Case& test : cases) {
    EXPECT_THAT([&] { exchange.Execute(test.user.id, "COMPLEX_TRANSFER", With(transfer, test.changes)); },
                ThrowsMessage<Refusal>(HasSubstr(test.refusal)));
  }
  EXPECT_THAT(exchange.Select("SECTRANSFERS"), IsEmpty());
  EXPECT_EQ(Position("NRTH00100001", "USD"), "6000000 6000000");
}

TEST_F(Transfers, HandTheRiskOfAPositionToAnotherMembersAccountAtTheLastPrice) {
  const TextRecord risk = {{"SECBOARD", "CNGD"},         {"SECCODE", "USDRUB_TOM"},    {"BUYSELL", "S"},
                           {"QUANTITY", "1000"},         {"ACCOUNT", kTrader.account}, {"CPFIRMID", kRival.firm},
                           {"CPACCOUNT", kRival.account}};
  EXPECT_THAT(exchange.Execute(kTrader.id, "RISK_TRANSFER", risk),
              StartsWith("(100) Risk transfer #700001: Sold 1,000 USDRUB_TOM at 92.5000 to HRBR002CURR0"));
  EXPECT_THAT(Show(exchange, "TRADES", {"BUYSELL", "FIRMID", "CPFIRMID", "ACCOUNT", "PRICE", "QUANTITY"}),
              ElementsAre("S NRTH00100000 HRBR00200000 NRTH001CURR0 92.5 1000",
                          "B HRBR00200000 NRTH00100000 HRBR002CURR0 92.5 1000"));
  EXPECT_THAT(Show(exchange, "SECTRANSFERS", {"KIND", "QUANTITY", "VALUE", "CPFIRMID"}),
              ElementsAre("R 1000 92500 HRBR00200000"));
  EXPECT_EQ(Position("HRBR00200001", "USD"), "1501000 1501000");

  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "RISK_TRANSFER", With(risk, {{"CPACCOUNT", "HRBR002CURR5"}})); },
              ThrowsMessage<Refusal>(HasSubstr("(309) Firm HRBR00200000 has no trading account 'HRBR002CURR5'")));
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "RISK_TRANSFER", With(risk, {{"CPFIRMID", "NOSUCH"}})); },
              ThrowsMessage<Refusal>(HasSubstr("(311) Unknown firm 'NOSUCH'")));
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "RISK_TRANSFER", With(risk, {{"CPFIRMID", kTrader.firm}})); },
              ThrowsMessage<Refusal>(HasSubstr("(303) Firm NRTH00100000 cannot transfer risk to itself")));
  EXPECT_THAT(exchange.Select("SECTRANSFERS"), testing::SizeIs(1));
}

TEST_F(Transfers, HoldARiskTransferToWhatTheAccountHasFunded) {
  exchange.Execute(kOperator.id, "SET_BANKACC_FCLIMIT1",
                   {{"BANKACCID", "NRTH00100001"}, {"ASSET", "EUR"}, {"LIMIT1", "500000"}, {"LIMIT1SET", "Y"}});
  const TextRecord risk = {{"SECBOARD", "CNGD"},         {"SECCODE", "EURRUB_TOM"},    {"BUYSELL", "S"},
                           {"QUANTITY", "500001"},       {"ACCOUNT", kTrader.account}, {"CPFIRMID", kRival.firm},
                           {"CPACCOUNT", kRival.account}};
  EXPECT_THAT(
      [&] { exchange.Execute(kTrader.id, "RISK_TRANSFER", risk); },
      ThrowsMessage<Refusal>(HasSubstr("(308) Settlement account 'NRTH00100001' may not trade without full "
                                       "pre-funding: its planned EUR would fall to 499,999.00, below 500,000.00; "
                                       "trade less, or add at least 1.00 EUR to the settlement account")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "RISK_TRANSFER", With(risk, {{"QUANTITY", "500000"}})), StartsWith("(100)"));

  // The own funds are worth some 1,244 million roubles to the single limit, and a million dollars cost 92.5 million.
  KeepTheSingleLimitOfTheOwnFundsAbove("1200000000");
  EXPECT_THAT(
      [&] {
        exchange.Execute(kTrader.id, "RISK_TRANSFER",
                         With(risk, {{"SECCODE", "USDRUB_TOM"}, {"BUYSELL", "B"}, {"QUANTITY", "1000000"}}));
      },
      ThrowsMessage<Refusal>(HasSubstr("(308) The single limit of settlement account 'NRTH00100001' would fall to")));
}

}  // namespace
}  // namespace simulator
