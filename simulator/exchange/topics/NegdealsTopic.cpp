#include <algorithm>
#include <optional>

#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Book.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

/// A deal that has passed every check but those of the deal that it accepts.
struct CheckedDeal {
  Row& security;
  Side side;
  Decimal price;
  int64_t lots;
  /// The values of its row, whose FIRMID is the account's firm.
  Record details;
};

/// The counterparty must be another member, and one that trades; over the counter, the central counterparty.
void CheckCounterparty(Market& market, const Row& security, const Value& counterparty, const Value& firm) {
  if (counterparty.IsNull()) Refuse(Code::BadParameter, "The negotiated deal needs a counterparty firm"_said);
  if (IsOverTheCounter(security["SECBOARD"])) {
    if (counterparty != kCentralCounterparty)
      Refuse(Code::BadParameter,
             "Over the counter the counterparty is the central counterparty {1}"_said(kCentralCounterparty));
    return;
  }
  const Row* row = market["FIRMS"].Find({counterparty});
  if (!row) Refuse(Code::UnknownUser, "Unknown firm '{1}'"_said(counterparty));
  if (counterparty == firm) Refuse(Code::BadParameter, "Firm {1} cannot deal with itself"_said(firm));
  if (!IsTradingMember(*row)) Refuse(Code::NotAllowed, "Firm {1} does not trade"_said(counterparty));
}

/// A deal settles by its instrument's code, or by another code of one leg where the instrument is no swap.
Value CheckSettleCode(Market& market, const Row& security, const Value& code) {
  if (code.IsNull() || code == security["SETTLECODE"]) return code;
  const Row* terms = market["SETTLECODES"].Find({code});
  if (!terms || IsSwap(security) || !(*terms)["SETTLEDATE2"].IsNull())
    Refuse(Code::BadParameter, "The instrument does not settle by '{1}'"_said(code));
  return code;
}

CheckedDeal CheckDeal(Market& market, const Call& call, bool swap) {
  const Row& trader = TraderOf(market, call);
  CheckMayTrade(market, trader);
  Row& security = CheckSecurity(market, call, kDealMethods, "This board takes no negotiated deals"_said);
  CheckSponsoredAccess(market, trader, security);
  CheckPermitted(market, trader, security);
  CheckSwap(security, swap);
  const Side side = CheckSide(call);
  const Decimal price = CheckPrice(market, security, call).value();
  const Decimal dealt = DealtPrice(market, security, price);
  const int64_t lots = call["QUANTITY"].Int();
  CheckQuantity(security, dealt, lots);
  const Value liability = CheckLiabilityType(market, trader, call);
  const Row& account = CheckAccount(market, trader, call);
  CheckSponsoredAccountBoard(market, trader, account, security["SECBOARD"]);
  CheckCounterparty(market, security, call["CPFIRMID"], account["FIRMID"]);
  const RiskChecks checks = RiskChecksOf(call);
  if (checks != RiskChecks::None) CheckPrefunded(market, security, side, dealt, lots, account);
  if (checks == RiskChecks::All) CheckSingleLimitCovers(market, security, side, dealt, lots, account);
  Record details = {{"USERID", trader["USERID"]},
                    {"FIRMID", account["FIRMID"]},
                    {"BANKACCID", account["BANKACCID"]},
                    {"CPFIRMID", call["CPFIRMID"]},
                    {"CCPTRADETYPE", liability}};
  for (const char* field : {"ACCOUNT", "CLIENTCODE", "BROKERREF", "MATCHREF"}) details.Put(field, call[field]);
  details.Put("SETTLECODE", CheckSettleCode(market, security, call["SETTLECODE"]));
  return {security, side, price, lots, details};
}

