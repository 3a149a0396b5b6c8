#include "simulator/exchange/trading/Crowd.h"

#include <array>

namespace simulator {
namespace {

constexpr int64_t kDepth = 16;
constexpr size_t kQuotesKept = 70;
/// The fair price stays within about this many steps of yesterday's.
constexpr int64_t kTether = 120;

Decimal PriceOf(const Row& security, int64_t ticks) {
  return security["MINSTEP"].Number() * ticks;
}

}  // namespace

Crowd::Crowd(Market& market, uint64_t seed) : desk_(market.Desk()), random_(seed) {
  for (Row& security : market["SECURITIES"].Rows()) {
    if (security["ACTIVITY"].Int() <= 0) continue;
    const int64_t anchor = (security["PREVPRICE"].Number() / security["MINSTEP"].Number()).Digits(0);
    lottery_.insert(lottery_.end(), security["ACTIVITY"].Int(), instruments_.size());
    instruments_.push_back({&security, anchor, anchor, {}});
  }
}

void Crowd::OpenMarket() {
  for (Instrument& instrument : instruments_) {
    instrument.fair += Roll(kTether / 2) - kTether / 4;
    for (int64_t distance = 1; distance <= kDepth; ++distance) {
      AddQuote(instrument, Side::Buy, distance);
      AddQuote(instrument, Side::Sell, distance);
    }
    TakeQuotes(instrument, RollSide());
  }
}

void Crowd::Step() {
  if (lottery_.empty()) return;
  Instrument& instrument = instruments_[lottery_[Roll(std::ssize(lottery_))]];
  if ((*instrument.security)["STATUS"] != "A") return;
  if (Roll(6) == 0) MoveFairPrice(instrument);
  const Side side = RollSide();
  if (Roll(7) == 0) {
    TakeQuotes(instrument, side);
  } else {
    AddQuote(instrument, side, 1 + Roll(1 + Roll(kDepth + 4)));
  }
}

void Crowd::MoveFairPrice(Instrument& instrument) {
  instrument.fair += Roll(2 * kTether) - kTether >= instrument.fair - instrument.anchor ? 1 : -1;
}

void Crowd::AddQuote(Instrument& instrument, Side side, int64_t distance) {
  Row& security = *instrument.security;
  const int64_t ticks = instrument.fair - Sign(side) * distance;
  const int64_t number = desk_.EnterAnonymous(security, {side, PriceOf(security, ticks), RollLots()});
  instrument.quotes.push_back({side, ticks, number});
  if (instrument.quotes.size() <= kQuotesKept) return;
  const Quote oldest = instrument.quotes.front();
  instrument.quotes.pop_front();
  desk_.WithdrawAnonymous(security, oldest.side, PriceOf(security, oldest.ticks), oldest.number);
}

void Crowd::TakeQuotes(Instrument& instrument, Side side) {
  const Decimal limit = PriceOf(*instrument.security, instrument.fair + Sign(side) * 3);
  desk_.EnterAnonymous(*instrument.security, {side, limit, RollLots(), 0, Remainder::Withdraw});
}

int64_t Crowd::RollLots() {
  constexpr std::array<int64_t, 8> kSizes = {1, 5, 10, 10, 25, 50, 100, 200};
  const int64_t size = kSizes[Roll(kSizes.size())];
  return size * (1 + Roll(5));
}

}  // namespace simulator
