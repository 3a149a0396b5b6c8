#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Simulator.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

/// A firm's setting of another firm's row, which the exchange refuses, leaving the row as it was.
struct ForeignSetting {
  const char* transaction;
  TextRecord params;
  const char* refusal;
  /// The table and the row's key, and the fields that stay as they were.
  const char* table;
  TextRecord row;
  std::vector<std::string> fields;
};

struct AnotherFirmsRows : testing::TestWithParam<ForeignSetting> {
  Exchange exchange{{.emptyBooks = true}};
};

TEST_P(AnotherFirmsRows, AreNotAFirmsToSet) {
  const ForeignSetting& setting = GetParam();
  const auto before = Show(exchange, setting.table, setting.fields, setting.row);
  EXPECT_THAT([&] { exchange.Execute(kManager.id, setting.transaction, setting.params); },
              ThrowsMessage<Refusal>(HasSubstr(setting.refusal)));
  EXPECT_EQ(Show(exchange, setting.table, setting.fields, setting.row), before);
}

const TextRecord kHarbourBankAcc = {{"BANKACCID", "HRBR00200001"}};
const TextRecord kHarbourTrdAcc = {{"FIRMID", "HRBR00200000"}, {"TRDACCID", "HRBR002CURR0"}};

INSTANTIATE_TEST_SUITE_P(
    Settings, AnotherFirmsRows,
    testing::Values(ForeignSetting{"SET_BANKACC_FULLCOVERED",
                                   With(kHarbourBankAcc, {{"FULLCOVEREDBUY", "Y"}}),
                                   "(304) The settlement account is another firm's",
                                   "BANKACC",
                                   kHarbourBankAcc,
                                   {"FULLCOVEREDBUY"}},
                    ForeignSetting{"SET_RM_CALC_PERCENT",
                                   With(kHarbourBankAcc, {{"CALC_PERCENT", "N"}}),
                                   "(304) The settlement account is another firm's",
                                   "BANKACC",
                                   kHarbourBankAcc,
                                   {"CALC_PERCENT"}},
                    ForeignSetting{"SET_TRDACC_FULLCOVERED",
                                   With(kHarbourTrdAcc, {{"FULLCOVEREDSELL", "Y"}}),
                                   "(304) The account is another firm's",
                                   "TRDACC",
                                   {{"TRDACCID", "HRBR002CURR0"}},
                                   {"FULLCOVEREDSELL"}},
                    ForeignSetting{"SET_RM_TRDACC_PRICERANGE",
                                   With(kHarbourTrdAcc, {{"ASSET", "USD"},
                                                         {"LIMIT1", "1000"},
                                                         {"LIMIT2", "2000"},
                                                         {"DISCOUNT_L1", "1"},
                                                         {"DISCOUNT_H1", "1"},
                                                         {"DISCOUNT_L2", "2"},
                                                         {"DISCOUNT_H2", "2"},
                                                         {"DISCOUNT_L3", "3"},
                                                         {"DISCOUNT_H3", "3"}}),
                                   "(304) The terms of another firm are the clearing system's to set",
                                   "RM_TRDACC_PRICERANGE",
                                   {{"FIRMID", "HRBR00200000"}},
                                   {"NUM", "STATUS"}}),
    [](const testing::TestParamInfo<ForeignSetting>& setting) { return std::string(setting.param.transaction); });