/// Refuses (314) a deal that is not the mirror of the offer that it accepts, a deal addressed to the firm or a dealer's
/// quote, and says how it differs. With `inPart` the offer may be taken in part.
void CheckMirror(const Row& offer, const CheckedDeal& deal, const Phrase& name, bool inPart) {
  std::optional<Phrase> differences;
  const auto differ = [&](bool differs, const Phrase& text) {
    if (differs) differences = differences ? "{1}, {2}"_said(*differences, text) : text;
  };
  differ(offer["SECBOARD"] != deal.security["SECBOARD"] || offer["SECCODE"] != deal.security["SECCODE"],
         "it is for {1} {2}"_said(offer["SECBOARD"], offer["SECCODE"]));
  differ(SideOf(offer) == deal.side, deal.side == Side::Buy ? "it buys as well"_said : "it sells as well"_said);
  differ(offer["PRICE"] != deal.price, "its price is {1}"_said(PriceOf(deal.security, offer["PRICE"])));
  const int64_t lots = offer["QUANTITY"].Int();
  differ(inPart ? lots < deal.lots : lots != deal.lots,
         "its quantity is {1} {1:lot;lots}"_said(Phrase::Amount(offer["QUANTITY"])));
  differ(offer["FIRMID"] != deal.details["CPFIRMID"], "it comes from firm {1}"_said(offer["FIRMID"]));
  // Both sides settle alike: a deal that names no code of its own takes the offer's.
  const Value& code = deal.details["SETTLECODE"];
  differ(!code.IsNull() && !offer["SETTLECODE"].IsNull() && code != offer["SETTLECODE"],
         "it settles by {1}"_said(offer["SETTLECODE"]));
  if (differences) Refuse(Code::NoMatch, "{1} does not match: {2}"_said(name, *differences));
}

/// The deal of ACCEPTEDORDERNO: active, addressed to the firm of `deal`, and on its terms from the other side.
Row& CheckAccepted(Market& market, const Call& call, const CheckedDeal& deal) {
  Table& deals = market["NEGDEALS"];
  Row* offer = deals.Find({call["ACCEPTEDORDERNO"]});
  const Phrase name = "Negotiated deal #{1}"_said(call["ACCEPTEDORDERNO"]);
  if (!offer || !market.Shows(deals.Definition(), *offer, {call.user, {}}))
    Refuse(Code::UnknownOrder, "{1} is unknown"_said(name));
  if ((*offer)["STATUS"] != "O") Refuse(Code::UnknownOrder, "{1} is not active"_said(name));
  const Value& firm = deal.details["FIRMID"];
  if ((*offer)["CPFIRMID"] != firm) {
    const Phrase addressee = firm == call.user["FIRMID"] ? "your firm"_said : "firm {1}"_said(firm);
    Refuse(Code::NotAddressed, "{1} is not addressed to {2}"_said(name, addressee));
  }

  CheckMirror(*offer, deal, name, false);
  return *offer;
}

/// A deal on a dealer's quote, with the dealer unless CPFIRMID names another: the dealer's side is a deal that it
/// offers on the quote's terms, which this one accepts at once.
Reply AcceptQuote(Market& market, const Call& call, bool swap) {
  Row* quote = market["QUOTES"].Find({call["ACCEPTEDQUOTENO"]});
  const Phrase name = "Quote #{1}"_said(call["ACCEPTEDQUOTENO"]);
  if (!quote) Refuse(Code::UnknownOrder, "{1} is unknown"_said(name));
  if ((*quote)["STATUS"] != "O") Refuse(Code::UnknownOrder, "{1} is not active"_said(name));
  Call accepting{call.user, call.params, call.repeats};
  if (call["CPFIRMID"].IsNull()) accepting.params.Put("CPFIRMID", (*quote)["FIRMID"]);
  const CheckedDeal deal = CheckDeal(market, accepting, swap);
  const Row* board = market["BOARDS"].Find({deal.security["SECBOARD"]});
  CheckMirror(*quote, deal, name, board && ((*board)["ORDERMETHODS"].Int() & kNegotiationMethods) != 0);

  const Row* account = market["TRDACC"].Find({(*quote)["ACCOUNT"], (*quote)["FIRMID"]});
  const Record dealer = {{"USERID", (*quote)["USERID"]},
                         {"FIRMID", (*quote)["FIRMID"]},
                         {"BANKACCID", account ? (*account)["BANKACCID"] : Value()},
                         {"ACCOUNT", (*quote)["ACCOUNT"]},
                         {"CPFIRMID", deal.details["FIRMID"]},
                         {"SETTLECODE", deal.details["SETTLECODE"]}};
  Row& offer = market.Desk().EnterDeal(deal.security, Opposite(deal.side), deal.price, deal.lots, dealer);
  const Row& row = market.Desk().AcceptDeal(deal.security, offer, deal.details);
  const int64_t left = (*quote)["QUANTITY"].Int() - deal.lots;
  quote->Set({{"QUANTITY", left}, {"STATUS", left == 0 ? "M" : "O"}});
  return Answer(Code::DealEntered,
                (deal.side == Side::Buy ? "Buy negotiated deal #{1} accepts quote #{2} and is matched"_said
                                        : "Sell negotiated deal #{1} accepts quote #{2} and is matched"_said)(
                    row["DEALNO"], (*quote)["QUOTENO"]),
                {{"DEALNO", row["DEALNO"]}});
}

