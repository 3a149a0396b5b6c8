#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/Simulator.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Ge;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Le;
using testing::Ne;
using testing::SizeIs;
using testing::StartsWith;
using testing::ThrowsMessage;

struct Negdeals : testing::Test {
  /// A deal of 1000 dollars at 92.5 with the counterparty's firm, on the user's own account.
  std::string Deal(const PracticeUser& user, const char* side, const PracticeUser& counterparty,
                   const TextRecord& more = {}, const char* transaction = "NEGDEAL") {
    const TextRecord terms = {{"SECBOARD", "CNGD"},     {"SECCODE", "USDRUB_TOM"}, {"BUYSELL", side},
                              {"PRICE", "92.5"},        {"QUANTITY", "1000"},      {"CPFIRMID", counterparty.firm},
                              {"ACCOUNT", user.account}};
    return exchange.Execute(user.id, transaction, With(terms, more));
  }

  std::vector<std::string> Show(const char* table, const std::vector<std::string>& fields,
                                const TextRecord& where = {}) {
    return simulator::Show(exchange, table, fields, where);
  }

  /// The numbers of the deals that the user's firm sees.
  std::vector<std::string> Seen(const PracticeUser& user) {
    const auto market = exchange.Lock();
    const Table& deals = (*market)["NEGDEALS"];
    std::vector<std::string> numbers;
    for (const Row& deal : deals.Rows()) {
      if (market->Shows(deals.Definition(), deal, {market->User(user.id), {}}))
        numbers.push_back(deal["DEALNO"].Text());
    }
    return numbers;
  }

  std::string Position(const char* firm, const char* currency) {
    return Show("POSITIONS", {"CURRENTPOS", "ORDERBUY", "ORDERSELL", "PLANNEDPOS"},
                {{"FIRMID", firm}, {"TAG", "CASH"}, {"CURRCODE", currency}})
        .at(0);
  }