TEST(Rights, AFirmsTraderChangesNoneOfItsLimitsProhibitionsOrRiskTerms) {
  Exchange exchange{{.emptyBooks = true}};
  const TextRecord account = {{"FIRMID", kTrader.firm}, {"TRDACCID", kTrader.account}};
  const TextRecord bankAcc = {{"BANKACCID", "NRTH00100001"}};
  const TextRecord position = {
      {"FIRMID", kTrader.firm}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}, {"BANKACCID", "NRTH00100001"}};
  const std::pair<const char*, TextRecord> settings[] = {
      {"SET_BANKACC_FULLCOVERED", With(bankAcc, {{"FULLCOVEREDBUY", "Y"}})},
      {"SET_TRDACC_FULLCOVERED", With(account, {{"FULLCOVEREDSELL", "Y"}})},
      {"SET_RM_CALC_PERCENT", With(bankAcc, {{"CALC_PERCENT", "N"}})},
      {"SET_BANKACC_FCLIMIT2", With(bankAcc, {{"ASSET", "EUR"}, {"LIMIT2", "-100"}, {"LIMIT2SET", "Y"}})},
      {"SET_HOLD_FCLIMIT2", With(account, {{"SECCODE", "EURRUB_TOM"}, {"LIMIT2", "-5"}, {"LIMIT2SET", "Y"}})},
      {"SET_HOLD_LIMITS", With(account, {{"SECCODE", "EURRUB_TOM"}, {"QTYLIMITSELL", "-5"}, {"LIMITSELLSET", "Y"}})},
      {"SET_LIMIT2", With(position, {{"LIMIT2", "-100"}, {"LIMIT2SET", "Y"}})},
      {"USERCASHLIMIT",
       {{"USERID", kTrader.id},
        {"CURRCODE", "RUB"},
        {"TAG", "CASH"},
        {"BANKACCID", "NRTH00100001"},
        {"CASHLIMIT", "100"},
        {"CHECKLIMIT", "Y"}}},
      {"SET_RM_COLLATERAL", With(account, {{"ASSET", "USD"}, {"COLLATERAL", "N"}})},
  };
  for (const auto& [transaction, params] : settings) {
    EXPECT_THAT([&] { exchange.Execute(kTrader.id, transaction, params); },
                ThrowsMessage<Refusal>(HasSubstr("(304) Only a manager of the firm changes its limits and risk terms")))
        << transaction;
  }
  EXPECT_THAT(Show(exchange, "TRDACC", {"FULLCOVEREDSELL"}, {{"TRDACCID", kTrader.account}}), ElementsAre("N"));
  EXPECT_THAT(exchange.Execute(kManager.id, "SET_TRDACC_FULLCOVERED", With(account, {{"FULLCOVEREDSELL", "Y"}})),
              testing::StartsWith("(100)"));
}

TEST(Rights, TheAnswerToAFlagSetOrClearedSaysWhatNowHoldsForWhom) {
  Exchange exchange{{.emptyBooks = true}};
  const TextRecord bankAcc = {{"BANKACCID", "NRTH00100001"}};
  const TextRecord account = {{"FIRMID", kManager.firm}, {"TRDACCID", kManager.account}};
  const struct {
    const char* user;
    const char* transaction;
    TextRecord params;
    const char* flag;
    const char* set;
    const char* cleared;
  } flags[] = {
      {kOperator.id,
       "OPR_SET_FIRM_FULLCOVERED",
       {{"FIRMID", kManager.firm}},
       "FULLCOVEREDFLAG",
       "(100) Trading without full pre-funding prohibited for firm NRTH00100000",
       "(100) Trading without full pre-funding allowed for firm NRTH00100000"},
      {kManager.id, "SET_BANKACC_FULLCOVERED", bankAcc, "FULLCOVEREDBUY",
       "(100) Trading without full pre-funding prohibited for settlement account 'NRTH00100001'",
       "(100) Trading without full pre-funding allowed for settlement account 'NRTH00100001'"},
      {kManager.id, "SET_TRDACC_FULLCOVERED", account, "FULLCOVEREDSELL",
       "(100) Short selling prohibited for trading account 'NRTH001CURR0'",
       "(100) Short selling allowed for trading account 'NRTH001CURR0'"},
      {kManager.id, "SET_RM_CALC_PERCENT", bankAcc, "CALC_PERCENT",
       "(100) Percent risk calculated for settlement account 'NRTH00100001'",
       "(100) Percent risk no longer calculated for settlement account 'NRTH00100001'"},
  };
  for (const auto& [user, transaction, params, flag, set, cleared] : flags) {
    EXPECT_THAT(exchange.Execute(user, transaction, With(params, {{flag, "Y"}})), StartsWith(set)) << transaction;
    EXPECT_THAT(exchange.Execute(user, transaction, With(params, {{flag, "N"}})), StartsWith(cleared)) << transaction;
  }
}

/// Makes Harbour's trader its manager too.
void LetRivalManage(Exchange& exchange) {
  exchange.Put("USERS", {{"USERID", kRival.id}, {"USERTYPE", "0x200003"}});
}

TEST(Rights, AFirmSetsTheFlagsOfTheAccountsOfAFirmThatItClearsFor) {
  Exchange exchange{{.emptyBooks = true}};
  LetRivalManage(exchange);
  exchange.Execute(kRival.id, "SET_BANKACC_FULLCOVERED", {{"BANKACCID", "LRCH00300001"}, {"FULLCOVEREDBUY", "Y"}});
  EXPECT_THAT(Show(exchange, "BANKACC", {"FULLCOVEREDBUY"}, {{"BANKACCID", "LRCH00300001"}}), ElementsAre("Y"));
}