/// An operator's deal names the member's user in USERFIRMID.
Market::Handler EnterDeal(bool swap) {
  return [swap](Market& market, const Call& call) {
    if (!call["ACCEPTEDQUOTENO"].IsNull()) return AcceptQuote(market, call, swap);
    const CheckedDeal deal = CheckDeal(market, call, swap);
    const bool buys = deal.side == Side::Buy;
    if (IsOverTheCounter(deal.security["SECBOARD"])) {
      if (!call["ACCEPTEDORDERNO"].IsNull())
        Refuse(Code::BadParameter, "Over the counter no deal is offered to be accepted"_said);
      const Row& row = market.Desk().EnterDeal(deal.security, deal.side, deal.price, deal.lots, deal.details);
      return Answer(Code::SentOverTheCounter,
                    (buys ? "Buy OTC negotiated deal #{1} sent to the central counterparty"_said
                          : "Sell OTC negotiated deal #{1} sent to the central counterparty"_said)(row["DEALNO"]),
                    {{"ON", row["DEALNO"]}});
    }
    if (call["ACCEPTEDORDERNO"].IsNull()) {
      const Row& row = market.Desk().EnterDeal(deal.security, deal.side, deal.price, deal.lots, deal.details);
      return Answer(Code::DealEntered,
                    (buys ? "Buy negotiated deal #{1} offered to firm {2}"_said
                          : "Sell negotiated deal #{1} offered to firm {2}"_said)(row["DEALNO"], row["CPFIRMID"]),
                    {{"DEALNO", row["DEALNO"]}});
    }
    Row& offer = CheckAccepted(market, call, deal);
    Record details = deal.details;
    details.Put("SETTLECODE", offer["SETTLECODE"]);
    const Row& row = market.Desk().AcceptDeal(deal.security, offer, details);
    return Answer(Code::DealEntered,
                  (buys ? "Buy negotiated deal #{1} accepts #{2} and is matched"_said
                        : "Sell negotiated deal #{1} accepts #{2} and is matched"_said)(row["DEALNO"], offer["DEALNO"]),
                  {{"DEALNO", row["DEALNO"]}});
  };
}

