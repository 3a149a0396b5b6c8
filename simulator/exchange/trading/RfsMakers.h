#pragma once

#include <chrono>
#include <map>
#include <random>
#include <vector>

#include "simulator/exchange/Market.h"

namespace simulator {

/// The liquidity providers of the request-for-stream system: every user marked RFSLP of a firm other than the taker's
/// streams a two-way quote into each active auction, a little away from the trading system's price of the instrument,
/// and moves it every second or so. An auction whose time is up ends without a trade, and its quotes expire. The
/// auctions' best prices follow the open quotes.
class RfsMakers {
public:
  RfsMakers(Market& market, uint64_t seed);
  /// Does what the exchange's clock has made due.
  void Follow();

private:
  using Time = std::chrono::system_clock::time_point;
  struct Auction {
    Row* row;
    Time end;
    /// When each maker is next due to quote, by USERID.
    std::map<Value, Time> due;
  };

  void Quote(Auction& auction, const Row& maker);
  Decimal MiddleOf(const Row& security) const;
  void UpdateBest(Auction& auction);
  std::chrono::milliseconds RollPause(int from, int to) {
    return std::chrono::milliseconds(from + static_cast<int>(random_() % static_cast<uint64_t>(to - from)));
  }

  Market& market_;
  std::mt19937_64 random_;
  std::vector<Auction> active_;
  size_t seen_ = 0;
};

}  // namespace simulator
