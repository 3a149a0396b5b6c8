#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

using namespace std::chrono;

/// The largest amount that an auction may ask for, in units of the base currency.
constexpr int64_t kLargestAmount = 10'000'000'000;
/// The first auction's number needs more than 32 bits, as the real system's do.
constexpr int64_t kFirstAuction = 5'000'000'001;

int TimeOfDay(Clock::Time instant) {
  return Clock::Read(instant).time;
}

const Row& RfsUser(Market& market, const Call& call) {
  const Row* user = market["RFS_USERS"].Find({call.user["USERID"]});
  if (!user) Refuse(Code::UnknownUser, "The user does not trade by request for stream"_said);
  if ((*user)["STATUS"] != "A" || (*user)["ACCESS"] == "N") Refuse(Code::NotAllowed, "The user is suspended"_said);
  const Row* firm = market["RFS_FIRMS"].Find({(*user)["FIRMID"]});
  if (!firm || (*firm)["STATUS"] != "A" || (*firm)["ACCESS"] == "N")
    Refuse(Code::NotAllowed, "The firm is suspended"_said);
  return *user;
}

/// Refuses what the exchange's permissions deny: a firm's or a user's own denial of the instrument.
void CheckPermitted(Market& market, const Row& user, const Value& code) {
  for (const Row& perm : market["RFS_FIRM_PERMS"].Rows()) {
    if (perm["FIRMID"] == user["FIRMID"] && perm["SECCODE"] == code && perm["ACCESS"] == "N")
      Refuse(Code::NotAllowed, "The firm may not trade {1}"_said(code));
  }
  for (const Row& perm : market["RFS_USER_PERMS"].Rows()) {
    if (perm["USERID"] == user["USERID"] && perm["SECCODE"] == code && perm["ACCESS"] == "N")
      Refuse(Code::NotAllowed, "The user may not trade {1}"_said(code));
  }
}

/// A trading account that a call names must be one of the firm's own in the request-for-stream system, as the trading
/// system's must, and one that the restrictions of a user of the trading system let him trade from: their boards are
/// that system's, so here they hold for the account alone. The exchange's robots are no users there.
void CheckAccount(Market& market, const Row& user, const Value& account) {
  const Row* row = market["RFS_TRDACC"].Find({account, user["FIRMID"]});
  if (!row) Refuse(Code::BadAccount, "Firm {1} has no trading account '{2}'"_said(user["FIRMID"], account));
  if ((*row)["STATUS"] != "A") Refuse(Code::BadAccount, "Trading account '{1}' is suspended"_said(account));
  if (const Row* trader = market["USERS"].Find({user["USERID"]})) CheckSponsoredAccount(market, *trader, *row);
}

/// The units in that many lots of the instrument, as the taker types an amount and the maker sees it.
Phrase Units(const Row& security, int64_t lots) {
  return Phrase::Amount(lots * security["LOTSIZE"].Int());
}

/// The unit that an amount of the instrument is typed and shown in: troy ounces of the ounce asset, grams of the other
/// precious metals, and the base currency of the rest.
Value UnitOf(const Row& security) {
  const Value& base = security["FACEUNIT"];
  if (base == "XAU") return Value("oz");
  for (const char* metal : {"GLD", "SLV", "PLD", "PLT"}) {
    if (base == metal) return Value("g");
  }
  return base;
}

/// The lots come to at least the instrument's least amount in units, where it has one.
void CheckLeastAmount(const Row& security, int64_t lots) {
  const int64_t least = security["MINQTY"].Int();
  if (lots * security["LOTSIZE"].Int() >= least) return;
  Refuse(Code::BadQuantity,
         "The amount is below the instrument's least amount of {1} {2}"_said(Phrase::Amount(least), UnitOf(security)));
}

/// A quoted price is above zero, a multiple of the instrument's step and between its lowest and highest prices.
void CheckQuotePrice(const Row& security, const Value& price) {
  if (price.IsNull()) return;
  const Decimal number = price.Number();
  if (number <= Decimal()) Refuse(Code::BadPrice, "The price must be above zero"_said);
  if (!number.IsMultipleOf(security["MINSTEP"].Number()))
    Refuse(Code::BadPrice,
           "The price is not a multiple of the price step {1}"_said(Phrase::Amount(security["MINSTEP"])));
  const Value& lowest = security["MINPRICE"];
  const Value& highest = security["MAXPRICE"];
  if ((!lowest.IsNull() && number < lowest.Number()) || (!highest.IsNull() && number > highest.Number()))
    Refuse(Code::BadPrice,
           "The price is outside the limits {1} - {2}"_said(PriceOf(security, lowest), PriceOf(security, highest)));
}

void CheckTradingTime(Market& market, const Value& board, const Value& code) {
  simulator::CheckTradingTime(market, "RFS_TRADETIME", board, code);
}

Row& KnownAuction(Market& market, const Value& number) {
  Row* auction = market["RFS_AUCTIONS"].Find({number});
  if (!auction) Refuse(Code::UnknownOrder, "Unknown auction {1}"_said(number));
  return *auction;
}

/// A quote or a take that names an instrument names the auction's, on its board.
void CheckAuctionsInstrument(const Row& auction, const Call& call) {
  for (const char* field : {"SECBOARD", "SECCODE"}) {
    if (!call[field].IsNull() && call[field] != auction[field])
      Refuse(Code::UnknownSecurity,
             "The auction is for {1} on board {2}"_said(auction["SECCODE"], auction["SECBOARD"]));
  }
}

