#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/Simulator.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using testing::ThrowsMessage;

const TextRecord kClientOne = {{"FIRMID", "NRTH00100000"}, {"SMALIMITSOWNERTYPE", "U"}, {"USERID", "CLIENT1"}};
const TextRecord kDirectAccess = {{"FIRMID", "NRTH00100000"}, {"SMALIMITSOWNERTYPE", "G"}, {"USERID", "DMA"}};
/// A risk transfer of a euro lot from Northwick's own account to Harbour Brokers.
const TextRecord kRiskTransfer = {{"SECBOARD", "CNGD"},
                                  {"SECCODE", "EURRUB_TOM"},
                                  {"ACCOUNT", "NRTH001CURR0"},
                                  {"CPFIRMID", "HRBR00200000"},
                                  {"CPACCOUNT", "HRBR002CURR0"},
                                  {"BUYSELL", "B"},
                                  {"QUANTITY", "1"}};

/// The restrictions of the practice firms' sponsored users.
struct SponsoredAccess : testing::Test {
  /// Sends a whole access list, as the terminal does: one block of repeated fields for each entry.
  std::string SendList(const PracticeUser& user, const char* transaction, const TextRecord& owner, const char* mode,
                       const std::vector<TextRecord>& entries) {
    const auto market = exchange.Lock();
    const Message* definition = FindNamed(market->Interface().Transactions(), transaction);
    Call call{market->User(user.id)};
    for (const auto& [name, value] : owner) call.params.Put(name, Value(value));
    call.params.Put("SETMODE", Value(mode));
    for (const TextRecord& entry : entries) {
      Record& repeat = call.repeats.emplace_back();
      for (const auto& [name, value] : entry) repeat.Put(name, Value(value));
    }
    return market->Execute(*definition, call).Text();
  }

  /// Keeps the owner's trading account to the board, or suspends (S) or deletes (D) that restriction.
  void Restrict(const TextRecord& owner, const char* account, const char* board, const char* status) {
    exchange.Execute(kFirmAdmin.id, "SET_U_TRDACC_BOARD_RESTR",
                     With(owner, {{"TRDACCID", account}, {"BOARDID", board}, {"USERLIMITSTATUS", status}}));
  }

  std::vector<std::string> Boards(const TextRecord& owner) {
    return Show(exchange, "U_BOARD_ACCESS", {"USERID", "BOARDID"}, With(owner, {{"DELETED", "N"}}));
  }

  Exchange exchange{{.emptyBooks = true}};
};

TEST_F(SponsoredAccess, KeepsTheGeneralSettingsOfAUserAndOfAGroup) {
  exchange.Execute(kFirmAdmin.id, "SET_U_LIMIT_PARAMS",
                   With(kClientOne, {{"RESTRICTIONON", "N"}, {"TRATELIMIT", "7"}}));
  exchange.Execute(kOperator.id, "SET_U_LIMIT_PARAMS", With(kDirectAccess, {{"RESTRICTIONON", "Y"}}));

  EXPECT_THAT(Show(exchange, "USERS", {"RESTRICTIONON", "TRATELIMIT"}, {{"USERID", "CLIENT1"}}), ElementsAre("N 7"));
  // A user who trades under nobody has his restrictions off and no access lists, which his row says.
  EXPECT_THAT(Show(exchange, "USERS", {"RESTRICTIONON", "BOARDACCESSTYPE", "SECUNIQACCESSTYPE", "SECACCESSTYPE"},
                   {{"USERID", "TRADER"}}),
              ElementsAre("N N N N"));
  // A rate left out takes the limit away.
  EXPECT_THAT(Show(exchange, "USERGROUPS", {"RESTRICTIONON", "TRATELIMIT"}, {{"USERGROUP", "DMA"}}), ElementsAre("Y "));
}

TEST_F(SponsoredAccess, RefusesRestrictionsOfAnotherFirmsUsersAndOfUnknownOwners) {
  const TextRecord harbours = {{"FIRMID", "HRBR00200000"}, {"SMALIMITSOWNERTYPE", "U"}, {"USERID", "CLIENT3"}};
  EXPECT_THAT([&] { exchange.Execute(kFirmAdmin.id, "SET_U_LIMIT_PARAMS", With(harbours, {{"RESTRICTIONON", "Y"}})); },
              ThrowsMessage<Refusal>(HasSubstr("(304)")));
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "SET_U_LIMIT_PARAMS", With(kClientOne, {{"RESTRICTIONON", "Y"}})); },
              ThrowsMessage<Refusal>(HasSubstr("(304)")));
  EXPECT_THAT(
      [&] { exchange.Execute(kOperator.id, "SET_U_LIMIT_PARAMS", With(kDirectAccess, {{"USERID", "NOSUCH"}})); },
      ThrowsMessage<Refusal>(HasSubstr("Unknown user group")));
}

TEST_F(SponsoredAccess, StoresSuspendsAndDeletesTheRowsOfALimitTable) {
  const TextRecord euro = With(kClientOne, {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}, {"MAXQUANTITY", "20"}});
  exchange.Execute(kFirmAdmin.id, "SET_U_ORDER_LIMIT", With(euro, {{"USERLIMITSTATUS", "S"}}));
  exchange.Execute(kFirmAdmin.id, "SET_U_ORDER_LIMIT",
                   With(kClientOne, {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"USERLIMITSTATUS", "D"}}));

  EXPECT_THAT(Show(exchange, "U_ORDER_LIMITS", {"SECCODE", "MAXQUANTITY", "USERLIMITSTATUS"}, kClientOne),
              ElementsAre("USDRUB_TOM 100 D", "EURRUB_TOM 20 S"));
  EXPECT_THAT([&] { exchange.Execute(kFirmAdmin.id, "SET_U_ORDER_LIMIT", With(euro, {{"USERLIMITSTATUS", "X"}})); },
              ThrowsMessage<Refusal>(HasSubstr("USERLIMITSTATUS")));
  EXPECT_THAT(
      [&] {
        exchange.Execute(kFirmAdmin.id, "SET_U_ORDER_LIMIT",
                         With(kClientOne, {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"USERLIMITSTATUS", "D"}}));
      },
      ThrowsMessage<Refusal>(HasSubstr("no such restriction")));
}

