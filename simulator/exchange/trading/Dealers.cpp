#include "simulator/exchange/trading/Dealers.h"

#include <algorithm>

#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/trading/Instrument.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kTraderType = 0x1;
constexpr auto kAcceptPause = 1s;
constexpr auto kClearingPause = 200ms;
/// The central counterparty takes deals whose price lies this many hundredths or less from the market's.
constexpr int64_t kClearingBandPercent = 2;
constexpr auto kOfferLife = 5min;
/// A new offer comes after this, and up to as long again.
constexpr int64_t kSecondsBetweenOffers = 20;
/// The amount of an offer is a multiple of this many units of the base currency, up to ten times.
constexpr int64_t kUnits = 10'000;

const Row* FirstRow(const Table& table, const Record& values) {
  const auto found = std::ranges::find_if(table.Rows(), [&](const Row& row) { return row.Matches(values); });
  return found == table.Rows().end() ? nullptr : &*found;
}

}  // namespace

Dealers::Dealers(Market& market, uint64_t seed, bool quiet) : market_(market), random_(seed) {
  for (const Row& firm : market["FIRMS"].Rows()) {
    if (!IsTradingMember(firm)) continue;
    const auto trader = std::ranges::find_if(market["USERS"].Rows(), [&](const Row& user) {
      return user["FIRMID"] == firm["FIRMID"] && user["STATUS"] == "A" && (user["USERTYPE"].Int() & kTraderType) != 0;
    });
    const Row* account = FirstRow(market["TRDACC"], {{"FIRMID", firm["FIRMID"]}, {"TYPE", "D"}, {"STATUS", "A"}});
    if (trader == market["USERS"].Rows().end() || !account) continue;
    members_.push_back({firm["FIRMID"], (*trader)["USERID"], (*account)["TRDACCID"], firm["DEALER"] == "Y"});
  }
  for (const Row& security : market["SECURITIES"].Rows()) {
    const Row* board = market["BOARDS"].Find({security["SECBOARD"]});
    if (board && ((*board)["ORDERMETHODS"].Int() & kDealMethods) != 0 && !IsOverTheCounter(security["SECBOARD"]) &&
        !IsFixing(security))
      securities_.push_back(&security);
  }

  // The standing quotes stand from the moment that the exchange opens.
  for (Row& quote : market["QUOTES"].Rows()) quote.Set({{"QUOTETIME", market.Time().Now().time}});
  const Time now = market.Time().Instant();
  nextOffer_ = NextOffer(now);
  if (quiet) return;
  for (const Member& member : members_) {
    const int64_t count = 2 + Roll(2);
    for (int64_t i = 0; i < count; ++i) Offer(member, i == 0 ? Side::Buy : i == 1 ? Side::Sell : RollSide(), now);
  }
}

void Dealers::Follow() {
  const Time now = market_.Time().Instant();
  Table& deals = market_["NEGDEALS"];
  for (; seen_ < deals.Rows().size(); ++seen_) {
    Row& deal = deals.Rows()[seen_];
    if (deal["STATUS"] != "O") continue;
    if (IsOverTheCounter(deal["SECBOARD"]) && deal["CPFIRMID"] == kCentralCounterparty) {
      cleared_.push_back({&deal, now + kClearingPause});
    } else if (MemberOf(deal["CPFIRMID"]) && !IsOffered(deal)) {
      requests_.push_back({&deal, now + kAcceptPause});
    }
  }
  for (; !cleared_.empty() && cleared_.front().due <= now; cleared_.pop_front()) Clear(*cleared_.front().deal);
  for (; !requests_.empty() && requests_.front().due <= now; requests_.pop_front()) Accept(*requests_.front().deal);
  for (; !offers_.empty() && offers_.front().due <= now; offers_.pop_front()) {
    Row& offer = *offers_.front().deal;
    if (offer["STATUS"] == "O") market_.Desk().WithdrawDeal(offer);
  }
  if (now >= nextOffer_ && !members_.empty()) {
    Offer(members_[Roll(std::ssize(members_))], RollSide(), now);
    nextOffer_ = NextOffer(now);
  }
}