/// Whether the auction's time is up, though the exchange's clock may not have stepped on yet to end it.
bool TimeIsUp(Market& market, const Row& auction) {
  const Clock::Time now = market.Time().Instant();
  const Clock::Time start = Clock::Last(static_cast<int>(auction["STARTTIME"].Int()), now);
  return now >= Clock::Next(static_cast<int>(auction["ENDTIME"].Int()), start);
}

/// The caller's running auction; with `byOperator` an operator's call may name anybody's.
Row& ActiveAuction(Market& market, const Call& call, bool byOperator = false) {
  Row& auction = KnownAuction(market, call["AUCTIONID"]);
  if (auction["USERID"] != call.user["USERID"] && !(byOperator && call.ByOperator()))
    Refuse(Code::NotAllowed, "The auction is another user's"_said);
  if (auction["STATUS"] == "V") Refuse(Code::NotTrading, "The auction is suspended"_said);
  if (auction["STATUS"] != "A" || TimeIsUp(market, auction)) Refuse(Code::NotTrading, "The auction has ended"_said);
  return auction;
}

void CloseQuotes(Market& market, const Value& auction, const Value& status) {
  for (Row& quote : market["RFS_QUOTES"].Rows()) {
    if (quote["AUCTIONID"] == auction && quote["STATUS"] == "O") quote.Set({{"STATUS", status}});
  }
}

Reply StartAuction(Market& market, const Call& call) {
  const Row& user = RfsUser(market, call);
  const Row* security = market["RFS_SECURITIES"].Find({call["SECBOARD"], call["SECCODE"]});
  if (!security) Refuse(Code::UnknownSecurity, "Unknown instrument {1}"_said(call["SECCODE"]));
  if ((*security)["STATUS"] != "A") Refuse(Code::NotTrading, "The instrument is suspended"_said);
  CheckPermitted(market, user, call["SECCODE"]);
  CheckTradingTime(market, call["SECBOARD"], call["SECCODE"]);
  if (!call["ACCOUNT"].IsNull()) CheckAccount(market, user, call["ACCOUNT"]);
  CheckFirmsClient(market, user["FIRMID"], call["ACCOUNT"], call["CLIENTCODE"]);
  CheckSponsoredClient(market, call.user, call["CLIENTCODE"]);
  const int64_t lots = call["QUANTITY"].Int();
  const int64_t lot = (*security)["LOTSIZE"].Int();
  if (lots <= 0 || lots > kLargestAmount / lot)
    Refuse(Code::BadQuantity, "The amount must be from {1} to {2} {3}"_said(
                                  Units(*security, 1), Units(*security, kLargestAmount / lot), UnitOf(*security)));
  // The amount in units is at least the instrument's least amount, where it has one.
  CheckLeastAmount(*security, lots);
  const std::string direction = call["DIRECTION"].IsNull() ? " " : call["DIRECTION"].Text();
  if (direction != "B" && direction != "S" && direction != " ") Refuse(Code::BadParameter, "Invalid direction"_said);
  const int64_t duration = call["DURATION"].IsNull() ? 30 : call["DURATION"].Int();
  if (duration < 1 || duration > 300) Refuse(Code::BadParameter, "An auction lasts from 1 to 300 seconds"_said);

  Table& auctions = market["RFS_AUCTIONS"];
  const int64_t number = kFirstAuction + static_cast<int64_t>(auctions.Rows().size());
  const auto now = market.Time().Instant();
  const bool anonymous = call["ANONYMOUS"] == "Y";
  auctions.Put({{"AUCTIONID", number},
                {"STATUS", "A"},
                {"SECBOARD", call["SECBOARD"]},
                {"SECCODE", call["SECCODE"]},
                {"STARTTIME", TimeOfDay(now)},
                {"ENDTIME", TimeOfDay(now + seconds(duration))},
                {"DIRECTION", direction},
                {"QUANTITY", lots},
                // A named request shows its firm by name beside the alias, which only an anonymous one has.
                {"ALIAS", anonymous ? Value("ANONYMOUS") : Value()},
                {"FULLAMOUNT", call["FULLAMOUNT"].IsNull() ? Value("N") : call["FULLAMOUNT"]},
                {"ANONYMOUS", anonymous ? "Y" : "N"},
                {"FIRMID", user["FIRMID"]},
                {"USERID", user["USERID"]},
                {"ACCOUNT", call["ACCOUNT"]},
                {"CLIENTCODE", call["CLIENTCODE"]},
                {"BROKERREF", call["BROKERREF"]}});
  return Answer(Code::Done, "RFS #{1} started"_said(number));
}

/// A swap's price is the difference of its legs, which the taker's BUYSELL buys or sells on the second leg.
bool IsRfsSwap(const Row& security) {
  return security["SWAP"] == "Y";
}

/// The units of the base currency in that many lots, and what they cost in the quote currency at the price: for a
/// swap, what the difference of its legs costs.
struct Sum {
  Decimal amount;
  Decimal cost;
};
/// None where the cost would pass the largest number, at a price that no highest price of the instrument bounds.
std::optional<Sum> SumOf(const Row& security, int64_t lots, Decimal price) {
  const std::optional<Decimal> cost = CheckedCost(security, price, lots);
  if (!cost) return {};
  return Sum{Amount(security, lots), *cost};
}

