#include "simulator/exchange/trading/RfsMakers.h"

#include <algorithm>

#include "simulator/exchange/topics/Topics.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {
namespace {

using namespace std::chrono;

/// The robot taker: Larchfield's quoting desk, whom nobody logs on as, asks for prices as well as it quotes them.
constexpr const char* kTaker = "LRCHDESK";
constexpr const char* kTakerAccount = "LRCH003CURR0";
constexpr int kTakerSeconds = 30;
/// How long an external maker takes to confirm a deal.
constexpr auto kExternalAnswer = seconds(1);
/// How far from the middle a robot's side may stand, in steps of the price.
constexpr int kFarthestSteps = 5;
/// How long a robot keeps its prices in an auction, in milliseconds, refreshing its quote meanwhile.
constexpr int kHoldFrom = 4000;
constexpr int kHoldTo = 8000;
/// How long a robot keeps a side whose price has just come to show as the auction's best.
constexpr auto kShownFor = seconds(3);

bool Running(const Row& auction) {
  return auction["STATUS"] == "A" || auction["STATUS"] == "V";
}

}  // namespace

RfsMakers::RfsMakers(Market& market, uint64_t seed, bool takers)
    : market_(market),
      random_(seed),
      showing_(std::make_shared<std::map<const Row*, Showing>>()),
      takers_(takers),
      nextAuction_(market.Time().Instant() + RollPause(3000, 6000)) {
  market["RFS_AUCTIONS"].Watch([&market, showing = showing_](const Row& auction) {
    const auto found = showing->find(&auction);
    if (found == showing->end()) return;
    Showing& shown = found->second;
    const auto follow = [&](const Value& best, Value& seen, Time& since) {
      if (best == seen) return;
      seen = best;
      since = market.Time().Instant();
    };
    follow(auction["BESTBID"], shown.bid, shown.bidSince);
    follow(auction["BESTOFFER"], shown.offer, shown.offerSince);
  });
}

void RfsMakers::Follow() {
  const Time now = market_.Time().Instant();
  if (takers_) FollowTaker(now);
  SeeQuotes();
  std::deque<Row>& auctions = market_["RFS_AUCTIONS"].Rows();
  for (; seen_ < auctions.size(); ++seen_) {
    Row& row = auctions[seen_];
    if (!Running(row)) continue;
    // The auction began at most a few moments ago, and may end after midnight.
    const Time start = Clock::Last(static_cast<int>(row["STARTTIME"].Int()), now);
    Auction& added =
        active_.emplace_back(Auction{&row, Clock::Next(static_cast<int>(row["ENDTIME"].Int()), start), {}});
    for (const Row& maker : market_["RFS_USERS"].Rows()) added.due[maker["USERID"]] = now + RollPause(150, 700);
    showing_->insert({&row, {row["BESTBID"], row["BESTOFFER"], now, now}});
  }

  for (Auction& auction : active_) {
    Row& row = *auction.row;
    if (Running(row) && now >= auction.end) {
      row.Set({{"STATUS", "F"}});
      for (Row& quote : market_["RFS_QUOTES"].Rows()) {
        if (quote["AUCTIONID"] == row["AUCTIONID"] && quote["STATUS"] == "O") quote.Set({{"STATUS", "E"}});
      }
    }
    if (row["STATUS"] != "A") continue;
    // The robots quote as users of their firms: the exchange holds their quotes to what it holds a maker's to.
    for (const Row& maker : market_["RFS_USERS"].Rows()) {
      if (maker["ROBOT"] != "Y" || maker["FIRMID"] == row["FIRMID"]) continue;
      if (byHand_.contains({row["AUCTIONID"], maker["FIRMID"]})) continue;
      Time& due = auction.due[maker["USERID"]];
      if (now < due) continue;
      Quote(auction, maker);
      due = now + RollPause(600, 1400);
    }
  }
  // A take that awaits its external maker is confirmed a moment later.
  for (Auction& auction : active_) {
    Row& row = *auction.row;
    if (row["STATUS"] != "s" && row["STATUS"] != "b") continue;
    if (auction.taken == Time()) auction.taken = now;
    if (now >= auction.taken + kExternalAnswer) ConfirmExternalTake(market_, row);
  }
  std::erase_if(active_, [&](const Auction& auction) {
    const Value& status = (*auction.row)["STATUS"];
    const bool over = !Running(*auction.row) && status != "s" && status != "b";
    if (over) showing_->erase(auction.row);
    return over;
  });
}