/// Both sides are the firm's own accounts, or one of the firm's and one of a firm that it clears for.
Market::Handler EnterComplexDeal(bool swap) {
  return [swap](Market& market, const Call& call) {
    const Row& trader = TraderOf(market, call);
    CheckMayTrade(market, trader);
    Row& security = CheckSecurity(market, call, kDealMethods, "This board takes no negotiated deals"_said);
    CheckSponsoredAccess(market, trader, security);
    CheckPermitted(market, trader, security);
    if (IsOverTheCounter(security["SECBOARD"]))
      Refuse(Code::NotAllowed, "Complex deals are not made over the counter"_said);
    CheckSwap(security, swap);
    const Side side = CheckSide(call);
    const Decimal price = CheckPrice(market, security, call).value();
    const int64_t lots = call["QUANTITY"].Int();
    const Decimal dealt = DealtPrice(market, security, price);
    CheckQuantity(security, dealt, lots);
    const Row& account = CheckAccount(market, trader, call);
    const Value target = call["CPFIRMID"].IsNull() ? account["FIRMID"] : call["CPFIRMID"];
    if (!market["FIRMS"].Find({target})) Refuse(Code::UnknownUser, "Unknown firm '{1}'"_said(target));
    if (!market.ActsFor(trader, target))
      Refuse(Code::BadAccount, "Firm {1} does not clear for firm {2}"_said(trader["FIRMID"], target));
    // The other side is the firm's too, so its client is one that the trader may trade for.
    CheckSponsoredClient(market, trader, call["CPCLIENTCODE"]);
    const Row& other = CheckAccountOf(market, target, call["CPACCOUNT"], call["CPCLIENTCODE"]);
    CheckSponsoredAccount(market, trader, other);
    if (other["TRDACCID"] == account["TRDACCID"] && other["FIRMID"] == account["FIRMID"])
      Refuse(Code::BadAccount, "A deal needs two different trading accounts"_said);
    for (const Row* row : {&account, &other}) CheckSponsoredAccountBoard(market, trader, *row, security["SECBOARD"]);
    // Both sides are the firm's to answer for, so each is held to its account's money.
    const RiskChecks checks = RiskChecksOf(call);
    for (const auto& [row, way] : {std::pair{&account, side}, std::pair{&other, Opposite(side)}}) {
      if (checks != RiskChecks::None) CheckPrefunded(market, security, way, dealt, lots, *row);
      if (checks == RiskChecks::All) CheckSingleLimitCovers(market, security, way, dealt, lots, *row);
    }
    const Value settleCode = CheckSettleCode(market, security, call["SETTLECODE"]);
    const auto sideOf = [&](const Row& row, const Value& client, const Value& reference, const Value& counterparty) {
      return Record{{"USERID", trader["USERID"]}, {"FIRMID", row["FIRMID"]},      {"BANKACCID", row["BANKACCID"]},
                    {"ACCOUNT", row["TRDACCID"]}, {"CLIENTCODE", client},         {"BROKERREF", reference},
                    {"CPFIRMID", counterparty},   {"MATCHREF", call["MATCHREF"]}, {"SETTLECODE", settleCode}};
    };
    const Row& deal = market.Desk().EnterComplexDeal(
        security, side, price, lots, sideOf(account, call["CLIENTCODE"], call["BROKERREF"], other["FIRMID"]),
        sideOf(other, call["CPCLIENTCODE"], call["CPBROKERREF"], account["FIRMID"]));
    return Answer(Code::DealEntered,
                  (side == Side::Buy ? "Buy complex negotiated deal #{1} between {2} and {3} is matched"_said
                                     : "Sell complex negotiated deal #{1} between {2} and {3} is matched"_said)(
                      deal["DEALNO"], account["TRDACCID"], other["TRDACCID"]),
                  {{"DEALNO", deal["DEALNO"]}});
  };
}

/// Whether an active deal meets the conditions of WD_NEGDEAL. A blank condition is none.
bool MeetsConditions(Market& market, const Call& call, const Row& deal) {
  const auto given = [&](const char* name) { return call[name].Text().find_first_not_of(' ') != std::string::npos; };
  const auto same = [&](const char* condition, const char* field) {
    return !given(condition) || deal[field] == call[condition];
  };
  const Value& firm = FirmNamed(market, call, call["FIRMID"]);
  return same("BUYSELL", "BUYSELL") && same("SECBOARD", "SECBOARD") && same("SECCODE", "SECCODE") &&
         same("BOARDID", "SECBOARD") && same("USERID", "USERID") && (!given("FIRMID") || deal["FIRMID"] == firm);
}

/// The firm withdraws a deal that it sent and rejects one offered to it; an operator withdraws any.
Reply Cancel(Market& market, const Call& call, Row& deal, const std::string& sentRecv) {
  const bool sent = call.ByOperator() || market.ActsFor(call.user, deal["FIRMID"]);
  const Phrase name = "Negotiated deal #{1}"_said(deal["DEALNO"]);
  if (sent && sentRecv != "R") {
    market.Desk().WithdrawDeal(deal);
    return Answer(Code::OrdersWithdrawn, "{1} withdrawn"_said(name), {{"DEALNO", deal["DEALNO"]}});
  }
  market.Desk().RejectDeal(deal);
  return Answer(Code::OrdersWithdrawn, "{1} rejected"_said(name), {{"DEALNO", deal["DEALNO"]}});
}

