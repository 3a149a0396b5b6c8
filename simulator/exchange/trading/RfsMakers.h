#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "simulator/exchange/Market.h"

namespace simulator {

/// The liquidity providers of the request-for-stream system: every robot user marked RFSLP of a firm other than the
/// taker's streams a two-way quote into each active auction, a little away from the trading system's price of the
/// instrument, as long as the exchange would take that quote from the robot's user by hand. As the makers of a quiet
/// market do, it refreshes the quote every second or so and keeps its prices for some seconds, then moves one side a
/// step, though not a side whose price shows as the best since a moment ago, which keeps its price however the market
/// moves, so that a trader who takes a price a couple of seconds after it shows deals on it. An auction whose time is
/// up ends without a trade, and its quotes expire. A maker who quotes an auction by hand quotes it alone for his firm
/// from then on. An external maker confirms a second later the take of an instrument that awaits one. With `takers`, a
/// robot taker of Larchfield starts an auction now and then, and takes the best quote of its side when two thirds of
/// the auction's time have passed, so that a liquidity provider always has work.
class RfsMakers {
public:
  RfsMakers(Market& market, uint64_t seed, bool takers = false);
  /// Does what the exchange's clock has made due.
  void Follow();

private:
  using Time = std::chrono::system_clock::time_point;
  /// A maker's prices in an auction, as steps below and above the instrument's middle, and when it next moves them.
  struct Stance {
    int bidSteps = 0;
    int offerSteps = 0;
    Decimal bid;
    Decimal offer;
    Time moves;
  };
  struct Auction {
    Row* row;
    Time end;
    /// When each maker is next due to quote, by USERID.
    std::map<Value, Time> due;
    /// Each robot's prices, by USERID.
    std::map<Value, Stance> stances;
    /// When the taker dealt on a quote that awaits its external maker.
    Time taken{};
  };

  /// Streams the maker's quote into the auction, or withdraws it where the exchange would refuse it.
  void Quote(Auction& running, const Row& maker);
  /// The maker's prices in the auction at the moment: those it holds, or, once they are due to move, new ones.
  const Stance& PricesOf(Auction& auction, const Row& maker, const Row& security);
  /// Notes the makers who have quoted by hand, and withdraws the quotes of their firm's robot in those auctions.
  void SeeQuotes();
  void FollowTaker(Time now);
  void RunAsTaker(const char* transaction, Record params);
  Decimal MiddleOf(const Row& security) const;
  std::chrono::milliseconds RollPause(int from, int to) {
    return std::chrono::milliseconds(from + static_cast<int>(random_() % static_cast<uint64_t>(to - from)));
  }

  /// The best prices that a running auction shows, and since when.
  struct Showing {
    Value bid, offer;
    Time bidSince{}, offerSince{};
  };

  Market& market_;
  std::mt19937_64 random_;
  std::vector<Auction> active_;
  /// Those of the running auctions, by their rows, as the quotes move them; shared with the auctions' watcher.
  std::shared_ptr<std::map<const Row*, Showing>> showing_;
  size_t seen_ = 0;
  size_t quotesSeen_ = 0;
  /// QUOTENO of the quotes that the robots placed.
  std::set<Value> robotQuotes_;
  /// AUCTIONID and FIRMID of the makers who quote by hand: the firm's robot leaves the auction to them.
  std::set<std::pair<Value, Value>> byHand_;

  bool takers_;
  Time nextAuction_{};
  /// The robot taker's running auction, and when it takes.
  Value takerAuction_;
  Time takeAt_{};
};

}  // namespace simulator