void RfsMakers::Quote(Auction& running, const Row& maker) {
  const Row& auction = *running.row;
  const Row* security = market_["RFS_SECURITIES"].Find({auction["SECBOARD"], auction["SECCODE"]});
  if (!security) return;
  const Stance& prices = PricesOf(running, maker, *security);
  const Decimal& bid = prices.bid;
  const Decimal& offer = prices.offer;
  const std::string direction = auction["DIRECTION"].Text();
  const bool bids = direction != "B";
  const bool offers = direction != "S";
  const char* side = bids && offers ? " " : bids ? "B" : "S";
  const Record terms = {
      {"AUCTIONID", auction["AUCTIONID"]},       {"SECBOARD", auction["SECBOARD"]},
      {"SECCODE", auction["SECCODE"]},           {"BUYSELL", side},
      {"BUYPRICE", bids ? Value(bid) : Value()}, {"SELLPRICE", offers ? Value(offer) : Value()},
      {"QUANTITY", auction["QUANTITY"]},         {"ACCOUNT", maker["TRDACCID"]},
  };

  Table& quotes = market_["RFS_QUOTES"];
  Row* standing = nullptr;
  for (Row& quote : quotes.Rows()) {
    if (quote["AUCTIONID"] == auction["AUCTIONID"] && quote["USERID"] == maker["USERID"] && quote["STATUS"] == "O")
      standing = &quote;
  }
  try {
    CheckRfsQuote(market_, {maker, terms});
  } catch (const Refusal&) {
    // The exchange would refuse the quote from the maker's own hand: the robot stops quoting until it would take it.
    if (standing) standing->Set({{"STATUS", "W"}});
    return;
  }
  const Record placed = {{"TIME", market_.Time().Now().time},
                         {"BUYSELL", side},
                         {"BUYPRICE", terms["BUYPRICE"]},
                         {"SELLPRICE", terms["SELLPRICE"]}};
  if (standing) {
    standing->Set(placed);
    return;
  }
  Row& quote = quotes.Put({{"QUOTENO", static_cast<int64_t>(quotes.Rows().size()) + 1},
                           {"STATUS", "O"},
                           {"AUCTIONID", auction["AUCTIONID"]},
                           {"SECBOARD", auction["SECBOARD"]},
                           {"SECCODE", auction["SECCODE"]},
                           {"QUANTITY", auction["QUANTITY"]},
                           {"FIRMID", maker["FIRMID"]},
                           {"USERID", maker["USERID"]},
                           {"ACCOUNT", terms["ACCOUNT"]},
                           {"MAKERTAKERFLAG", "M"}});
  robotQuotes_.insert(quote["QUOTENO"]);
  quote.Set(placed);
}

const RfsMakers::Stance& RfsMakers::PricesOf(Auction& auction, const Row& maker, const Row& security) {
  const Time now = market_.Time().Instant();
  const auto [found, first] = auction.stances.try_emplace(maker["USERID"]);
  Stance& stance = found->second;
  if (first) {
    stance.bidSteps = 1 + static_cast<int>(random_() % kFarthestSteps);
    stance.offerSteps = 1 + static_cast<int>(random_() % kFarthestSteps);
  } else if (now >= stance.moves) {
    // A price that a trader has only just been shown as the best stays for him to take.
    const Showing& shown = showing_->at(auction.row);
    const auto fresh = [&](const Decimal& price, const Value& best, Time since) {
      return !best.IsNull() && best.Number() == price && now < since + kShownFor;
    };
    const bool bidFresh = fresh(stance.bid, shown.bid, shown.bidSince);
    const bool offerFresh = fresh(stance.offer, shown.offer, shown.offerSince);
    if (bidFresh && offerFresh) return stance;
    // One side a step nearer the middle or farther from it, never onto it nor beyond the farthest.
    const bool bid = bidFresh ? false : offerFresh ? true : random_() % 2 == 0;
    int& steps = bid ? stance.bidSteps : stance.offerSteps;
    const int before = steps;
    steps = steps == 1 ? 2 : steps == kFarthestSteps ? kFarthestSteps - 1 : steps + (random_() % 2 ? 1 : -1);
    if (bidFresh || offerFresh) {
      // The fresh side keeps its price though the market has moved, and the other moves a step from its own, so that
      // the two never cross; both follow the market once neither is fresh.
      const Decimal away = security["MINSTEP"].Number() * Decimal(steps - before);
      if (bid) {
        stance.bid = stance.bid - away;
      } else {
        stance.offer = stance.offer + away;
      }
      stance.moves = now + RollPause(kHoldFrom, kHoldTo);
      return stance;
    }
  } else {
    return stance;
  }
  // The prices follow the market where it has moved since the last time.
  const Decimal step = security["MINSTEP"].Number();
  const Decimal middle = MiddleOf(security);
  stance.bid = step * ((middle - step * Decimal(stance.bidSteps)) / step).Digits(0);
  stance.offer = step * ((middle + step * Decimal(stance.offerSteps)) / step).Digits(0);
  stance.moves = now + RollPause(kHoldFrom, kHoldTo);
  return stance;
}