/// A firm's trade settles in its positions of the trading system, by the bank account of its trading account there, or
/// by the one that a quoting desk's account names.
const Row* SettlingAccount(Market& market, const Value& firm, const Value& account) {
  if (const Row* traded = market["TRDACC"].Find({account, firm})) return traded;
  const Row* desk = market["RFS_TRDACC"].Find({account, firm});
  return desk && !(*desk)["BANKACCID"].IsNull() ? desk : nullptr;
}

/// Refuses (308) a deal worth more than the largest number, and one that the firm's account could not fund under full
/// pre-funding or its single limit, as the trading system refuses such an order. An account that the trading system
/// doesn't know settles nothing there.
void CheckCovered(Market& market, const Row& security, const Value& firm, const Value& account, bool buys, int64_t lots,
                  Decimal price) {
  const std::optional<Sum> sum = SumOf(security, lots, price);
  if (!sum)
    Refuse(Code::BadQuantity,
           "The deal's value is too large for the exchange: give a smaller amount or a lower price"_said);
  const Row* settling = SettlingAccount(market, firm, account);
  if (!settling) return;
  const Value& base = security["FACEUNIT"];
  const Value& quote = security["CURRENCYID"];
  if (!IsRfsSwap(security))
    return CheckOutsideTradeCovered(market, *settling, buys, base, quote, sum->amount, sum->cost);
  // The first leg of a swap goes the other way at the base rate and settles first; the buyer pays the difference of the
  // legs on the second, as the trading system holds a swap.
  const std::optional<Decimal> firstLeg = CheckedCost(security, security["BASEPRICE"].Number(), lots);
  if (!firstLeg)
    Refuse(Code::BadQuantity,
           "The deal's value is too large for the exchange: give a smaller amount or a lower price"_said);
  CheckOutsideTradeCovered(market, *settling, !buys, base, quote, sum->amount, *firstLeg);
  if (buys && sum->cost > Decimal()) CheckOutsideTradeCovered(market, *settling, true, base, quote, {}, sum->cost);
}

/// Why the firm's account could not fund the deal, as `CheckCovered` would refuse it, or none where it could.
std::optional<Phrase> Uncovered(Market& market, const Row& security, const Value& firm, const Value& account, bool buys,
                                int64_t lots, Decimal price) {
  try {
    CheckCovered(market, security, firm, account, buys, lots, price);
    return {};
  } catch (const Refused& refused) {
    return refused.Said().Wording();
  }
}

/// Whether the account of a standing quote could still fund the deal that the taker makes on it. One that no longer
/// could is refused (R), and says why, as a quote that has failed the exchange's later check.
bool StillCovered(Market& market, const Row& security, Row& quote, bool makerBuys, int64_t lots, Decimal price) {
  const std::optional<Phrase> why =
      Uncovered(market, security, quote["FIRMID"], quote["ACCOUNT"], makerBuys, lots, price);
  if (why) quote.Set({{"STATUS", "R"}, {"EXTMATCHRESULT", why->Text()}});
  return !why;
}

/// The trade of a take: a row of TRADES for each side, the positions of both firms, the quote B or S and the others F.
int64_t Deal(Market& market, Row& auction, Row& taken, bool buys, int64_t lots, Decimal price) {
  Table& trades = market["RFS_TRADES"];
  const int64_t number = 1 + static_cast<int64_t>(trades.Rows().size() / 2);
  const Row& security = *market["RFS_SECURITIES"].Find({auction["SECBOARD"], auction["SECCODE"]});
  // The quote passed the check of its value for the whole of the auction's lots, and a take deals on no more.
  const Sum sum = SumOf(security, lots, price).value();
  const Value time = market.Time().Now().time;
  // A swap's value is that of its first leg, as the trading system shows it.
  const bool swap = IsRfsSwap(security);
  const Decimal value = swap ? Cost(security, security["BASEPRICE"].Number(), lots) : sum.cost;
  const auto side = [&](const Row& party, const Row& other, const char* buySell) {
    trades.Put({{"TRADENO", number},
                {"BUYSELL", buySell},
                {"QUOTENO", taken["QUOTENO"]},
                {"TRADETIME", time},
                {"AUCTIONID", auction["AUCTIONID"]},
                {"SECBOARD", auction["SECBOARD"]},
                {"SECCODE", auction["SECCODE"]},
                {"PRICE", price},
                {"QUANTITY", lots},
                {"VALUE", value},
                {"FIRMID", party["FIRMID"]},
                {"USERID", party["USERID"]},
                {"ACCOUNT", party["ACCOUNT"]},
                {"CLIENTCODE", party["CLIENTCODE"]},
                {"BROKERREF", party["BROKERREF"]},
                {"CPFIRMID", other["FIRMID"]},
                {"CPUSERID", other["USERID"]},
                {"SETTLEDATE", security["SETTLEDATE"]},
                {"CURRENCYID", security["CURRENCYID"]}});
  };
  side(auction, taken, buys ? "B" : "S");
  side(taken, auction, buys ? "S" : "B");
  for (const auto& [party, partyBuys] : {std::pair<const Row*, bool>{&auction, buys}, {&taken, !buys}}) {
    const Row* account = SettlingAccount(market, (*party)["FIRMID"], (*party)["ACCOUNT"]);
    if (!account) continue;
    // The legs of a swap cancel out in the base currency.
    SettleOutsideTrade(market, (*party)["FIRMID"], (*account)["BANKACCID"], partyBuys, security["FACEUNIT"],
                       security["CURRENCYID"], swap ? Decimal() : sum.amount, sum.cost);
  }
  // Matched first, so that its best prices stay those that it was taken at.
  auction.Set({{"STATUS", "M"}, {"TRADENO", number}, {"TRADEBUYSELL", buys ? "B" : "S"}, {"TRADEPRICE", price}});
  taken.Set({{"STATUS", buys ? "S" : "B"}});
  CloseQuotes(market, auction["AUCTIONID"], "F");
  return number;
}