void Dealers::Offer(const Member& addressee, Side side, Time now) {
  std::vector<const Member*> dealers;
  for (const Member& member : members_) {
    if (member.offers && member.firm != addressee.firm && !market_.Attended(member.firm)) dealers.push_back(&member);
  }
  if (dealers.empty() || securities_.empty()) return;
  const Member& dealer = *dealers[Roll(std::ssize(dealers))];
  const Row& security = *securities_[Roll(std::ssize(securities_))];
  const int64_t lots = (1 + Roll(10)) * std::max<int64_t>(1, kUnits / std::max<int64_t>(1, security["LOTSIZE"].Int()));
  const Record params = {{"SECBOARD", security["SECBOARD"]},
                         {"SECCODE", security["SECCODE"]},
                         {"BUYSELL", Letter(side)},
                         {"PRICE", PriceFor(security)},
                         {"QUANTITY", lots},
                         {"CPFIRMID", addressee.firm},
                         {"ACCOUNT", dealer.account}};
  if (Row* deal = Enter(dealer, security, params)) offers_.push_back({deal, now + kOfferLife});
}

void Dealers::Accept(const Row& deal) {
  const Member* member = MemberOf(deal["CPFIRMID"]);
  if (!member || deal["STATUS"] != "O" || market_.Attended(member->firm)) return;
  const Record params = {
      {"SECBOARD", deal["SECBOARD"]}, {"SECCODE", deal["SECCODE"]},       {"BUYSELL", Letter(Opposite(SideOf(deal)))},
      {"PRICE", deal["PRICE"]},       {"QUANTITY", deal["QUANTITY"]},     {"CPFIRMID", deal["FIRMID"]},
      {"ACCOUNT", member->account},   {"ACCEPTEDORDERNO", deal["DEALNO"]}};
  Enter(*member, market_.Security(deal["SECBOARD"], deal["SECCODE"]), params);
}

void Dealers::Clear(Row& deal) {
  if (deal["STATUS"] != "O") return;
  Row& security = market_.Security(deal["SECBOARD"], deal["SECCODE"]);
  const Decimal market = MarketOf(security).second;
  const Decimal distance = deal["PRICE"].Number() - market;
  const Decimal band = market * kClearingBandPercent / 100;
  if (distance <= band && -distance <= band) {
    market_.Desk().ClearDeal(security, deal);
  } else {
    market_.Desk().RejectDeal(deal);
  }
}

Row* Dealers::Enter(const Member& member, const Row& security, const Record& params) {
  const Message& transaction =
      *FindNamed(market_.Interface().Transactions(), IsSwap(security) ? "NEGDEAL_SWAP" : "NEGDEAL");
  try {
    market_.Execute(transaction, {market_.User(member.user), params});
  } catch (const Refusal&) {
    // Someone has suspended the user, the account or the trading; the market goes on without the deal.
    return nullptr;
  }
  // The deal just entered, which the market's lock has kept anybody else's from following.
  return &market_["NEGDEALS"].Rows().back();
}

/// Some steps of the book away from its middle on another board, or from the previous price where nothing is quoted.
Decimal Dealers::PriceFor(const Row& security) {
  const auto [quoted, middle] = MarketOf(security);
  const Decimal price = middle + (*quoted)["MINSTEP"].Number() * (Roll(17) - 8);
  const Decimal step = security["MINSTEP"].Number();
  return step * (price / step).Digits(0);
}

std::pair<const Row*, Decimal> Dealers::MarketOf(const Row& security) const {
  for (const Row& other : market_["SECURITIES"].Rows()) {
    if (other["SECCODE"] == security["SECCODE"] && !other["BID"].IsNull() && !other["OFFER"].IsNull())
      return {&other, (other["BID"].Number() + other["OFFER"].Number()) / 2};
  }
  return {&security, security["PREVPRICE"].Number()};
}

Dealers::Time Dealers::NextOffer(Time now) {
  return now + std::chrono::seconds(kSecondsBetweenOffers + Roll(kSecondsBetweenOffers + 1));
}

const Dealers::Member* Dealers::MemberOf(const Value& firm) const {
  const auto found = std::ranges::find(members_, firm, &Member::firm);
  return found == members_.end() ? nullptr : &*found;
}

bool Dealers::IsOffered(const Row& deal) const {
  return std::ranges::any_of(offers_, [&](const Waiting& offer) { return offer.deal == &deal; });
}

}  // namespace simulator
