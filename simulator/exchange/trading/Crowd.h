#pragma once

#include <deque>
#include <random>
#include <vector>

#include "simulator/exchange/Market.h"

namespace simulator {

/// The background traders. They quote around a fair price that wanders, and now and then take what is quoted. The same
/// seed gives the same market.
class Crowd {
public:
  /// Trades the securities that have an ACTIVITY, each as often as that weight says.
  Crowd(Market& market, uint64_t seed);

  /// Fills the books and makes a first trade in each.
  void OpenMarket();
  /// One trader acts on one instrument.
  void Step();

private:
  struct Quote {
    Side side;
    int64_t ticks;
    int64_t number;
  };

  /// Prices are counted in price steps.
  struct Instrument {
    Row* security;
    int64_t anchor;
    int64_t fair;
    /// Oldest first; some may have traded.
    std::deque<Quote> quotes;
  };

  void MoveFairPrice(Instrument& instrument);
  void AddQuote(Instrument& instrument, Side side, int64_t distance);
  void TakeQuotes(Instrument& instrument, Side side);
  /// From 0 to `count` - 1. The standard distributions differ between libraries, so they won't do.
  int64_t Roll(int64_t count) { return static_cast<int64_t>(random_() % static_cast<uint64_t>(count)); }
  int64_t RollLots();
  Side RollSide() { return Roll(2) == 0 ? Side::Buy : Side::Sell; }

  OrderDesk& desk_;
  std::mt19937_64 random_;
  std::vector<Instrument> instruments_;
  /// Each instrument's index, as many times as its weight.
  std::vector<size_t> lottery_;
};

}  // namespace simulator