TEST_F(SponsoredAccess, RefusesARestrictionOfWhatTheExchangeDoesntKnowOrBelowNought) {
  const struct {
    const char* transaction;
    TextRecord terms;
    const char* refusal;
  } restrictions[] = {
      {"SET_U_ORDER_LIMIT", {{"SECBOARD", "DVNX"}, {"SECCODE", "USDRUB_TOM"}}, "(302) Unknown board DVNX"},
      {"SET_U_ORDER_LIMIT", {{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOD"}}, "(305) Unknown instrument USDRUB_TOD"},
      {"SET_U_ORDER_LIMIT", {{"SECBOARD", "DVNQ"}, {"MAXQUANTITY", "-5"}}, "(303) Invalid value '-5' for MAXQUANTITY"},
      {"SET_U_HOLD_LIMIT", {{"SECCODE", "USDRUB_TOX"}, {"MAXBUY", "10"}}, "(305) Unknown instrument USDRUB_TOX"},
      {"SET_U_POSN_LIMIT", {{"CURRCODE", "XYZ"}, {"MAXBUY", "10"}}, "(302) Unknown currency XYZ"},
      {"SET_U_POSN_LIMIT", {{"CURRCODE", "USD"}, {"MAXSELL", "-1"}}, "(303) Invalid value '-1' for MAXSELL"},
      {"SET_U_TRDACC_BOARD_RESTR",
       {{"TRDACCID", "HRBR002CURR0"}, {"BOARDID", "DVNQ"}},
       "(309) Unknown trading account 'HRBR002CURR0'"},
  };
  for (const auto& [transaction, terms, refusal] : restrictions) {
    EXPECT_THAT(
        [&] {
          exchange.Execute(kFirmAdmin.id, transaction, With(With(kClientOne, terms), {{"USERLIMITSTATUS", "A"}}));
        },
        ThrowsMessage<Refusal>(HasSubstr(refusal)))
        << transaction;
  }
  EXPECT_THAT(
      [&] {
        SendList(kFirmAdmin, "SET_U_SEC_ACCESS", kClientOne, "W", {{{"SECBOARD", "SDBP"}, {"SECCODE", "EURRUB_TOM"}}});
      },
      ThrowsMessage<Refusal>(HasSubstr("(305) Unknown instrument EURRUB_TOM")));
  EXPECT_THAT(Show(exchange, "USERS", {"SECACCESSTYPE"}, {{"USERID", "CLIENT1"}}), ElementsAre("N"));
  // The general restrictions hold no limit below nought either.
  EXPECT_THAT(
      [&] {
        exchange.Execute(kFirmAdmin.id, "SET_U_LIMIT_PARAMS",
                         With(kDirectAccess, {{"RESTRICTIONON", "Y"}, {"TRATELIMIT", "-1"}}));
      },
      ThrowsMessage<Refusal>(HasSubstr("(303) Invalid value '-1' for TRATELIMIT")));
  EXPECT_THAT(Show(exchange, "USERGROUPS", {"TRATELIMIT"}, {{"USERGROUP", "DMA"}}), ElementsAre("100"));
}

TEST_F(SponsoredAccess, ClientCodesAreTheOperatorsAndOfTheUsersFirm) {
  const TextRecord client = {{"USERID", "CLIENT1"}, {"CLIENTCODE", "C2"}, {"USERLIMITSTATUS", "A"}};
  EXPECT_THAT([&] { exchange.Execute(kFirmAdmin.id, "OPR_USER_CLIENT_SET", client); },
              ThrowsMessage<Refusal>(HasSubstr("operators only")));
  EXPECT_THAT([&] { exchange.Execute(kOperator.id, "OPR_USER_CLIENT_SET", With(client, {{"USERID", "CLIENT3"}})); },
              ThrowsMessage<Refusal>(HasSubstr("Unknown client code")));

  exchange.Execute(kOperator.id, "OPR_USER_CLIENT_SET", client);
  EXPECT_THAT(Show(exchange, "USER_CLIENT", {"CLIENTCODE", "FIRMID", "USERLIMITSTATUS"}, {{"USERID", "CLIENT1"}}),
              ElementsAre("C1 NRTH00100000 A", "C2 NRTH00100000 A"));
}

TEST_F(SponsoredAccess, ReplacesAWholeListAndSaysWhichListTheOwnerHas) {
  SendList(kFirmAdmin, "SET_U_BOARD_ACCESS", kClientOne, "B", {{{"BOARDID", "CNGD"}}, {{"BOARDID", "SDBP"}}});
  EXPECT_THAT(Boards(kClientOne), ElementsAre("CLIENT1 CNGD", "CLIENT1 SDBP"));
  EXPECT_THAT(Boards(kDirectAccess), ElementsAre("DMA CNGD"));
  EXPECT_THAT(Show(exchange, "USERS", {"BOARDACCESSTYPE"}, {{"USERID", "CLIENT1"}}), ElementsAre("B"));

  SendList(kFirmAdmin, "SET_U_SEC_ACCESS", kClientOne, "W", {{{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}});
  EXPECT_THAT(Show(exchange, "U_SEC_ACCESS", {"SECBOARD", "SECCODE"}, kClientOne), ElementsAre("DVNQ USDRUB_TOM"));

  SendList(kFirmAdmin, "SET_U_BOARD_ACCESS", kClientOne, "D", {});
  EXPECT_THAT(Boards(kClientOne), IsEmpty());
  EXPECT_THAT(Show(exchange, "USERS", {"BOARDACCESSTYPE", "SECACCESSTYPE"}, {{"USERID", "CLIENT1"}}),
              ElementsAre("N W"));
}

TEST_F(SponsoredAccess, AnOrderStaysWithinTheLimitsAndOnTheBoardsOfTheUserAndOfTheGroup) {
  const auto order = [&](const TextRecord& terms) {
    const TextRecord dollar = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"ACCOUNT", "NRTH001CURR0"},
                               {"BUYSELL", "B"},     {"PRICE", "92.5"},         {"QUANTITY", "100"}};
    return exchange.Execute(kClient1.id, "ORDER", With(dollar, terms));
  };
  EXPECT_THAT(order({}), HasSubstr("(101)"));
  // The user may order 100 lots of dollars worth 10,000,000 at most.
  EXPECT_THAT(
      [&] { order({{"QUANTITY", "101"}}); },
      ThrowsMessage<Refusal>(HasSubstr("(308) The order exceeds the limit of 100 lots in USDRUB_TOM: give fewer "
                                       "lots, or ask the firm's administrator to raise the limit")));
  EXPECT_THAT([&] { order({{"QUANTITY", "60"}, {"HIDDEN", "41"}}); }, ThrowsMessage<Refusal>(HasSubstr("(308)")));
  EXPECT_THAT(
      [&] { order({{"PRICE", "100.01"}}); },
      ThrowsMessage<Refusal>(HasSubstr("value exceeds the limit of 10,000,000.00 in USDRUB_TOM: give fewer lots "
                                       "or a lower price, or ask the firm's administrator to raise the limit")));
  // A market order's value is that of its lots at the best offer, however large that is.
  for (const auto& [offer, refused] :
       {std::pair{"10000", false}, {"10000.0025", true}, {"9223372036854775807", true}}) {
    exchange.Put("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"OFFER", offer}});
    std::string answer;
    try {
      answer = order({{"MKTLIMIT", "M"}, {"PRICE", ""}, {"QUANTITY", "1"}});
    } catch (const Refusal& refusal) {
      answer = refusal.what();
    }
    EXPECT_EQ(answer.find("value exceeds the limit") != std::string::npos, refused) << offer << ": " << answer;
  }
  // Only on the order book, which his own white list names, and never on the negotiated deals board, which his group's
  // black list names.
  EXPECT_THAT(
      [&] { order({{"SECBOARD", "SDBP"}, {"QUANTITY", "1"}}); },
      ThrowsMessage<Refusal>(HasSubstr("(304) CLIENT1 may not trade on board SDBP: choose a board that his "
                                       "restrictions allow, or ask the firm's administrator to allow this one")));
  exchange.Execute(kFirmAdmin.id, "SET_U_LIMIT_PARAMS", With(kClientOne, {{"RESTRICTIONON", "N"}}));
  const TextRecord deal = {{"SECBOARD", "CNGD"}, {"SECCODE", "EURRUB_TOM"}, {"ACCOUNT", "NRTH001CURR1"},
                           {"BUYSELL", "B"},     {"PRICE", "100.2"},        {"QUANTITY", "1"}};
  EXPECT_THAT([&] { exchange.Execute(kClient1.id, "NEGDEAL", With(deal, {{"CPFIRMID", "HRBR00200000"}})); },
              ThrowsMessage<Refusal>(HasSubstr("(304) CLIENT1 may not trade on board CNGD")));
  EXPECT_THAT([&] { exchange.Execute(kClient1.id, "COMPLEX_NEGDEAL", With(deal, {{"CPACCOUNT", "NRTH001CURR0"}})); },
              ThrowsMessage<Refusal>(HasSubstr("(304) CLIENT1 may not trade on board CNGD")));
  EXPECT_THAT([&] { exchange.Execute(kClient1.id, "RISK_TRANSFER", kRiskTransfer); },
              ThrowsMessage<Refusal>(HasSubstr("(304) CLIENT1 may not trade on board CNGD")));
  exchange.Execute(kFirmAdmin.id, "SET_U_LIMIT_PARAMS", With(kClientOne, {{"RESTRICTIONON", "Y"}}));

  // A suspended limit holds back nothing; that of his group still does, while its restrictions are on.
  exchange.Execute(kFirmAdmin.id, "SET_U_ORDER_LIMIT",
                   With(kClientOne, {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"USERLIMITSTATUS", "S"}}));
  EXPECT_THAT(order({{"QUANTITY", "500"}, {"PRICE", "92"}}), HasSubstr("(101)"));
  EXPECT_THAT([&] { order({{"QUANTITY", "501"}, {"PRICE", "92"}}); },
              ThrowsMessage<Refusal>(HasSubstr("limit of 500 lots")));
  exchange.Execute(kFirmAdmin.id, "SET_U_LIMIT_PARAMS", With(kDirectAccess, {{"RESTRICTIONON", "N"}}));
  EXPECT_THAT(order({{"QUANTITY", "501"}, {"PRICE", "92"}}), HasSubstr("(101)"));
  // A trader who is no sponsored user has none of these limits.
  EXPECT_THAT(exchange.Execute(kTrader.id, "ORDER",
                               {{"SECBOARD", "DVNQ"},
                                {"SECCODE", "USDRUB_TOM"},
                                {"ACCOUNT", "NRTH001CURR0"},
                                {"BUYSELL", "B"},
                                {"PRICE", "92"},
                                {"QUANTITY", "1000"}}),
              HasSubstr("(101)"));
}

TEST_F(SponsoredAccess, AnOrderIsOfASecurityThatTheListsOfTheUserAndOfTheGroupAllow) {
  const std::map<std::string, const char*> prices = {
      {"USDRUB_TOM", "92.5"}, {"EURRUB_TOM", "100.2"}, {"CNYRUB_TOM", "12.75"}};
  const TextRecord dollar = {{"SECCODE", "USDRUB_TOM"}};
  const TextRecord euro = {{"SECCODE", "EURRUB_TOM"}};
  const struct {
    const char* transaction;
    const TextRecord& owner;
    const char* mode;
    TextRecord entry;
    const char* code;
    const char* refusal;
  } cases[] = {
      {"SET_U_SECUNIQ_ACCESS", kClientOne, "W", dollar, "USDRUB_TOM", nullptr},
      {"SET_U_SECUNIQ_ACCESS", kClientOne, "W", dollar, "EURRUB_TOM", "(304) CLIENT1 may not trade EURRUB_TOM"},
      {"SET_U_SECUNIQ_ACCESS", kDirectAccess, "B", euro, "EURRUB_TOM", "(304) CLIENT1 may not trade EURRUB_TOM"},
      {"SET_U_SECUNIQ_ACCESS", kDirectAccess, "B", euro, "CNYRUB_TOM", nullptr},
      {"SET_U_SEC_ACCESS", kClientOne, "W", With(dollar, {{"SECBOARD", "DVNQ"}}), "USDRUB_TOM", nullptr},
      {"SET_U_SEC_ACCESS", kClientOne, "W", With(dollar, {{"SECBOARD", "DVNQ"}}), "CNYRUB_TOM",
       "(304) CLIENT1 may not trade CNYRUB_TOM"},
      {"SET_U_SEC_ACCESS", kDirectAccess, "B", With(dollar, {{"SECBOARD", "DVNQ"}}), "USDRUB_TOM",
       "(304) CLIENT1 may not trade USDRUB_TOM"},
      // An entry names the security on one board, and holds for none other.
      {"SET_U_SEC_ACCESS", kClientOne, "B", With(euro, {{"SECBOARD", "CNGD"}}), "EURRUB_TOM", nullptr},
  };
  for (const auto& [transaction, owner, mode, entry, code, refusal] : cases) {
    SCOPED_TRACE(std::string(transaction) + " " + mode + " " + code);
    SendList(kFirmAdmin, transaction, owner, mode, {entry});
    const auto order = [&] {
      return exchange.Execute(kClient1.id, "ORDER",
                              {{"SECBOARD", "DVNQ"},
                               {"SECCODE", code},
                               {"ACCOUNT", "NRTH001CURR0"},
                               {"BUYSELL", "S"},
                               {"PRICE", prices.at(code)},
                               {"QUANTITY", "1"}});
    };
    if (refusal)
      EXPECT_THAT(order, ThrowsMessage<Refusal>(HasSubstr(refusal)));
    else
      EXPECT_THAT(order(), StartsWith("(101)"));
    SendList(kFirmAdmin, transaction, owner, "D", {});
  }
  // A negotiated deal keeps to the lists too.
  SendList(kFirmAdmin, "SET_U_SECUNIQ_ACCESS", kClientOne, "B", {euro});
  SendList(kFirmAdmin, "SET_U_BOARD_ACCESS", kDirectAccess, "D", {});
  SendList(kFirmAdmin, "SET_U_BOARD_ACCESS", kClientOne, "D", {});
  EXPECT_THAT(
      [&] {
        exchange.Execute(kClient1.id, "NEGDEAL",
                         {{"SECBOARD", "CNGD"},
                          {"SECCODE", "EURRUB_TOM"},
                          {"ACCOUNT", "NRTH001CURR1"},
                          {"CPFIRMID", "HRBR00200000"},
                          {"BUYSELL", "B"},
                          {"PRICE", "100.2"},
                          {"QUANTITY", "1"}});
      },
      ThrowsMessage<Refusal>(HasSubstr("(304) CLIENT1 may not trade EURRUB_TOM: choose an instrument that his "
                                       "restrictions allow, or ask the firm's administrator to allow this one")));
}

TEST_F(SponsoredAccess, AUserTradesFromTheTradingAccountsThatTheRestrictionsNameOnTheirBoardsAlone) {
  SendList(kFirmAdmin, "SET_U_BOARD_ACCESS", kClientOne, "D", {});
  SendList(kFirmAdmin, "SET_U_BOARD_ACCESS", kDirectAccess, "D", {});
  // An order on the order book, or a deal offered on the negotiated deals board: its answer, or the refusal.
  const auto trade = [&](const char* board, const char* account) -> std::string {
    const bool deal = std::string(board) == "CNGD";
    const bool clients = std::string(account) == "NRTH001CURR1";
    const TextRecord terms = {{"SECBOARD", board},  {"SECCODE", deal ? "EURRUB_TOM" : "USDRUB_TOM"},
                              {"ACCOUNT", account}, {"CLIENTCODE", clients ? "C1" : ""},
                              {"BUYSELL", "B"},     {"PRICE", deal ? "100.2" : "92.5"},
                              {"QUANTITY", "1"}};
    try {
      if (deal) return exchange.Execute(kClient1.id, "NEGDEAL", With(terms, {{"CPFIRMID", "HRBR00200000"}}));
      return exchange.Execute(kClient1.id, "ORDER", terms);
    } catch (const Refusal& refusal) {
      return refusal.what();
    }
  };
  const auto expect = [&](const std::vector<std::tuple<const char*, const char*, const char*>>& trades) {
    for (const auto& [board, account, answer] : trades)
      EXPECT_THAT(trade(board, account), HasSubstr(answer)) << board << " " << account;
  };
  const char* done = "(10";
  const auto refusedOn = [](const char* board, const char* account) {
    return "(309) CLIENT1 may not trade on board " + std::string(board) + " for trading account '" + account +
           "': choose another board or account, or ask the firm's administrator to allow this board for the account";
  };
  const auto refusedFrom = [](const char* account) {
    return "(309) CLIENT1 may not trade from trading account '" + std::string(account) +
           "': choose an account that his restrictions allow, or ask the firm's administrator to allow this one";
  };

  // The practice data keep him to the firm's own account on the order book.
  expect({{"DVNQ", "NRTH001CURR0", done},
          {"CNGD", "NRTH001CURR0", refusedOn("CNGD", "NRTH001CURR0").c_str()},
          {"DVNQ", "NRTH001CURR1", refusedFrom("NRTH001CURR1").c_str()}});
  // So do they where he asks for prices, whose boards they don't name.
  exchange.Put("RFS_USERS", {{"USERID", kClient1.id}, {"FIRMID", kClient1.firm}, {"STATUS", "A"}, {"ACCESS", "Y"}});
  const auto request = [&](const char* account) -> std::string {
    try {
      return exchange.Execute(kClient1.id, "RFS_AUCTION_START",
                              {{"SECBOARD", "RFSP"},
                               {"SECCODE", "USDRUB_TOM"},
                               {"DIRECTION", " "},
                               {"QUANTITY", "2"},
                               {"ACCOUNT", account}});
    } catch (const Refusal& refusal) {
      return refusal.what();
    }
  };
  EXPECT_THAT(request("NRTH001CURR1"), HasSubstr(refusedFrom("NRTH001CURR1")));
  EXPECT_THAT(request("NRTH001CURR0"), HasSubstr("#5000000001 "));
  Restrict(kClientOne, "NRTH001CURR1", "CNGD", "A");
  expect({{"CNGD", "NRTH001CURR1", done},
          {"DVNQ", "NRTH001CURR1", refusedOn("DVNQ", "NRTH001CURR1").c_str()},
          {"DVNQ", "NRTH001CURR0", done}});

  // His group's restriction holds with his own; a suspended one holds back nothing.
  Restrict(kDirectAccess, "NRTH001CURR0", "CNGD", "A");
  expect({{"CNGD", "NRTH001CURR1", refusedFrom("NRTH001CURR1").c_str()}});
  Restrict(kClientOne, "NRTH001CURR0", "DVNQ", "S");
  Restrict(kClientOne, "NRTH001CURR1", "CNGD", "S");
  expect({{"CNGD", "NRTH001CURR0", done},
          {"DVNQ", "NRTH001CURR0", refusedOn("DVNQ", "NRTH001CURR0").c_str()},
          {"DVNQ", "NRTH001CURR1", refusedFrom("NRTH001CURR1").c_str()}});
  // Both accounts of a complex deal, and of a transfer, are his.
  const auto complex = [&](const char* transaction) -> std::string {
    const TextRecord sides = {{"ACCOUNT", "NRTH001CURR0"}, {"CPACCOUNT", "NRTH001CURR1"}, {"CPCLIENTCODE", "C1"}};
    try {
      if (std::string(transaction) == "COMPLEX_TRANSFER") {
        return exchange.Execute(
            kClient1.id, transaction,
            With(sides, {{"SECBOARD", "TRAN"}, {"SECCODE", "USD"}, {"BUYSELL", "S"}, {"VALUE", "5"}}));
      }
      return exchange.Execute(kClient1.id, transaction,
                              With(sides, {{"SECBOARD", "CNGD"},
                                           {"SECCODE", "EURRUB_TOM"},
                                           {"BUYSELL", "B"},
                                           {"PRICE", "100.2"},
                                           {"QUANTITY", "1"}}));
    } catch (const Refusal& refusal) {
      return refusal.what();
    }
  };
  EXPECT_THAT(complex("COMPLEX_NEGDEAL"), HasSubstr(refusedFrom("NRTH001CURR1")));
  EXPECT_THAT(complex("COMPLEX_TRANSFER"), HasSubstr(refusedFrom("NRTH001CURR1")));
  Restrict(kDirectAccess, "NRTH001CURR1", "DVNQ", "A");
  EXPECT_THAT(complex("COMPLEX_NEGDEAL"), HasSubstr(refusedOn("CNGD", "NRTH001CURR1")));
  EXPECT_THAT(complex("COMPLEX_TRANSFER"), StartsWith("(100)"));
  // So is the account whose risk a transfer hands to another member.
  const auto riskTransfer = [&](const char* account, const char* client) -> std::string {
    try {
      return exchange.Execute(kClient1.id, "RISK_TRANSFER",
                              With(kRiskTransfer, {{"ACCOUNT", account}, {"CLIENTCODE", client}}));
    } catch (const Refusal& refusal) {
      return refusal.what();
    }
  };
  EXPECT_THAT(riskTransfer("NRTH001CURR1", "C1"), HasSubstr(refusedOn("CNGD", "NRTH001CURR1")));
  EXPECT_THAT(riskTransfer("NRTH001CURR0", ""), StartsWith("(100)"));

  exchange.Execute(kFirmAdmin.id, "SET_U_LIMIT_PARAMS", With(kDirectAccess, {{"RESTRICTIONON", "N"}}));
  expect({{"DVNQ", "NRTH001CURR0", done}, {"CNGD", "NRTH001CURR1", done}});
}

TEST_F(SponsoredAccess, AnOrderLimitThatNamesNoSecurityOrNoBoardHoldsForEachOneThatItLeavesOut) {
  const auto order = [&](const char* code, const char* price, const char* lots) {
    return exchange.Execute(kClient1.id, "ORDER",
                            {{"SECBOARD", "DVNQ"},
                             {"SECCODE", code},
                             {"ACCOUNT", "NRTH001CURR0"},
                             {"BUYSELL", "B"},
                             {"PRICE", price},
                             {"QUANTITY", lots}});
  };
  exchange.Execute(kFirmAdmin.id, "SET_U_ORDER_LIMIT",
                   With(kClientOne, {{"SECBOARD", "DVNQ"}, {"MAXQUANTITY", "10"}, {"USERLIMITSTATUS", "A"}}));
  exchange.Execute(kFirmAdmin.id, "SET_U_ORDER_LIMIT",
                   With(kClientOne, {{"SECCODE", "USDRUB_TOD"}, {"MAXQUANTITY", "5"}, {"USERLIMITSTATUS", "A"}}));
  EXPECT_THAT(order("CNYRUB_TOM", "12.75", "10"), HasSubstr("(101)"));
  EXPECT_THAT([&] { order("CNYRUB_TOM", "12.75", "11"); },
              ThrowsMessage<Refusal>(HasSubstr("(308) The order exceeds the limit of 10 lots in CNYRUB_TOM")));
  EXPECT_THAT([&] { order("USDRUB_TOD", "92.4675", "6"); }, ThrowsMessage<Refusal>(HasSubstr("limit of 5 lots")));
}

TEST_F(SponsoredAccess, TheMasterChangesAndWithdrawsHisClientsOrdersWhereAnotherTraderMayNot) {
  const TextRecord dollar = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"ACCOUNT", "NRTH001CURR0"},
                             {"BUYSELL", "B"},     {"PRICE", "92.4"},         {"QUANTITY", "1"}};
  const auto order = [&](const PracticeUser& user) { return exchange.Execute(user.id, "ORDER", dollar); };
  const auto withdraw = [&](const char* user, const char* number) {
    return exchange.Execute(user, "WD_ORDER", {{"ORDERNO", number}});
  };
  order(kClient1);
  order(kClient1);
  order(kManager);
  // The client's master, and he alone beside the firm's manager, acts on the client's orders.
  EXPECT_THAT(exchange.Execute(kTrader.id, "AMEND_ORDER", With(dollar, {{"ORDERNO", "100001"}, {"QUANTITY", "2"}})),
              HasSubstr("(101)"));
  EXPECT_THAT(withdraw(kTrader.id, "100002"), HasSubstr("(102)"));
  EXPECT_THAT([&] { withdraw(kTrader.id, "100003"); }, ThrowsMessage<Refusal>(HasSubstr("Order #100003 is unknown")));
  EXPECT_THAT([&] { withdraw("CLIENT2", "100004"); }, ThrowsMessage<Refusal>(HasSubstr("Order #100004 is unknown")));
  EXPECT_THAT([&] { withdraw(kRival.id, "100004"); }, ThrowsMessage<Refusal>(HasSubstr("is unknown")));
  // A client acts on his own orders alone, not on his master's.
  order(kTrader);
  EXPECT_THAT([&] { withdraw(kClient1.id, "100005"); }, ThrowsMessage<Refusal>(HasSubstr("Order #100005 is unknown")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "WD_ORDERS", {}), StartsWith("(102) Orders withdrawn: 2\n"));
  EXPECT_THAT(Show(exchange, "ORDERS", {"USERID", "STATUS"}, {}),
              ElementsAre("CLIENT1 W", "CLIENT1 W", "MANAGER O", "CLIENT1 W", "TRADER W"));
}