/// The taker buys at a maker's offer, or sells at its bid; the price must be one that an open quote stands at.
Reply TakeQuote(Market& market, const Call& call) {
  const Row& taker = RfsUser(market, call);
  Row& auction = ActiveAuction(market, call);
  CheckAuctionsInstrument(auction, call);
  // What the request passed may have been denied or closed since.
  CheckPermitted(market, taker, auction["SECCODE"]);
  CheckTradingTime(market, auction["SECBOARD"], auction["SECCODE"]);
  const bool buys = call["BUYSELL"] == "B";
  if (!buys && call["BUYSELL"] != "S") Refuse(Code::BadParameter, "Invalid direction"_said);
  const std::string direction = auction["DIRECTION"].Text();
  if (direction != " " && !direction.empty() && direction != call["BUYSELL"].Text())
    Refuse(Code::BadParameter, "The auction is for the other side"_said);
  const Row& security = *market["RFS_SECURITIES"].Find({auction["SECBOARD"], auction["SECCODE"]});
  // Without an amount the taker deals on the whole of the auction's; a part of it only where the auction allows. The
  // amount is checked before the price, so that a take of an amount that no quote deals on says so, rather than that
  // the price has gone.
  const int64_t asked = auction["QUANTITY"].Int();
  const int64_t lots = call["QUANTITY"].IsNull() ? asked : call["QUANTITY"].Int();
  if (lots <= 0 || lots > asked)
    Refuse(Code::BadQuantity, "The amount must be from {1} to the auction's {2} {3}"_said(
                                  Units(security, 1), Units(security, asked), UnitOf(security)));
  // A part is held to the instrument's least amount, as the request was.
  if (lots < asked) CheckLeastAmount(security, lots);
  if (lots < asked && auction["FULLAMOUNT"] == "Y")
    Refuse(Code::BadQuantity,
           "The auction is for its full amount of {1} {2}"_said(Units(security, asked), UnitOf(security)));

  std::vector<Row*> standing;
  for (Row& quote : market["RFS_QUOTES"].Rows()) {
    if (quote["AUCTIONID"] != auction["AUCTIONID"] || quote["STATUS"] != "O") continue;
    if (quote[buys ? "SELLPRICE" : "BUYPRICE"] == Value(call["PRICE"].Number())) standing.push_back(&quote);
  }
  // The latest quote at the price first.
  std::ranges::reverse(standing);
  const Phrase noQuote = "No quote stands at {1} any more"_said(PriceOf(security, call["PRICE"]));
  if (standing.empty()) Refuse(Code::BadPrice, noQuote);

  const Decimal price = call["PRICE"].Number();
  CheckCovered(market, security, auction["FIRMID"], auction["ACCOUNT"], buys, lots, price);
  // A quote whose account could no longer fund the deal leaves it to another at the price.
  const auto covered = std::ranges::find_if(
      standing, [&](Row* quote) { return StillCovered(market, security, *quote, !buys, lots, price); });
  if (covered == standing.end()) Refuse(Code::BadPrice, noQuote);
  Row* taken = *covered;
  if (security["EXTMAKER"] == "Y") {
    // The external maker confirms the deal first: the auction awaits its sale to the taker (s) or its purchase (b).
    auction.Set({{"STATUS", buys ? "s" : "b"},
                 {"TRADEBUYSELL", buys ? "B" : "S"},
                 {"TRADEPRICE", price},
                 {"TAKENQUOTE", (*taken)["QUOTENO"]},
                 {"TAKENLOTS", lots}});
    return Answer(Code::Done, "RFS #{1} awaits the maker's confirmation"_said(auction["AUCTIONID"]));
  }
  return Answer(Code::Done, "Trade {1} made"_said(Deal(market, auction, *taken, buys, lots, price)));
}

/// The taker stops his auction, and an operator anybody's.
Reply CancelAuction(Market& market, const Call& call) {
  Row& auction = ActiveAuction(market, call, true);
  // Ended first, so that its best prices stay those that it ended with.
  auction.Set({{"STATUS", "C"}});
  CloseQuotes(market, auction["AUCTIONID"], "C");
  return Answer(Code::Done, "RFS #{1} stopped"_said(auction["AUCTIONID"]));
}

/// The maker, the auction and the sides of a quote that has passed the checks that the exchange holds every quote to.
struct CheckedQuote {
  const Row& maker;
  const Row& auction;
  std::string side;
};