/// Bands of market risk of Larchfield's dollars in three ranges.
const TextRecord kLarchfieldBands = {
    {"FIRMID", kTrustee.firm}, {"TRDACCID", kTrustee.account}, {"ASSET", "USD"},     {"LIMIT1", "1000"},
    {"LIMIT2", "2000"},        {"DISCOUNT_L1", "1"},           {"DISCOUNT_H1", "1"}, {"DISCOUNT_L2", "2"},
    {"DISCOUNT_H2", "2"},      {"DISCOUNT_L3", "3"},           {"DISCOUNT_H3", "3"}};
const TextRecord kLarchfieldDollars = {{"FIRMID", kTrustee.firm}, {"ASSET", "USD"}};

TEST(Rights, AFirmSetsTheRiskTermsOfAFirmThatItClearsFor) {
  Exchange exchange{{.emptyBooks = true}};
  LetRivalManage(exchange);
  exchange.Execute(kRival.id, "SET_RM_COLLATERAL",
                   {{"FIRMID", kTrustee.firm}, {"TRDACCID", kTrustee.account}, {"ASSET", "USD"}, {"COLLATERAL", "N"}});
  exchange.Execute(kRival.id, "SET_RM_TRDACC_PRICERANGE", kLarchfieldBands);
  EXPECT_THAT(Show(exchange, "RM_TRDACC", {"COLLATERAL_TOM"}, kLarchfieldDollars), ElementsAre("N"));
  EXPECT_THAT(Show(exchange, "RM_TRDACC_PRICERANGE", {"NUM", "STATUS"}, kLarchfieldDollars),
              ElementsAre("1 A", "2 A", "3 A"));
}

TEST(Rights, ASettingOfBandsThatTheExchangeRefusesSaysWhatIsWrongAndLeavesEveryBandAsItWas) {
  Exchange exchange{{.emptyBooks = true}};
  LetRivalManage(exchange);
  exchange.Execute(kRival.id, "SET_RM_TRDACC_PRICERANGE", kLarchfieldBands);
  const auto before = Show(exchange, "RM_TRDACC_PRICERANGE", {"NUM", "LIMIT", "DISCOUNT_L"}, kLarchfieldDollars);
  const std::pair<TextRecord, const char*> refused[] = {
      {{{"LIMIT1", "1500"}, {"DISCOUNT_L1", "5"}, {"DISCOUNT_H3", ""}}, "(303) A risk rate is missing"},
      {{{"LIMIT1", "2000"}, {"DISCOUNT_L1", "5"}},
       "(303) The ranges must grow: the end of range 2 must be above the end of range 1"},
      // A band's lowest price may fall to zero, and no further.
      {{{"LIMIT1", "1500"}, {"DISCOUNT_L2", "100.01"}},
       "(303) The risk rate for a price decrease of range 2 is above 100%: the price would fall below zero"},
  };
  for (const auto& [changes, answer] : refused) {
    EXPECT_THAT([&] { exchange.Execute(kRival.id, "SET_RM_TRDACC_PRICERANGE", With(kLarchfieldBands, changes)); },
                ThrowsMessage<Refusal>(HasSubstr(answer)));
    EXPECT_EQ(Show(exchange, "RM_TRDACC_PRICERANGE", {"NUM", "LIMIT", "DISCOUNT_L"}, kLarchfieldDollars), before);
  }
  exchange.Execute(kRival.id, "SET_RM_TRDACC_PRICERANGE", With(kLarchfieldBands, {{"DISCOUNT_L3", "100"}}));
  EXPECT_THAT(Show(exchange, "RM_TRDACC_PRICERANGE", {"NUM", "RTL_RUB"}, With(kLarchfieldDollars, {{"NUM", "3"}})),
              ElementsAre("3 0"));
}