TEST_F(SponsoredAccess, AUserWithClientCodesTradesForThoseClientsAloneWhileHisRestrictionsAreOn) {
  // He trades from the clients' account once his restriction to the firm's own is gone.
  Restrict(kClientOne, "NRTH001CURR0", "DVNQ", "D");
  const auto order = [&](const char* user, const char* client) {
    return exchange.Execute(user, "ORDER",
                            {{"SECBOARD", "DVNQ"},
                             {"SECCODE", "USDRUB_TOM"},
                             {"ACCOUNT", "NRTH001CURR1"},
                             {"CLIENTCODE", client},
                             {"BUYSELL", "B"},
                             {"PRICE", "92.4"},
                             {"QUANTITY", "1"}});
  };
  EXPECT_THAT(
      [&] { order("CLIENT1", "C2"); },
      ThrowsMessage<Refusal>(HasSubstr("(309) CLIENT1 may not trade for client 'C2': choose a client that his "
                                       "restrictions allow, or ask the firm's administrator to allow this one")));
  EXPECT_THAT(order("CLIENT1", "C1"), StartsWith("(101)"));
  EXPECT_THAT(order("CLIENT2", "C2"), StartsWith("(101)")) << "a user without client codes";
  exchange.Execute(kFirmAdmin.id, "SET_U_LIMIT_PARAMS", With(kClientOne, {{"RESTRICTIONON", "N"}}));
  EXPECT_THAT(order("CLIENT1", "C2"), StartsWith("(101)"));
}