CheckedQuote CheckQuote(Market& market, const Call& call) {
  const Row& maker = RfsUser(market, call);
  if (maker["RFSLP"] != "Y") Refuse(Code::NotAllowed, "The user is no liquidity provider"_said);
  const Row& auction = KnownAuction(market, call["AUCTIONID"]);
  if (auction["STATUS"] == "V") Refuse(Code::NotTrading, "The auction is suspended"_said);
  if (auction["STATUS"] != "A" || TimeIsUp(market, auction)) Refuse(Code::NotTrading, "The auction has ended"_said);
  if (auction["FIRMID"] == maker["FIRMID"]) Refuse(Code::NotAllowed, "A firm does not quote its own auction"_said);
  CheckAuctionsInstrument(auction, call);
  const Row& security = *market["RFS_SECURITIES"].Find({auction["SECBOARD"], auction["SECCODE"]});
  // Each side of a quote deals on the auction's amount, which the quote's lots only repeat.
  const int64_t lots = auction["QUANTITY"].Int();
  if (!call["QUANTITY"].IsNull() && call["QUANTITY"].Int() != lots)
    Refuse(Code::BadQuantity, "A quote is for the auction's {1} {2}"_said(Units(security, lots), UnitOf(security)));
  CheckPermitted(market, maker, auction["SECCODE"]);
  CheckTradingTime(market, auction["SECBOARD"], auction["SECCODE"]);
  const bool bid = !call["BUYPRICE"].IsNull();
  const bool offer = !call["SELLPRICE"].IsNull();
  if (!bid && !offer) Refuse(Code::BadPrice, "The quote has no price"_said);
  const std::string side = call["BUYSELL"].IsNull() ? (bid && offer ? " " : bid ? "B" : "S") : call["BUYSELL"].Text();
  if (side != "B" && side != "S" && side != " ") Refuse(Code::BadParameter, "Invalid direction"_said);
  if ((side == "B" && !bid) || (side == "S" && !offer) || (side == " " && !(bid && offer)))
    Refuse(Code::BadPrice, "The quote lacks the price of a side it quotes"_said);
  const std::string direction = auction["DIRECTION"].Text();
  if ((direction == "B" && side != "S") || (direction == "S" && side != "B"))
    Refuse(Code::BadParameter, "The auction asks for the other side"_said);
  if (side != "S") CheckQuotePrice(security, call["BUYPRICE"]);
  if (side != "B") CheckQuotePrice(security, call["SELLPRICE"]);
  if (bid && offer && call["SELLPRICE"].Number() < call["BUYPRICE"].Number())
    Refuse(Code::BadPrice, "The offer is below the bid"_said);
  if (!call["ACCOUNT"].IsNull()) CheckAccount(market, maker, call["ACCOUNT"]);
  CheckFirmsClient(market, maker["FIRMID"], call["ACCOUNT"], call["CLIENTCODE"]);
  CheckSponsoredClient(market, call.user, call["CLIENTCODE"]);
  // Each side quoted is a deal on the whole of the auction's amount that the taker may make at once.
  if (side != "S")
    CheckCovered(market, security, maker["FIRMID"], call["ACCOUNT"], true, lots, call["BUYPRICE"].Number());
  if (side != "B")
    CheckCovered(market, security, maker["FIRMID"], call["ACCOUNT"], false, lots, call["SELLPRICE"].Number());
  return {maker, auction, side};
}

Reply PlaceQuote(Market& market, const Call& call) {
  const auto [maker, auction, side] = CheckQuote(market, call);
  for (Row& quote : market["RFS_QUOTES"].Rows()) {
    if (quote["AUCTIONID"] == auction["AUCTIONID"] && quote["USERID"] == maker["USERID"] && quote["STATUS"] == "O")
      quote.Set({{"STATUS", "W"}});
  }
  Table& quotes = market["RFS_QUOTES"];
  quotes.Put({{"QUOTENO", static_cast<int64_t>(quotes.Rows().size()) + 1},
              {"TIME", market.Time().Now().time},
              {"STATUS", "O"},
              {"AUCTIONID", auction["AUCTIONID"]},
              {"SECBOARD", auction["SECBOARD"]},
              {"SECCODE", auction["SECCODE"]},
              {"BUYSELL", side},
              {"BUYPRICE", side == "S" ? Value() : call["BUYPRICE"]},
              {"SELLPRICE", side == "B" ? Value() : call["SELLPRICE"]},
              {"QUANTITY", auction["QUANTITY"]},
              {"FIRMID", maker["FIRMID"]},
              {"USERID", maker["USERID"]},
              {"ACCOUNT", call["ACCOUNT"]},
              {"CLIENTCODE", call["CLIENTCODE"]},
              {"BROKERREF", call["BROKERREF"]},
              {"MAKERTAKERFLAG", "M"}});
  return Answer(Code::Done, "Quote placed"_said);
}

Reply WithdrawQuotes(Market& market, const Call& call) {
  if (call["USERID"].IsNull() && call["FIRMID"].IsNull() && call["AUCTIONID"].IsNull() && !call.ByOperator())
    Refuse(Code::NotAllowed, "Only operators withdraw every quote"_said);
  if (!call["AUCTIONID"].IsNull()) KnownAuction(market, call["AUCTIONID"]);
  int withdrawn = 0;
  for (Row& quote : market["RFS_QUOTES"].Rows()) {
    if (quote["STATUS"] != "O") continue;
    if (!call["AUCTIONID"].IsNull() && quote["AUCTIONID"] != call["AUCTIONID"]) continue;
    if (!call["USERID"].IsNull() && quote["USERID"] != call["USERID"]) continue;
    if (!call["FIRMID"].IsNull() && quote["FIRMID"] != call["FIRMID"]) continue;
    // A trader withdraws his own quotes alone, and the firm's managers any of the firm's, of an auction as well.
    if (!call.ByOperator() && (quote["FIRMID"] != call.user["FIRMID"] || !market.Manages(call, quote))) continue;
    quote.Set({{"STATUS", "W"}});
    ++withdrawn;
  }
  return Answer(Code::Done, "Quotes withdrawn: {1}"_said(withdrawn));
}