/// One deal by DEALNO, or all that the conditions pick: a summary, then a line for each deal.
Reply WithdrawDeals(Market& market, const Call& call) {
  Table& deals = market["NEGDEALS"];
  const std::string sentRecv = call["SENTRECV"].Text();
  if (!call["DEALNO"].IsNull()) {
    Row* deal = deals.Find({call["DEALNO"]});
    const Phrase name = "Negotiated deal #{1}"_said(call["DEALNO"]);
    if (!deal || !market.Shows(deals.Definition(), *deal, {call.user, {}}))
      Refuse(Code::UnknownOrder, "{1} is unknown"_said(name));
    if ((*deal)["STATUS"] != "O") Refuse(Code::UnknownOrder, "{1} is not active"_said(name));
    // A withdrawal (S) is the sender's and a rejection (R) the addressee's; without either, the firm's part says.
    if (!call.ByOperator()) {
      if (sentRecv == "S" && !market.ActsFor(call.user, (*deal)["FIRMID"]))
        Refuse(Code::NotAllowed, "{1} was not sent by your firm"_said(name));
      if (sentRecv == "R" && !market.ActsFor(call.user, (*deal)["CPFIRMID"]))
        Refuse(Code::NotAddressed, "{1} is not addressed to {2}"_said(name, "your firm"_said));
    }
    return Cancel(market, call, *deal, sentRecv);
  }
  int count = 0;
  std::vector<Reply> lines;
  for (Row& deal : deals.Rows()) {
    if (deal["STATUS"] != "O" || !MeetsConditions(market, call, deal)) continue;
    const bool sent = call.ByOperator() || market.ActsFor(call.user, deal["FIRMID"]);
    const bool received = call.ByOperator() || market.ActsFor(call.user, deal["CPFIRMID"]);
    if (sentRecv == "S" ? !sent : sentRecv == "R" ? !received : !sent && !received) continue;
    lines.push_back(Cancel(market, call, deal, sentRecv));
    ++count;
  }
  if (count == 0) Refuse(Code::UnknownOrder, "No active negotiated deal meets the conditions"_said);
  Reply reply = Answer(Code::OrdersWithdrawn, "Negotiated deals withdrawn: {1}"_said(count));
  for (const Reply& line : lines) reply += line;
  return reply;
}

/// The active deals of an instrument that the caller sees, sells above buys and each side by price.
void ReadDealBook(Market& market, const Call& call, Table& result) {
  market.Security(call["SECBOARD"], call["SECCODE"]);
  const Table& deals = market["NEGDEALS"];
  std::vector<const Row*> book;
  for (const Row& deal : deals.Rows()) {
    if (deal["STATUS"] != "O" || deal["SECBOARD"] != call["SECBOARD"] || deal["SECCODE"] != call["SECCODE"]) continue;
    if (!call["SETTLECODE"].IsNull() && deal["SETTLECODE"] != call["SETTLECODE"]) continue;
    if (!call["FIRMID"].IsNull() && deal["FIRMID"] != call["FIRMID"]) continue;
    if (market.Shows(deals.Definition(), deal, {call.user, {}})) book.push_back(&deal);
  }
  std::ranges::sort(book, [](const Row* a, const Row* b) {
    if ((*a)["BUYSELL"] != (*b)["BUYSELL"]) return (*a)["BUYSELL"] == "S";
    if ((*a)["PRICE"] != (*b)["PRICE"]) return (*a)["PRICE"].Number() > (*b)["PRICE"].Number();
    return (*a)["DEALNO"].Int() < (*b)["DEALNO"].Int();
  });
  for (const Row* deal : book) {
    const Row* terms = market["SETTLECODES"].Find({(*deal)["SETTLECODE"]});
    result.Put({{"SECBOARD", (*deal)["SECBOARD"]},
                {"SECCODE", (*deal)["SECCODE"]},
                {"ORDERNO", (*deal)["DEALNO"]},
                {"BUYSELL", (*deal)["BUYSELL"]},
                {"PRICE", (*deal)["PRICE"]},
                {"QUANTITY", (*deal)["QUANTITY"]},
                {"VALUE", (*deal)["VALUE"]},
                {"SETTLECODE", (*deal)["SETTLECODE"]},
                {"SETTLEDATE", terms ? (*terms)["SETTLEDATE"] : Value()},
                {"FIRMID", (*deal)["FIRMID"]},
                {"CPFIRMID", (*deal)["CPFIRMID"]}});
  }
}

}  // namespace

void InstallNegdeals(Market& market) {
  market.Handle("COMPLEX_NEGDEAL", EnterComplexDeal(false));
  market.Handle("COMPLEX_NEGDEAL_SWAP", EnterComplexDeal(true));
  market.Handle("WD_NEGDEAL", WithdrawDeals);
  market.Compute("NEGDEALBOOK", ReadDealBook);
  market.Handle("NEGDEAL", EnterDeal(false));
  market.Handle("OPR_NEGDEAL", EnterDeal(false));
  market.Handle("NEGDEAL_SWAP", EnterDeal(true));
  market.Handle("OPR_NEGDEAL_SWAP", EnterDeal(true));
}

}  // namespace simulator