void RfsMakers::SeeQuotes() {
  std::deque<Row>& quotes = market_["RFS_QUOTES"].Rows();
  for (; quotesSeen_ < quotes.size(); ++quotesSeen_) {
    const Row& quote = quotes[quotesSeen_];
    if (robotQuotes_.contains(quote["QUOTENO"])) continue;
    if (!byHand_.insert({quote["AUCTIONID"], quote["FIRMID"]}).second) continue;
    for (Row& robot : quotes) {
      if (robotQuotes_.contains(robot["QUOTENO"]) && robot["AUCTIONID"] == quote["AUCTIONID"] &&
          robot["FIRMID"] == quote["FIRMID"] && robot["STATUS"] == "O")
        robot.Set({{"STATUS", "W"}});
    }
  }
}

void RfsMakers::FollowTaker(Time now) {
  if (takerAuction_.IsNull()) {
    if (now < nextAuction_) return;
    nextAuction_ = now + RollPause(10'000, 20'000);
    std::vector<const Row*> securities;
    for (const Row& each : market_["RFS_SECURITIES"].Rows()) {
      // The robot trades spot alone.
      if (each["STATUS"] == "A" && each["SWAP"] != "Y") securities.push_back(&each);
    }
    if (securities.empty()) return;
    const Row& security = *securities[random_() % securities.size()];
    static constexpr const char* kDirections[] = {"B", "S", " "};
    const size_t before = market_["RFS_AUCTIONS"].Rows().size();
    // An external maker is asked anonymously for both sides, as the terminal asks for it.
    const bool external = security["EXTMAKER"] == "Y";
    const char* direction = kDirections[random_() % 3];
    RunAsTaker("RFS_AUCTION_START", {{"SECBOARD", security["SECBOARD"]},
                                     {"SECCODE", security["SECCODE"]},
                                     {"DIRECTION", external ? " " : direction},
                                     {"QUANTITY", static_cast<int64_t>(1 + random_() % 5)},
                                     {"DURATION", kTakerSeconds},
                                     {"ACCOUNT", kTakerAccount},
                                     {"FULLAMOUNT", "N"},
                                     {"ANONYMOUS", external ? "Y" : "N"}});
    const std::deque<Row>& auctions = market_["RFS_AUCTIONS"].Rows();
    if (auctions.size() == before) return;
    takerAuction_ = auctions.back()["AUCTIONID"];
    takeAt_ = now + std::chrono::seconds(kTakerSeconds * 2 / 3);
    return;
  }
  const Row* auction = market_["RFS_AUCTIONS"].Find({takerAuction_});
  if (!auction || (*auction)["STATUS"] != "A") {
    takerAuction_ = Value();
    nextAuction_ = now + RollPause(5'000, 15'000);
    return;
  }
  if (now < takeAt_) return;
  takeAt_ = now + std::chrono::seconds(1);
  std::string side = (*auction)["DIRECTION"].Text();
  if (side != "B" && side != "S") side = random_() % 2 ? "B" : "S";
  const Value& price = (*auction)[side == "B" ? "BESTOFFER" : "BESTBID"];
  if (price.IsNull()) return;
  RunAsTaker("RFS_AUCTION_TAKE", {{"AUCTIONID", takerAuction_},
                                  {"SECBOARD", (*auction)["SECBOARD"]},
                                  {"SECCODE", (*auction)["SECCODE"]},
                                  {"BUYSELL", side},
                                  {"QUANTITY", (*auction)["QUANTITY"]},
                                  {"PRICE", price}});
}

void RfsMakers::RunAsTaker(const char* transaction, Record params) {
  const Message* message = FindNamed(market_.Interface().Transactions(), transaction);
  if (!message) return;
  try {
    market_.Execute(*message, {*market_["RFS_USERS"].Find({kTaker}), std::move(params)});
  } catch (const Refusal&) {
    // Outside the trading times, or the quote moved away: the robot tries again later.
  }
}

Decimal RfsMakers::MiddleOf(const Row& security) const {
  if (!security["MARKETSEC"].IsNull()) {
    if (const Row* market = market_["SECURITIES"].Find({"DVNQ", security["MARKETSEC"]})) {
      const Row& quoted = *market;
      if (!quoted["BID"].IsNull() && !quoted["OFFER"].IsNull())
        return (quoted["BID"].Number() + quoted["OFFER"].Number()) / 2;
      if (!quoted["LAST"].IsNull()) return quoted["LAST"].Number();
      return quoted["PREVPRICE"].Number();
    }
  }
  return security["BASEPRICE"].Number();
}

}  // namespace simulator