void NeedOperator(const Call& call) {
  if (!call.ByOperator()) Refuse(Code::NotAllowed, "Only the exchange's operators may do that"_said);
}

/// A permission or a time event names a board and an instrument of the system's own, where it names them.
void CheckScopeKnown(Market& market, const Value& board, const Value& code) {
  if (!board.IsNull() && !market["RFS_BOARDS"].Find({board}))
    Refuse(Code::UnknownName, "Unknown board {1}"_said(board));
  CheckInstrumentKnown(market, "RFS_SECURITIES", board, code);
}

/// An operator's suspension or denial refuses after the fact the standing quotes that it covers, those whose `key`
/// is `who`'s: all of them, or those of the instrument that it names. Each says why.
void RefuseStanding(Market& market, const std::string& key, const Value& who, const Value& code, const Phrase& why) {
  for (Row& quote : market["RFS_QUOTES"].Rows()) {
    if (quote[key] == who && quote["STATUS"] == "O" && (code.IsNull() || quote["SECCODE"] == code))
      quote.Set({{"STATUS", "R"}, {"EXTMATCHRESULT", why.Text()}});
  }
}

/// A denial of a firm's or a user's access, or of a user's part as a liquidity provider.
void RefuseDenied(Market& market, const char* key, const Value& who, const Value& code) {
  RefuseStanding(market, key, who, code, "Denied by the exchange's operator"_said);
}

/// Sets a column of the row that the key finds, or refuses an unknown one, and answers what it did.
Market::Handler SetStatus(std::string table, std::string key, std::string field, Value value, Phrase done) {
  return [=](Market& market, const Call& call) {
    NeedOperator(call);
    Row* row = nullptr;
    for (Row& each : market[table].Rows()) {
      if (each[key] == call[key]) row = &each;
    }
    if (!row) Refuse(Code::UnknownName, "Unknown {1}"_said(call[key]));
    row->Set({{field, value}});
    if (value == "S") RefuseStanding(market, key, call[key], Value(), "Suspended by the exchange's operator"_said);
    // The running auctions of an instrument wait while it is suspended, and go on when it trades again.
    if (table == "RFS_SECURITIES") {
      for (Row& auction : market["RFS_AUCTIONS"].Rows()) {
        if (auction["SECCODE"] == call[key] && auction["STATUS"] == (value == "S" ? "A" : "V"))
          auction.Set({{"STATUS", value == "S" ? "V" : "A"}});
      }
    }
    return Answer(Code::Done, done);
  };
}

Reply SetLiquidityProvider(Market& market, const Call& call) {
  NeedOperator(call);
  Row* user = market["RFS_USERS"].Find({call["USERID"]});
  if (!user) Refuse(Code::UnknownUser, "Unknown user {1}"_said(call["USERID"]));
  if (call["RFSLP"] != "Y" && call["RFSLP"] != "N") Refuse(Code::BadParameter, "RFSLP is Y or N"_said);
  user->Set({{"RFSLP", call["RFSLP"]}});
  if (call["RFSLP"] == "N") RefuseDenied(market, "USERID", call["USERID"], Value());
  return Answer(Code::Done, call["RFSLP"] == "Y" ? "Liquidity provider set"_said : "Liquidity provider reset"_said);
}

Reply FirmPermission(Market& market, const Call& call) {
  NeedOperator(call);
  if (!market["RFS_FIRMS"].Find({call["FIRMID"]})) Refuse(Code::UnknownUser, "Unknown firm {1}"_said(call["FIRMID"]));
  if (call["ACCESS"].IsNull()) Refuse(Code::BadParameter, "The access is missing"_said);
  CheckScopeKnown(market, Value(), call["SECCODE"]);
  if (call["SECCODE"].IsNull()) {
    market["RFS_FIRMS"].Find({call["FIRMID"]})->Set({{"ACCESS", call["ACCESS"]}});
  } else {
    market["RFS_FIRM_PERMS"].Put(
        {{"FIRMID", call["FIRMID"]}, {"BOARDID", "RFSP"}, {"SECCODE", call["SECCODE"]}, {"ACCESS", call["ACCESS"]}});
  }
  if (call["ACCESS"] == "N") RefuseDenied(market, "FIRMID", call["FIRMID"], call["SECCODE"]);
  return Answer(Code::Done, "Permissions set"_said);
}