TEST_F(SponsoredAccess, BothSidesOfAComplexDealOrTransferAreForTheClientsOfAUserWithClientCodes) {
  SendList(kFirmAdmin, "SET_U_BOARD_ACCESS", kClientOne, "D", {});
  SendList(kFirmAdmin, "SET_U_BOARD_ACCESS", kDirectAccess, "D", {});
  Restrict(kClientOne, "NRTH001CURR0", "DVNQ", "D");
  // The clients' account is on the other side, whose client the same user names.
  const TextRecord deal = {{"SECBOARD", "CNGD"},         {"SECCODE", "EURRUB_TOM"}, {"BUYSELL", "B"},
                           {"PRICE", "100.2"},           {"QUANTITY", "1"},         {"ACCOUNT", "NRTH001CURR0"},
                           {"CPACCOUNT", "NRTH001CURR1"}};
  const TextRecord transfer = {{"SECBOARD", "TRAN"}, {"SECCODE", "USD"},          {"BUYSELL", "S"},
                               {"VALUE", "5"},       {"ACCOUNT", "NRTH001CURR0"}, {"CPACCOUNT", "NRTH001CURR1"}};
  const std::vector<std::tuple<const char*, TextRecord, const char*>> cases = {
      {"COMPLEX_NEGDEAL", deal, "(103)"},
      {"COMPLEX_NEGDEAL_SWAP", With(deal, {{"SECCODE", "USD_TODTOM"}, {"PRICE", "0.03"}}), "(103)"},
      {"COMPLEX_TRANSFER", transfer, "(100)"}};
  for (const auto& [transaction, params, done] : cases) {
    SCOPED_TRACE(transaction);
    EXPECT_THAT([&] { exchange.Execute(kClient1.id, transaction, With(params, {{"CPCLIENTCODE", "C2"}})); },
                ThrowsMessage<Refusal>(HasSubstr("(309) CLIENT1 may not trade for client 'C2'")));
    EXPECT_THAT(exchange.Execute(kClient1.id, transaction, With(params, {{"CPCLIENTCODE", "C1"}})), StartsWith(done));
    EXPECT_THAT(exchange.Execute("CLIENT2", transaction, With(params, {{"CPCLIENTCODE", "C2"}})), StartsWith(done))
        << "a user without client codes";
  }
}