  std::chrono::system_clock::time_point now{std::chrono::hours(500'000)};
  Exchange exchange{{.emptyBooks = true, .clock = [this] { return now; }}};
};

TEST_F(Negdeals, ReachTheFirmsOnBothSidesAndTheFirmsThatClearForThem) {
  EXPECT_THAT(Deal(kTrader, "S", kRival, {{"BROKERREF", "to Harbour"}}),
              StartsWith("(103) Sell negotiated deal #100001 offered to firm HRBR00200000"));
  Deal(kTrader, "B", kTrustee);

  EXPECT_THAT(Show("NEGDEALS", {"DEALNO", "STATUS", "SECBOARD", "SECCODE", "BUYSELL", "PRICE", "QUANTITY", "VALUE",
                                "USERID", "FIRMID", "CPFIRMID", "ACCOUNT", "BANKACCID", "BROKERREF"}),
              ElementsAre("100001 O CNGD USDRUB_TOM S 92.5 1000 92500 TRADER NRTH00100000 HRBR00200000 NRTH001CURR0 "
                          "NRTH00100001 to Harbour",
                          "100002 O CNGD USDRUB_TOM B 92.5 1000 92500 TRADER NRTH00100000 LRCH00300000 NRTH001CURR0 "
                          "NRTH00100001 "));
  EXPECT_THAT(Seen(kTrader), ElementsAre("100001", "100002"));
  EXPECT_THAT(Seen(kRival), ElementsAre("100001", "100002")) << "Harbour clears for Larchfield";
  EXPECT_THAT(Seen(kTrustee), ElementsAre("100002"));
  EXPECT_THAT(Seen(kOperator), SizeIs(2));
  // What an active deal would pay out is set aside, as for an order.
  EXPECT_EQ(Position(kTrader.firm, "USD"), "6000000 1000 1000 5999000");
  EXPECT_EQ(Position(kRival.firm, "USD"), "1500000 0 0 1500000") << "an offer sets nothing aside at its addressee";
}

TEST_F(Negdeals, AtTheFixingAreAcceptedAtTheFixingPriceAndItsMargin) {
  // The code, the margin that both sides name, and the price and value of 1000 dollars that they trade at.
  for (const auto& [code, margin, trade] :
       {std::tuple{"USDRUB_FIX", "0", "92.5 92500"}, {"USDRUB_WAPV", "-0.02", "92.48 92480"}}) {
    SCOPED_TRACE(code);
    const TextRecord terms = {{"SECCODE", code}, {"PRICE", margin}};
    const std::string offer = Deal(kRival, "S", kTrader, terms);
    const std::string number = offer.substr(offer.find('#') + 1, 6);
    Deal(kTrader, "B", kRival, With(terms, {{"ACCEPTEDORDERNO", number}}));
    EXPECT_THAT(Show("TRADES", {"PRICE", "VALUE"}, {{"SECCODE", code}, {"FIRMID", kTrader.firm}}), ElementsAre(trade));
  }
  EXPECT_THAT([&] { Deal(kTrader, "B", kRival, {{"SECCODE", "USDRUB_FIX"}}); },
              ThrowsMessage<std::runtime_error>(HasSubstr("(307) A fixing order deals at the fixing price")));

  // An active deal shows its margin, and is worth, and sets aside, what it would pay at the fixing price.
  EXPECT_EQ(Position(kTrader.firm, "RUB"), "499815020 0 0 499815020");
  Deal(kTrader, "B", kRival, {{"SECCODE", "USDRUB_WAPV"}, {"PRICE", "0.03"}});
  EXPECT_THAT(Show("NEGDEALS", {"PRICE", "VALUE"}, {{"STATUS", "O"}}), ElementsAre("0.03 92530"));
  EXPECT_EQ(Position(kTrader.firm, "RUB"), "499815020 0 92530 499722490");
}

TEST_F(Negdeals, OnADealersQuoteTradeAtOnceForNoMoreThanItsLots) {
  const TextRecord quote = {{"ACCEPTEDQUOTENO", "2"}, {"PRICE", "92.55"}, {"CPFIRMID", ""}};
  EXPECT_THAT(Deal(kTrader, "B", kRival, quote), HasSubstr("(103) Buy negotiated deal #"));
  EXPECT_THAT(Show("QUOTES", {"QUOTENO", "STATUS", "QUANTITY"}, {{"QUOTENO", "2"}}), ElementsAre("2 O 49000"));
  EXPECT_THAT(Show("TRADES", {"BUYSELL", "FIRMID", "CPFIRMID", "PRICE", "QUANTITY"}),
              testing::UnorderedElementsAre("B NRTH00100000 HRBR00200000 92.55 1000",
                                            "S HRBR00200000 NRTH00100000 92.55 1000"));

  for (const auto& [more, refusal] : std::vector<std::pair<TextRecord, std::string>>{
           {{{"PRICE", "92.5"}}, "(314) Quote #2 does not match: its price is 92.5500"},
           {{{"QUANTITY", "49001"}}, "(314) Quote #2 does not match: its quantity is 49,000 lots"},
           {{{"BUYSELL", "S"}}, "it sells as well"},
           {{{"CPFIRMID", kTrustee.firm}}, "it comes from firm HRBR00200000"},
           {{{"ACCEPTEDQUOTENO", "9"}}, "(310) Quote #9 is unknown"}}) {
    EXPECT_THAT([&] { Deal(kTrader, "B", kRival, With(quote, more)); },
                ThrowsMessage<std::runtime_error>(HasSubstr(refusal)))
        << refusal;
  }
  Deal(kTrader, "B", kRival, With(quote, {{"QUANTITY", "49000"}}));
  EXPECT_THAT(Show("QUOTES", {"STATUS", "QUANTITY"}, {{"QUOTENO", "2"}}), ElementsAre("M 0"));
  EXPECT_THAT([&] { Deal(kTrader, "B", kRival, quote); },
              ThrowsMessage<std::runtime_error>(HasSubstr("(310) Quote #2 is not active")));
}

TEST_F(Negdeals, OnABoardThatDoesNotNegotiateTakeADealersQuoteWhole) {
  (*exchange.Lock())["BOARDS"].Find({"CNGD"})->Set({{"ORDERMETHODS", int64_t{0x80004}}});
  const TextRecord quote = {{"ACCEPTEDQUOTENO", "2"}, {"PRICE", "92.55"}, {"CPFIRMID", ""}};
  EXPECT_THAT(
      [&] { Deal(kTrader, "B", kRival, quote); },
      ThrowsMessage<std::runtime_error>(HasSubstr("(314) Quote #2 does not match: its quantity is 50,000 lots")));
  EXPECT_THAT(Deal(kTrader, "B", kRival, With(quote, {{"QUANTITY", "50000"}})), HasSubstr("accepts quote #2"));
  EXPECT_THAT(Show("QUOTES", {"STATUS", "QUANTITY"}, {{"QUOTENO", "2"}}), ElementsAre("M 0"));
}

TEST_F(Negdeals, TradeBothSidesWhenTheAddresseeAccepts) {
  Deal(kTrader, "S", kRival);
  EXPECT_THAT(Deal(kRival, "B", kTrader, {{"ACCEPTEDORDERNO", "100001"}}),
              StartsWith("(103) Buy negotiated deal #100002 accepts #100001 and is matched"));

  EXPECT_THAT(Show("NEGDEALS", {"DEALNO", "STATUS", "BUYSELL", "FIRMID", "CPFIRMID"}),
              ElementsAre("100001 M S NRTH00100000 HRBR00200000", "100002 M B HRBR00200000 NRTH00100000"));
  EXPECT_THAT(Show("TRADES", {"TRADENO", "ORDERNO", "BUYSELL", "FIRMID", "CPFIRMID", "ACCOUNT", "PRICE", "QUANTITY",
                              "VALUE", "SETTLECODE"}),
              ElementsAre("500001 100001 S NRTH00100000 HRBR00200000 NRTH001CURR0 92.5 1000 92500 T1",
                          "500001 100002 B HRBR00200000 NRTH00100000 HRBR002CURR0 92.5 1000 92500 T1"));
  EXPECT_THAT(Show("ALL_TRADES", {"SECBOARD", "BUYSELL", "QUANTITY"}), ElementsAre("CNGD B 1000"));
  EXPECT_THAT(Show("SECURITIES", {"LAST", "NUMTRADES", "VOLTODAY"}, {{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}}),
              ElementsAre("92.5 1 1000"));
  EXPECT_EQ(Position(kTrader.firm, "USD"), "5999000 0 0 5999000");
  EXPECT_EQ(Position(kTrader.firm, "RUB"), "500092500 0 0 500092500");
  EXPECT_EQ(Position(kRival.firm, "USD"), "1501000 0 0 1501000");
  EXPECT_EQ(Position(kRival.firm, "RUB"), "299907500 0 0 299907500");
  EXPECT_THAT(Show("RM_POSN", {"FIRMID", "ASSET", "BALANCE"}, {{"ASSET", "USD"}}),
              IsSupersetOf({"NRTH00100000 USD 5999000", "HRBR00200000 USD 1501000"}));
}

TEST_F(Negdeals, RefuseWhatDoesNotFitWithANumberedTextAndChangeNothing) {
  Deal(kTrader, "S", kRival);
  const TextRecord accept = {{"ACCEPTEDORDERNO", "100001"}};
  const TextRecord onLarchfield = {{"TRDACCFIRMID", kTrustee.firm}, {"ACCOUNT", kTrustee.account}};
  struct Case {
    const PracticeUser& user;
    const char* side;
    const PracticeUser& counterparty;
    TextRecord changes;
    const char* refusal;
  };
  const Case cases[] = {
      {kRival, "B", kTrader, {{"ACCEPTEDORDERNO", "99"}}, "(310) Negotiated deal #99 is unknown"},
      {kTrustee, "B", kTrader, accept, "(310) Negotiated deal #100001 is unknown"},
      {kTrader, "B", kRival, accept, "(313) Negotiated deal #100001 is not addressed to your firm"},
      {kRival, "B", kTrader, With(accept, onLarchfield), "(313) Negotiated deal #100001 is not addressed to firm LRCH"},
      {kRival, "S", kTrader, accept, "(314) Negotiated deal #100001 does not match: it sells as well"},
      {kRival, "B", kTrader, With(accept, {{"SECCODE", "EURRUB_TOM"}}), "does not match: it is for CNGD USDRUB_TOM"},
      {kRival, "B", kTrader, With(accept, {{"PRICE", "92.51"}, {"QUANTITY", "999"}}),
       "does not match: its price is 92.5000, its quantity is 1,000 lots"},
      {kRival, "B", kTrustee, accept, "does not match: it comes from firm NRTH00100000"},
      {kRival, "B", kTrader, With(accept, {{"SETTLECODE", "T0"}}), "does not match: it settles by T1"},
      {kRival, "B", kTrader, With(accept, {{"ACCOUNT", kTrader.account}}), "(309) Firm HRBR00200000 has no trading"},
      {kRival, "B", kTrader, {{"SECBOARD", "DVNQ"}}, "(306) This board takes no negotiated deals"},
      {kRival, "B", kTrader, {{"SECCODE", "USD_TODTOM"}, {"PRICE", "0.03"}}, "(303) The instrument is a swap"},
      {kRival, "B", kRival, {}, "(303) Firm HRBR00200000 cannot deal with itself"},
      {kRival, "B", kOperator, {}, "(304) Firm EXCH00000000 does not trade"},
      {kRival, "B", kTrader, {{"CPFIRMID", "NOSUCH"}}, "(311) Unknown firm 'NOSUCH'"},
      {kRival, "B", kTrader, {{"PRICE", "92.50005"}}, "(307)"},
      {kRival, "B", kTrader, {{"QUANTITY", "0"}}, "(308)"},
  };
  for (const Case& test : cases) {
    try {
      Deal(test.user, test.side, test.counterparty, test.changes);
      ADD_FAILURE() << test.refusal << " was accepted";
    } catch (const Refusal& refusal) {
      EXPECT_THAT(refusal.what(), HasSubstr(test.refusal));
    }
  }
  EXPECT_THAT([&] { Deal(kTrader, "S", kRival, {{"SECCODE", "USD_TODTOM"}, {"PRICE", "0.03"}}, "OPR_NEGDEAL_SWAP"); },
              ThrowsMessage<Refusal>(HasSubstr("(304)")));
  EXPECT_THAT(Show("NEGDEALS", {"STATUS"}), ElementsAre("O"));
  EXPECT_THAT(exchange.Select("TRADES"), IsEmpty());

  // The operator accepts in the name of the addressee's user; a second acceptance finds the deal matched.
  const TextRecord forRival = With(accept, {{"USERFIRMID", kRival.id}});
  EXPECT_THAT(Deal(kOperator, "B", kTrader, With(forRival, {{"ACCOUNT", kRival.account}}), "OPR_NEGDEAL"),
              StartsWith("(103)"));
  EXPECT_THAT([&] { Deal(kRival, "B", kTrader, accept); },
              ThrowsMessage<Refusal>(HasSubstr("(310) Negotiated deal #100001 is not active")));
  EXPECT_THAT(Show("TRADES", {"USERID"}), ElementsAre("TRADER", "RIVAL"));
}

TEST_F(Negdeals, AnAcceptanceThatNamesNoSettleCodeSettlesByTheOffersOwn) {
  Deal(kTrader, "S", kRival, {{"SETTLECODE", "T0"}});
  // Nobody is logged on to Harbour, which accepts a second later as its dealer, naming no code.
  exchange.Step(0);
  now += 1s;
  exchange.Step(0);
  EXPECT_THAT(Show("NEGDEALS", {"DEALNO", "STATUS", "SETTLECODE"}), ElementsAre("100001 M T0", "100002 M T0"));
  EXPECT_THAT(Show("TRADES", {"FIRMID", "SETTLECODE"}), ElementsAre("NRTH00100000 T0", "HRBR00200000 T0"));
  // Both settle today, by their code, rather than tomorrow with the instrument.
  const std::string today = Show("SETTLECODES", {"SETTLEDATE"}, {{"SETTLECODE", "T0"}}).at(0);
  EXPECT_THAT(Show("TRADES", {"SETTLEDATE"}), ElementsAre(today, today));
  const std::string trade = Show("TRADES", {"TRADENO"}).at(0);
  EXPECT_THAT(Show("USTRADES", {"SETTLECODE", "SETTLEDATE", "URGENCYFLAG"}, {{"TRADENO", trade}}),
              ElementsAre("T0 " + today + " Y", "T0 " + today + " Y"));
}

TEST_F(Negdeals, TradeAComplexDealBetweenTwoAccountsAtOnceAndSettleByACodeOfTheirOwn) {
  const TextRecord complex = {{"SECBOARD", "CNGD"},
                              {"SECCODE", "USDRUB_TOM"},
                              {"BUYSELL", "S"},
                              {"PRICE", "92.5"},
                              {"QUANTITY", "1000"},
                              {"ACCOUNT", kTrader.account},
                              {"CPACCOUNT", "NRTH001CURR1"},
                              {"MATCHREF", "M1"},
                              {"SETTLECODE", "T0"}};
  EXPECT_THAT(
      exchange.Execute(kTrader.id, "COMPLEX_NEGDEAL", complex),
      StartsWith("(103) Sell complex negotiated deal #100001 between NRTH001CURR0 and NRTH001CURR1 is matched"));
  EXPECT_THAT(
      Show("NEGDEALS", {"DEALNO", "STATUS", "BUYSELL", "ACCOUNT", "BANKACCID", "CPFIRMID", "MATCHREF", "SETTLECODE"}),
      ElementsAre("100001 M S NRTH001CURR0 NRTH00100001 NRTH00100000 M1 T0",
                  "100002 M B NRTH001CURR1 NRTH00100002 NRTH00100000 M1 T0"));
  EXPECT_THAT(Show("TRADES", {"TRADENO", "ORDERNO", "BUYSELL", "BANKACCID"}),
              ElementsAre("500001 100001 S NRTH00100001", "500001 100002 B NRTH00100002"));
  EXPECT_EQ(Show("POSITIONS", {"CURRENTPOS"}, {{"BANKACCID", "NRTH00100002"}, {"CURRCODE", "USD"}}).at(0), "1000");

  // Harbour clears for Larchfield, so it deals between its own account and Larchfield's.
  EXPECT_THAT(exchange.Execute(kRival.id, "COMPLEX_NEGDEAL_SWAP",
                               With(complex, {{"SECCODE", "USD_TODTOM"},
                                              {"PRICE", "0.03"},
                                              {"SETTLECODE", ""},
                                              {"ACCOUNT", kRival.account},
                                              {"CPFIRMID", kTrustee.firm},
                                              {"CPACCOUNT", kTrustee.account}})),
              StartsWith("(103)"));
  // The own funds keep five of their six million dollars, which a deal of a million lots can then reach.
  exchange.Execute(kOperator.id, "SET_BANKACC_FCLIMIT1",
                   {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}, {"LIMIT1", "5000000"}, {"LIMIT1SET", "Y"}});
  struct Case {
    const PracticeUser& user;
    TextRecord changes;
    const char* refusal;
  };
  const Case cases[] = {
      {kTrader, {{"CPACCOUNT", "NRTH001CURR9"}}, "(309) Firm NRTH00100000 has no trading account 'NRTH001CURR9'"},
      {kTrader,
       {{"CPFIRMID", kRival.firm}, {"CPACCOUNT", kRival.account}},
       "(309) Firm NRTH00100000 does not clear for firm HRBR00200000"},
      {kTrader, {{"CPFIRMID", "NOSUCH"}}, "(311) Unknown firm 'NOSUCH'"},
      {kTrader, {{"CPACCOUNT", kTrader.account}}, "(309) A deal needs two different trading accounts"},
      {kTrader, {{"SETTLECODE", "T0T1"}}, "(303) The instrument does not settle by 'T0T1'"},
      {kTrader, {{"SECCODE", "USD_TODTOM"}}, "(303) The instrument is a swap"},
      {kTrader,
       {{"QUANTITY", "999001"}},
       "(308) Settlement account 'NRTH00100001' may not trade without full pre-funding: its planned USD would fall to "
       "4,999,999.00, below 5,000,000.00"},
      // The clients' account pays 83,250,000 roubles of its 79,907,500.
      {kTrader, {{"QUANTITY", "900000"}}, "(308) The single limit of settlement account 'NRTH00100002' would fall to"},
  };
  for (const Case& test : cases) {
    EXPECT_THAT([&] { exchange.Execute(test.user.id, "COMPLEX_NEGDEAL", With(complex, test.changes)); },
                ThrowsMessage<Refusal>(HasSubstr(test.refusal)));
  }
  EXPECT_THAT(Show("NEGDEALS", {"STATUS"}), ElementsAre("M", "M", "M", "M"));
}

TEST_F(Negdeals, AreWithdrawnByTheirSenderAndRejectedByTheirAddresseeOneByOneOrByCondition) {
  Deal(kTrader, "S", kRival);
  Deal(kTrader, "B", kRival);
  Deal(kTrader, "B", kTrustee, {{"SECCODE", "EURRUB_TOM"}, {"PRICE", "100.25"}});
  Deal(kRival, "S", kTrader);
  Deal(kTrustee, "B", kTrader);

  EXPECT_THAT(exchange.Execute(kTrader.id, "WD_NEGDEAL", {{"DEALNO", "100001"}}),
              StartsWith("(102) Negotiated deal #100001 withdrawn"));
  EXPECT_THAT(exchange.Execute(kTrader.id, "WD_NEGDEAL", {{"DEALNO", "100004"}}),
              StartsWith("(102) Negotiated deal #100004 rejected"));
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "WD_NEGDEAL", {{"DEALNO", "100001"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(310) Negotiated deal #100001 is not active")));
  EXPECT_THAT([&] { exchange.Execute(kTrustee.id, "WD_NEGDEAL", {{"DEALNO", "100002"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(310) Negotiated deal #100002 is unknown")));
  // The addressee withdraws nothing and the sender rejects nothing of a deal.
  EXPECT_THAT([&] { exchange.Execute(kRival.id, "WD_NEGDEAL", {{"DEALNO", "100002"}, {"SENTRECV", "S"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(304) Negotiated deal #100002 was not sent by your firm")));
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "WD_NEGDEAL", {{"DEALNO", "100002"}, {"SENTRECV", "R"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(313) Negotiated deal #100002 is not addressed to your firm")));

  // The sent deals of one board, and the received ones from one firm.
  EXPECT_THAT([&] { exchange.Execute(kTrader.id, "WD_NEGDEAL", {{"SENTRECV", "S"}, {"BOARDID", "DVNQ"}}); },
              ThrowsMessage<Refusal>(HasSubstr("(310) No active negotiated deal meets the conditions")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "WD_NEGDEAL",
                               {{"SENTRECV", "S"}, {"BOARDID", "CNGD"}, {"USERID", kTrader.id}, {"BUYSELL", " "}}),
              AllOf(StartsWith("(102) Negotiated deals withdrawn: 2\n"), HasSubstr("#100002 withdrawn"),
                    HasSubstr("#100003 withdrawn")));
  EXPECT_THAT(exchange.Execute(kTrader.id, "WD_NEGDEAL", {{"SENTRECV", "R"}, {"FIRMID", kTrustee.firm}}),
              AllOf(StartsWith("(102) Negotiated deals withdrawn: 1\n"), HasSubstr("#100005 rejected")));
  EXPECT_THAT(Show("NEGDEALS", {"DEALNO", "STATUS"}),
              ElementsAre("100001 W", "100002 W", "100003 W", "100004 R", "100005 R"));
  EXPECT_EQ(Position(kTrader.firm, "USD"), "6000000 0 0 6000000") << "nothing is set aside any more";

  // An operator names the member's user for the member's firm, as a two-sided dialog sends it.
  Deal(kTrader, "B", kRival);
  Deal(kRival, "B", kTrustee);
  EXPECT_THAT(exchange.Execute(kOperator.id, "WD_NEGDEAL", {{"SENTRECV", "S"}, {"FIRMID", kTrader.id}}),
              StartsWith("(102) Negotiated deals withdrawn: 1\n"));
  EXPECT_THAT(Show("NEGDEALS", {"DEALNO", "STATUS"}, {{"STATUS", "O"}}), ElementsAre("100007 O"));
}

TEST_F(Negdeals, OfferABookOfTheActiveDealsNarrowedBySettleCodeAndOfferingFirm) {
  Deal(kRival, "S", kTrader, {{"PRICE", "92.6"}});
  Deal(kRival, "S", kTrader, {{"PRICE", "92.7"}, {"SETTLECODE", "T0"}});
  Deal(kTrustee, "B", kTrader, {{"PRICE", "92.4"}});
  Deal(kRival, "B", kTrustee, {{"PRICE", "92.45"}});
  Deal(kRival, "B", kTrader, {{"PRICE", "92.3"}});
  exchange.Execute(kTrader.id, "WD_NEGDEAL", {{"DEALNO", "100005"}});
  const auto book = [&](const TextRecord& query) {
    return simulator::Show(exchange, "NEGDEALBOOK", {"ORDERNO", "BUYSELL", "PRICE", "SETTLECODE", "FIRMID"},
                           With({{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}}, query));
  };
  EXPECT_THAT(book({}), ElementsAre("100002 S 92.7 T0 HRBR00200000", "100001 S 92.6 T1 HRBR00200000",
                                    "100004 B 92.45 T1 HRBR00200000", "100003 B 92.4 T1 LRCH00300000"));
  EXPECT_THAT(book({{"SETTLECODE", "T1"}, {"FIRMID", kRival.firm}}),
              ElementsAre("100001 S 92.6 T1 HRBR00200000", "100004 B 92.45 T1 HRBR00200000"));
}

TEST(Dealers, OfferEachMemberABuyAndASellAtTheStartAlikeUnderOneSeed) {
  const auto clock = [] { return std::chrono::system_clock::time_point(std::chrono::hours(500'000)); };
  Exchange first({.seed = 7, .clock = clock});
  Exchange second({.seed = 7, .clock = clock});
  EXPECT_EQ(first.Select("NEGDEALS"), second.Select("NEGDEALS"));

  for (const PracticeUser& member : {kTrader, kRival, kTrustee}) {
    const auto offered = Show(first, "NEGDEALS", {"STATUS", "BUYSELL"}, {{"CPFIRMID", member.firm}});
    EXPECT_THAT(offered, AllOf(SizeIs(AllOf(Ge(2), Le(3))), Contains("O B"), Contains("O S"))) << member.firm;
    const auto senders = Show(first, "NEGDEALS", {"FIRMID"}, {{"CPFIRMID", member.firm}});
    EXPECT_THAT(senders, Each(AnyOf("HRBR00200000", "LRCH00300000")));
    EXPECT_THAT(senders, Each(Ne(member.firm)));
  }
  // Near the market: the order book's middle for the dollar.
  const TextRecord book = first.Select("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}).at(0);
  const double middle = (std::stod(book.at("BID")) + std::stod(book.at("OFFER"))) / 2;
  for (const TextRecord& deal : first.Select("NEGDEALS", {{"SECCODE", "USDRUB_TOM"}}))
    EXPECT_NEAR(std::stod(deal.at("PRICE")), middle, 0.021);
}

TEST(Dealers, StandingQuotesBearTheTimeThatTheExchangeOpensAt) {
  Exchange exchange({.emptyBooks = true, .clock = [] { return Clock::At(20270102, 31507); }});
  EXPECT_THAT(Show(exchange, "QUOTES", {"QUOTETIME"}), Each("31507"));
  exchange.StartClockAt(Clock::At(20270104, 153020));
  EXPECT_THAT(Show(exchange, "QUOTES", {"QUOTETIME"}), AllOf(SizeIs(4), Each("153020")));
}

TEST_F(Negdeals, ComeAndGoByTheClockAndAFirmWithNobodyLoggedOnAcceptsWhatUsersSendIt) {
  Deal(kTrader, "S", kRival);
  Deal(kTrader, "S", kTrustee);
  auto larchfield =
      SystemFront(exchange, System::Trading)
          .LogOn({{{"USERID", kTrustee.id}, {"PASSWORD", kTrustee.password}, {"INTERFACE", "IFC_Trade9"}}});
  exchange.Step(0);
  now += 999ms;
  exchange.Step(0);
  EXPECT_THAT(Show("NEGDEALS", {"STATUS"}), ElementsAre("O", "O"));

  now += 1ms;
  exchange.Step(0);
  EXPECT_THAT(
      Show("NEGDEALS", {"DEALNO", "STATUS", "USERID", "CPFIRMID"}),
      ElementsAre("100001 M TRADER HRBR00200000", "100002 O TRADER LRCH00300000", "100003 M RIVAL NRTH00100000"));
  EXPECT_THAT(Show("TRADES", {"ORDERNO", "FIRMID"}), ElementsAre("100001 NRTH00100000", "100003 HRBR00200000"));
  larchfield.reset();

  // A dealer's offer comes within a minute, and is withdrawn five minutes later unless someone accepts it.
  now += 60s;
  exchange.Step(0);
  const auto offers = [&] { return Show("NEGDEALS", {"STATUS", "WITHDRAWTIME"}, {{"DEALNO", "100004"}}); };
  ASSERT_THAT(offers(), ElementsAre("O "));
  now += 5min - 1s;
  exchange.Step(0);
  EXPECT_THAT(offers(), ElementsAre("O "));
  now += 1s;
  exchange.Step(0);
  EXPECT_THAT(offers(), ElementsAre(StartsWith("W ")));
  EXPECT_THAT(Show("NEGDEALS", {"STATUS"}, {{"DEALNO", "100002"}}), ElementsAre("O")) << "a user's deal stays";
}

TEST_F(Negdeals, OverTheCounterGoToTheCentralCounterpartyWhichMatchesThoseNearTheMarketAndRejectsTheRest) {
  const TextRecord otc = {{"SECBOARD", "OTCT"}, {"CPFIRMID", "KLZ000100000"}};
  EXPECT_EQ(Deal(kTrader, "B", kRival, otc),
            std::string("(123) Buy OTC negotiated deal #100001 sent to the central counterparty") + '\0' + "ON=100001" +
                '\0');
  Deal(kTrader, "S", kRival, With(otc, {{"PRICE", "99"}}));
  for (const auto& [more, refusal] : std::vector<std::pair<TextRecord, std::string>>{
           {{{"SECBOARD", "OTCT"}}, "(303) Over the counter the counterparty is the central counterparty KLZ000100000"},
           {With(otc, {{"ACCEPTEDORDERNO", "100001"}}), "(303) Over the counter no deal is offered to be accepted"},
       }) {
    EXPECT_THAT([&] { Deal(kTrader, "B", kRival, more); }, ThrowsMessage<Refusal>(HasSubstr(refusal)));
  }
  EXPECT_THAT([&] { Deal(kTrader, "B", kRival, With(otc, {{"CPACCOUNT", kTrader.account}}), "COMPLEX_NEGDEAL"); },
              ThrowsMessage<Refusal>(HasSubstr("(304) Complex deals are not made over the counter")));

  exchange.Step(0);
  now += 199ms;
  exchange.Step(0);
  EXPECT_THAT(Show("NEGDEALS", {"STATUS"}), ElementsAre("O", "O"));
  now += 1ms;
  exchange.Step(0);
  EXPECT_THAT(Show("NEGDEALS", {"DEALNO", "STATUS", "CPFIRMID"}),
              ElementsAre("100001 M KLZ000100000", "100002 R KLZ000100000"));
  EXPECT_THAT(Show("TRADES", {"ORDERNO", "BUYSELL", "FIRMID", "CPFIRMID", "PRICE", "QUANTITY"}),
              ElementsAre("100001 B NRTH00100000 KLZ000100000 92.5 1000"));
  EXPECT_EQ(Position(kTrader.firm, "USD"), "6001000 0 0 6001000");
}

}  // namespace
}  // namespace simulator