Reply UserPermission(Market& market, const Call& call) {
  NeedOperator(call);
  Row* user = market["RFS_USERS"].Find({call["USERID"]});
  if (!user) Refuse(Code::UnknownUser, "Unknown user {1}"_said(call["USERID"]));
  if (call["ACCESS"].IsNull()) Refuse(Code::BadParameter, "The access is missing"_said);
  CheckScopeKnown(market, Value(), call["SECCODE"]);
  if (call["SECCODE"].IsNull()) {
    user->Set({{"ACCESS", call["ACCESS"]}});
  } else {
    market["RFS_USER_PERMS"].Put({{"USERID", call["USERID"]},
                                  {"BOARDID", "RFSP"},
                                  {"SECCODE", call["SECCODE"]},
                                  {"FIRMID", (*user)["FIRMID"]},
                                  {"ACCESS", call["ACCESS"]}});
  }
  if (call["ACCESS"] == "N") RefuseDenied(market, "USERID", call["USERID"], call["SECCODE"]);
  return Answer(Code::Done, "Permissions set"_said);
}

Market::Handler TimeEvent(bool set) {
  return [set](Market& market, const Call& call) {
    NeedOperator(call);
    if (call["TIME"].IsNull() || call["EVENTTYPE"].IsNull())
      Refuse(Code::BadParameter, "The time and event are missing"_said);
    CheckScopeKnown(market, call["BOARDID"], call["SECCODE"]);
    const Record key = {{"TIME", call["TIME"]},
                        {"BOARDID", call["BOARDID"].IsNull() ? Value("RFSP") : call["BOARDID"]},
                        {"SECCODE", call["SECCODE"]},
                        {"EVENTTYPE", call["EVENTTYPE"]}};
    Row* row = market["RFS_TRADETIME"].Find({key["TIME"], key["BOARDID"], key["SECCODE"], key["EVENTTYPE"]});
    if (set) {
      market["RFS_TRADETIME"].Put(key).Set({{"STATUS", "A"}});
    } else {
      if (!row) Refuse(Code::UnknownName, "There is no such time event"_said);
      row->Set({{"STATUS", "S"}});
    }
    return Answer(Code::Done, set ? "Time event set"_said : "Time event reset"_said);
  };
}

/// Keeps the best bid and offer of each running auction those of its open quotes, as each quote is placed, moved,
/// taken, withdrawn, refused or expired, so that the auctions that the refresh after a transaction sends show no price
/// that no quote offers any longer. An auction that has ended keeps the prices that it ended with.
class BestPrices {
public:
  explicit BestPrices(Market& market) : market_(market) {}

  void Follow(const Row& quote) {
    const std::deque<Row>& quotes = market_["RFS_QUOTES"].Rows();
    for (; indexed_ < quotes.size(); ++indexed_) byAuction_[quotes[indexed_]["AUCTIONID"]].push_back(&quotes[indexed_]);
    Row* auction = market_["RFS_AUCTIONS"].Find({quote["AUCTIONID"]});
    if (!auction || ((*auction)["STATUS"] != "A" && (*auction)["STATUS"] != "V")) return;
    Value bid;
    Value offer;
    for (const Row* each : byAuction_[quote["AUCTIONID"]]) {
      if ((*each)["STATUS"] != "O") continue;
      const Value& buy = (*each)["BUYPRICE"];
      const Value& sell = (*each)["SELLPRICE"];
      if (!buy.IsNull() && (bid.IsNull() || buy.Number() > bid.Number())) bid = buy;
      if (!sell.IsNull() && (offer.IsNull() || sell.Number() < offer.Number())) offer = sell;
    }
    auction->Set({{"BESTBID", bid}, {"BESTOFFER", offer}});
  }

private:
  Market& market_;
  /// The quotes of each auction by AUCTIONID, and how many of the table's rows have been filed here.
  std::map<Value, std::vector<const Row*>> byAuction_;
  size_t indexed_ = 0;
};

/// A level of each side of the active auctions, with the lots quoted at it. A maker's bid is where the taker sells.
void FillQuoteBook(Market& market, const Call& /*call*/, Table& book) {
  std::map<std::tuple<Value, Value, Decimal>, int64_t> levels;
  for (const Row& quote : market["RFS_QUOTES"].Rows()) {
    if (quote["STATUS"] != "O") continue;
    for (const auto& [field, side] : {std::pair{"BUYPRICE", "B"}, {"SELLPRICE", "S"}}) {
      if (!quote[field].IsNull()) levels[{quote["AUCTIONID"], side, quote[field].Number()}] += quote["QUANTITY"].Int();
    }
  }
  for (const auto& [level, lots] : levels) {
    const auto& [number, side, price] = level;
    const Row* auction = market["RFS_AUCTIONS"].Find({number});
    if (!auction || (*auction)["STATUS"] != "A") continue;
    book.Put({{"AUCTIONID", number},
              {"BUYSELL", side},
              {"PRICE", price},
              {"SECBOARD", (*auction)["SECBOARD"]},
              {"SECCODE", (*auction)["SECCODE"]},
              {"QUANTITY", lots}});
  }
}

}  // namespace

void CheckRfsQuote(Market& market, const Call& call) {
  CheckQuote(market, call);
}