TEST_F(SponsoredAccess, AClientIsServedHisOwnRowsAloneWhereTheFirmsOtherUsersSeeHisAmongAll) {
  // CLIENT2 deals on every board once his group's restrictions are off.
  exchange.Put("USERGROUPS", {{"FIRMID", kTrader.firm}, {"USERGROUP", "DMA"}, {"RESTRICTIONON", "N"}});
  const TextRecord order = {{"SECBOARD", "DVNQ"},
                            {"SECCODE", "USDRUB_TOM"},
                            {"ACCOUNT", "NRTH001CURR0"},
                            {"PRICE", "92.4"},
                            {"QUANTITY", "1"}};
  const TextRecord deal = {{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}, {"BUYSELL", "B"},
                           {"PRICE", "92.5"},    {"QUANTITY", "1000"},      {"ACCOUNT", "NRTH001CURR0"}};
  const TextRecord transfer = {{"SECBOARD", "TRAN"},
                               {"SECCODE", "USD"},
                               {"BUYSELL", "S"},
                               {"VALUE", "500"},
                               {"ACCOUNT", "NRTH001CURR0"},
                               {"CPFIRMID", kTrader.firm},
                               {"CPACCOUNT", "NRTH001CURR1"}};
  for (const char* user : {"CLIENT2", kTrader.id}) {
    exchange.Execute(user, "ORDER", With(order, {{"BUYSELL", "B"}}));
    exchange.Execute(kManager.id, "ORDER", With(order, {{"BUYSELL", "S"}}));
    exchange.Execute(user, "NEGDEAL", With(deal, {{"CPFIRMID", kRival.firm}}));
    exchange.Execute(user, "COMPLEX_TRANSFER", transfer);
  }
  exchange.Execute(kRival.id, "NEGDEAL", With(deal, {{"CPFIRMID", kTrader.firm}, {"ACCOUNT", kRival.account}}));
  exchange.Put("REPORTS", {{"REPORTNO", "1"},
                           {"STATUS", "O"},
                           {"FIRMID", kTrader.firm},
                           {"USERID", kManager.id},
                           {"CPFIRMID", kRival.firm}});
  for (const char* user : {"CLIENT2", kTrader.id}) {
    const std::string number = user == std::string("CLIENT2") ? "1" : "2";
    exchange.Put("RFS_TRADES", {{"TRADENO", number}, {"BUYSELL", "B"}, {"FIRMID", kTrader.firm}, {"USERID", user}});
    exchange.Put("RFS_AUCTIONS", {{"AUCTIONID", number}, {"FIRMID", kTrader.firm}, {"USERID", user}});
    // The firm's quote in another firm's auction, and another firm's quote in the firm's auction.
    exchange.Put("RFS_QUOTES", {{"QUOTENO", number}, {"FIRMID", kTrader.firm}, {"USERID", user}});
    exchange.Put("RFS_QUOTES",
                 {{"QUOTENO", "1" + number}, {"AUCTIONID", number}, {"FIRMID", kRival.firm}, {"USERID", kRival.id}});
    exchange.Put("ALGO_ALGOORDERS", {{"ALGOORDERNO", number}, {"FIRMID", kTrader.firm}, {"USERID", user}});
    exchange.Put("ALGO_ALGOITERATIONS", {{"ALGOORDERNO", number}, {"ALGOITERATIONNO", "1"}, {"FIRMID", kTrader.firm}});
  }

  // Holdings of the firm's own account and of its clients'.
  for (const char* account : {"NRTH001CURR0", "NRTH001CURR1"})
    exchange.Put("HOLDING_LIMITS", {{"FIRMID", kTrader.firm}, {"SECCODE", "USD"}, {"ACCOUNT", account}});

  const auto market = exchange.Lock();
  // Whose rows of the table the user is served: the users who made them, a position's account, and the trading
  // accounts themselves. A side of an unsettled trade is of the user who made it, else of none.
  const auto seen = [&](const char* user, const char* table) {
    const Call call{market->User(Value(user)), {}};
    const Message& definition = (*market)[table].Definition();
    Table computed(definition);
    const Table* rows = &(*market)[table];
    if (const Market::Query* query = market->QueryOf(definition)) {
      (*query)(*market, call, computed);
      rows = &computed;
    }
    const auto madeBy = [&](const char* made, const Value& key, const Value& side) {
      const Row* row = side.IsNull() ? (*market)[made].Find({key}) : (*market)[made].Find({key, side});
      return row ? (*row)["USERID"].Text() : "none";
    };
    std::set<std::string> whose;
    for (const Row& row : rows->Rows()) {
      if (!market->Shows(definition, row, call)) continue;
      if (definition.name == "ALGO_ALGOITERATIONS") {
        whose.insert(madeBy("ALGO_ALGOORDERS", row["ALGOORDERNO"], {}));
      } else if (definition.name == "USTRADES") {
        whose.insert(madeBy("TRADES", row["TRADENO"], row["BUYSELL"]));
      } else if (definition.name == "ACCOUNT_BALANCE") {
        whose.insert(row["ACCOUNT"].Text());
      } else if (definition.name == "TRDACC" || definition.name == "RFS_TRDACC") {
        whose.insert(row["TRDACCID"].Text());
      } else {
        whose.insert(rows->Has("USERID") ? row["USERID"].Text() : row["BANKACCID"].Text());
      }
    }
    return whose;
  };
  const std::set<std::string> own{"CLIENT2"}, none;
  // CLIENT1's restrictions keep him to the firm's own account, and CLIENT2's name no account.
  const std::set<std::string> settlement{"NRTH00100001", "NRTH00100002"}, trading{"NRTH001CURR0", "NRTH001CURR1"};
  const struct {
    const char* table;
    std::set<std::string> client;
    std::set<std::string> otherClient;
    std::set<std::string> firm;
  } cases[] = {
      {"ORDERS", own, none, {"CLIENT2", "TRADER", "MANAGER"}},
      {"TRADES", own, none, {"CLIENT2", "TRADER", "MANAGER"}},
      {"USTRADES", own, none, {"CLIENT2", "TRADER", "MANAGER", "none"}},
      {"NEGDEALS", own, none, {"CLIENT2", "TRADER", "RIVAL"}},
      {"SECTRANSFERS", own, none, {"CLIENT2", "TRADER"}},
      {"TRANSFERS", own, none, {"CLIENT2", "TRADER"}},
      {"REPORTS", none, none, {"MANAGER"}},
      {"RFS_TRADES", own, none, {"CLIENT2", "TRADER"}},
      {"RFS_QUOTES", {"CLIENT2", "RIVAL"}, none, {"CLIENT2", "TRADER", "RIVAL"}},
      {"ALGO_ALGOORDERS", own, none, {"CLIENT2", "TRADER"}},
      {"ALGO_ALGOITERATIONS", own, none, {"CLIENT2", "TRADER"}},
      {"POSITIONS", settlement, {"NRTH00100001"}, settlement},
      {"RM_POSN", settlement, {"NRTH00100001"}, settlement},
      {"ACCOUNT_BALANCE", trading, {"NRTH001CURR0"}, trading},
      {"TRDACC", trading, {"NRTH001CURR0"}, trading},
      {"RFS_TRDACC", trading, {"NRTH001CURR0"}, trading},
  };
  for (const auto& [table, client, otherClient, firm] : cases) {
    SCOPED_TRACE(table);
    EXPECT_EQ(seen("CLIENT2", table), client);
    EXPECT_EQ(seen(kClient1.id, table), otherClient) << "another client of the firm";
    EXPECT_EQ(seen(kTrader.id, table), firm) << "his master";
    EXPECT_EQ(seen(kManager.id, table), firm);
  }
}

TEST_F(SponsoredAccess, RefusesTheCallThatATestOrdersRefused) {
  exchange.Fail("SET_U_LIMIT_PARAMS", 2, "Not today");
  EXPECT_NO_THROW(exchange.CheckFailure("SET_U_LIMIT_PARAMS"));
  EXPECT_NO_THROW(exchange.CheckFailure("U_ORDER_LIMITS"));
  EXPECT_THAT([&] { exchange.CheckFailure("SET_U_LIMIT_PARAMS"); }, ThrowsMessage<Refusal>(HasSubstr("Not today")));
  EXPECT_NO_THROW(exchange.CheckFailure("SET_U_LIMIT_PARAMS"));
}

}  // namespace
}  // namespace simulator