TEST(Rights, AUserKeptFromMoneyLimitsChangesNoneUntilAnOperatorAllowsItAgain) {
  Exchange exchange{{.emptyBooks = true}};
  const TextRecord position = {{"CURRCODE", "RUB"}, {"TAG", "CASH"}, {"BANKACCID", "NRTH00100001"}};
  const TextRecord limit = With(position, {{"FIRMID", kManager.firm}, {"LIMIT2", "1000"}, {"LIMIT2SET", "Y"}});
  exchange.Execute(kOperator.id, "OPR_ENABLE_SET_LIMIT", {{"USERID", kManager.id}, {"YESNO", "N"}});
  EXPECT_THAT([&] { exchange.Execute(kManager.id, "SET_LIMIT2", limit); },
              ThrowsMessage<Refusal>(HasSubstr("(304) MANAGER may not change money limits")));
  EXPECT_THAT(Show(exchange, "POSITIONS", {"LIMIT2SET"}, position), ElementsAre("N"));

  exchange.Execute(kOperator.id, "OPR_ENABLE_SET_LIMIT", {{"USERID", kManager.id}, {"YESNO", "Y"}});
  exchange.Execute(kManager.id, "SET_LIMIT2", limit);
  EXPECT_THAT(Show(exchange, "POSITIONS", {"LIMIT2SET", "LIMIT2"}, position), ElementsAre("Y 1000"));
}

TEST(Rights, AManagerSetsTheCashLimitsOfTheUsersOfHisFirmAlone) {
  Exchange exchange{{.emptyBooks = true}};
  const TextRecord limit = {{"CURRCODE", "RUB"},
                            {"TAG", "CASH"},
                            {"BANKACCID", "NRTH00100001"},
                            {"CASHLIMIT", "20000000"},
                            {"CHECKLIMIT", "Y"}};
  EXPECT_THAT(exchange.Execute(kManager.id, "USERCASHLIMIT", With(limit, {{"USERID", kTrader.id}})),
              StartsWith("(100) Cash limit set"));
  EXPECT_THAT(Show(exchange, "USERCASH", {"CASHLIMIT", "CHECKLIMIT"}, {{"USERID", kTrader.id}}),
              ElementsAre("20000000 Y"));
  EXPECT_THAT([&] { exchange.Execute(kManager.id, "USERCASHLIMIT", With(limit, {{"USERID", kRival.id}})); },
              ThrowsMessage<Refusal>(HasSubstr("(304) RIVAL is a user of another firm")));
}

TEST(Rights, TheHoldingsCheckOfAnAccountIsChangedByTheExchangesStaffAndByClearingManagersAlone) {
  Exchange exchange{{.emptyBooks = true}};
  const TextRecord larchfield = {{"FIRMID", kTrustee.firm}, {"TRDACCID", kTrustee.account}, {"CHECK_HOLDINGS", "Y"}};
  LetRivalManage(exchange);
  for (const PracticeUser* user : {&kTrustee, &kRival}) {
    EXPECT_THAT(
        [&] { exchange.Execute(user->id, "SET_TRDACC_CHECK_HOLDINGS", larchfield); },
        ThrowsMessage<Refusal>(HasSubstr(std::string("(304) ") + user->id + " may not change the holdings check")));
  }
  EXPECT_THAT(Show(exchange, "TRDACC", {"CHECK_HOLDINGS"}, {{"TRDACCID", kTrustee.account}}), ElementsAre("N"));

  // Harbour clears for Larchfield.
  exchange.Put("USERS", {{"USERID", kRival.id}, {"USERTYPE", "0x8"}});
  EXPECT_THAT(exchange.Execute(kRival.id, "SET_TRDACC_CHECK_HOLDINGS", larchfield), StartsWith("(100)"));
  EXPECT_THAT(Show(exchange, "TRDACC", {"CHECK_HOLDINGS"}, {{"TRDACCID", kTrustee.account}}), ElementsAre("Y"));
  EXPECT_THAT(exchange.Execute(kOperator.id, "SET_TRDACC_CHECK_HOLDINGS", With(larchfield, {{"CHECK_HOLDINGS", "N"}})),
              StartsWith("(100)"));
}

TEST(Rights, AnAccountOfAnyLevelHasItsHoldingsChecked) {
  Exchange exchange{{.emptyBooks = true}};
  // Northwick's own trading account is its own clearing account; Larchfield's is cleared through Harbour's.
  for (const auto& user : {kManager, kTrustee}) {
    EXPECT_THAT(exchange.Execute(kOperator.id, "SET_TRDACC_CHECK_HOLDINGS",
                                 {{"FIRMID", user.firm}, {"TRDACCID", user.account}, {"CHECK_HOLDINGS", "Y"}}),
                StartsWith("(100)"))
        << user.account;
    EXPECT_THAT(Show(exchange, "TRDACC", {"CHECK_HOLDINGS"}, {{"TRDACCID", user.account}}), ElementsAre("Y"));
  }
}

}  // namespace
}  // namespace simulator