void ConfirmExternalTake(Market& market, Row& auction) {
  const bool buys = auction["STATUS"] == "s";
  if (!buys && auction["STATUS"] != "b") return;
  Row* taken = market["RFS_QUOTES"].Find({auction["TAKENQUOTE"]});
  const Row& security = *market["RFS_SECURITIES"].Find({auction["SECBOARD"], auction["SECCODE"]});
  const int64_t lots = auction["TAKENLOTS"].Int();
  const Decimal price = auction["TRADEPRICE"].Number();
  // The taker's account is held to the deal as the maker's is, for its money may have gone since the take.
  const bool takerCovered = !Uncovered(market, security, auction["FIRMID"], auction["ACCOUNT"], buys, lots, price);
  if (!takerCovered || !taken || (*taken)["STATUS"] != "O" ||
      !StillCovered(market, security, *taken, !buys, lots, price)) {
    CloseQuotes(market, auction["AUCTIONID"], "F");
    auction.Set({{"STATUS", "R"}});
    return;
  }
  Deal(market, auction, *taken, buys, lots, price);
}

void InstallRfs(Market& market) {
  market.Compute("RFS_QUOTEBOOK", FillQuoteBook);
  // The money behind the robots' quoting desks is the exchange's stand-in for theirs: no settlement account of their
  // firms names it, and their users see no positions of an account that they don't have.
  for (const char* table : {"POSITIONS", "RM_POSN"}) {
    market.Restrict(table, [&market](const Call& call, const Row& position) {
      if (call.ByOperator()) return true;
      return std::ranges::none_of(market["RFS_TRDACC"].Rows(),
                                  [&](const Row& desk) { return desk["BANKACCID"] == position["BANKACCID"]; });
    });
  }
  const auto best = std::make_shared<BestPrices>(market);
  market["RFS_QUOTES"].Watch([best](const Row& quote) { best->Follow(quote); });
  // A firm sees its own quotes and those in its own auctions, never how other makers quote the auctions of others.
  market.Restrict("RFS_QUOTES", [&market](const Call& call, const Row& quote) {
    if (call.ByOperator() || quote["FIRMID"] == call.user["FIRMID"]) return true;
    const Row* auction = market["RFS_AUCTIONS"].Find({quote["AUCTIONID"]});
    return auction && (*auction)["FIRMID"] == call.user["FIRMID"];
  });
  // A quote is its maker's; the firm whose auction it stands in reads it as the taker's.
  market.Relate("RFS_QUOTES", "MAKERTAKERFLAG", [](const Call& call, const Row& quote) {
    return call.ByOperator() || quote["FIRMID"] == call.user["FIRMID"] ? quote["MAKERTAKERFLAG"] : Value("T");
  });
  // The taker reads the other firms' quotes of his auctions by their firm, side, prices and state alone: who quoted
  // them, on which account and for whom, and why the exchange refused one, stay with the maker's firm.
  market.Conceal(
      "RFS_QUOTES", {"USERID", "ACCOUNT", "CLIENTCODE", "BROKERREF", "EXTMATCHRESULT"},
      [](const Call& call, const Row& quote) { return quote["FIRMID"] != call.user["FIRMID"] && !call.ByOperator(); });
  // Each side of a trade names the other's firm, and its user to the exchange's operators alone.
  market.Conceal("RFS_TRADES", {"CPUSERID"}, [](const Call& call, const Row&) { return !call.ByOperator(); });
  // The liquidity providers see an anonymous request by its alias alone.
  market.Conceal("RFS_AUCTIONS", {"FIRMID", "USERID", "ACCOUNT", "CLIENTCODE", "BROKERREF"},
                 [](const Call& call, const Row& auction) {
                   return auction["ANONYMOUS"] == "Y" && auction["FIRMID"] != call.user["FIRMID"] && !call.ByOperator();
                 });
  market.Handle("RFS_AUCTION_START", StartAuction);
  market.Handle("RFS_AUCTION_TAKE", TakeQuote);
  market.Handle("RFS_AUCTION_CANCEL", CancelAuction);
  market.Handle("RFS_QUOTE_PLACE", PlaceQuote);
  market.Handle("RFS_QUOTES_WD", WithdrawQuotes);
  market.Handle("RFS_FIRM_PERM", FirmPermission);
  market.Handle("RFS_USER_PERM", UserPermission);
  const Phrase none = Phrase::Verbatim("");
  market.Handle("RFS_OPR_FIRM_SUSP", SetStatus("RFS_FIRMS", "FIRMID", "STATUS", "S", "Firm suspended{1}"_said(none)));
  market.Handle("RFS_OPR_FIRM_UNSUSP",
                SetStatus("RFS_FIRMS", "FIRMID", "STATUS", "A", "Firm unsuspended{1}"_said(none)));
  market.Handle("RFS_OPR_USER_SUSP", SetStatus("RFS_USERS", "USERID", "STATUS", "S", "User suspended{1}"_said(none)));
  market.Handle("RFS_OPR_USER_UNSUSP",
                SetStatus("RFS_USERS", "USERID", "STATUS", "A", "User unsuspended{1}"_said(none)));
  market.Handle("RFS_OPR_SEC_SUSP",
                SetStatus("RFS_SECURITIES", "SECCODE", "STATUS", "S", "{1} suspended"_said("Instrument"_said)));
  market.Handle("RFS_OPR_SEC_UNSUSP",
                SetStatus("RFS_SECURITIES", "SECCODE", "STATUS", "A", "{1} unsuspended"_said("Instrument"_said)));
  market.Handle("RFS_SET_LIQUIDITY_PROVIDER", SetLiquidityProvider);
  market.Handle("RFS_TRDTIME_SET", TimeEvent(true));
  market.Handle("RFS_TRDTIME_RESET", TimeEvent(false));
}

}  // namespace simulator
