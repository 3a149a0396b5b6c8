#pragma once

#include <chrono>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "simulator/exchange/Market.h"

namespace simulator {

/// The practice members as one another's counterparties in negotiated deals, while nobody is logged on to them. The
/// firms marked DEALER offer deals to the other members now and then, near the market's prices, and withdraw those
/// that nobody accepts; a member accepts, after a pause, the deals that users address to it. The central counterparty
/// answers the deals sent to it over the counter: it matches those near the market's price and rejects the others. The
/// same seed and clock give the same deals.
class Dealers {
public:
  /// Unless `quiet`, offers each member two or three deals at once.
  Dealers(Market& market, uint64_t seed, bool quiet);

  /// Does what the exchange's clock has made due.
  void Follow();

private:
  using Time = std::chrono::system_clock::time_point;

  /// A member that can deal: it has a user who trades and a default account.
  struct Member {
    Value firm;
    Value user;
    Value account;
    bool offers;
  };

  /// A deal and when something is due to happen to it.
  struct Waiting {
    Row* deal;
    Time due;
  };

  void Offer(const Member& addressee, Side side, Time now);
  void Accept(const Row& deal);
  /// The central counterparty's answer to a deal over the counter.
  void Clear(Row& deal);
  /// Sends a deal as the member's user; null when it is refused.
  Row* Enter(const Member& member, const Row& security, const Record& params);
  Decimal PriceFor(const Row& security);
  /// The instrument where it is quoted, on this board or another, and the middle of its best prices there; its
  /// previous price where nothing is quoted.
  std::pair<const Row*, Decimal> MarketOf(const Row& security) const;
  Time NextOffer(Time now);
  const Member* MemberOf(const Value& firm) const;
  bool IsOffered(const Row& deal) const;
  /// From 0 to `count` - 1.
  int64_t Roll(int64_t count) { return static_cast<int64_t>(random_() % static_cast<uint64_t>(count)); }
  Side RollSide() { return Roll(2) == 0 ? Side::Buy : Side::Sell; }

  Market& market_;
  std::mt19937_64 random_;
  std::vector<Member> members_;
  /// Those on the boards that take negotiated deals.
  std::vector<const Row*> securities_;
  /// The dealers' own active deals, until they are withdrawn.
  std::deque<Waiting> offers_;
  /// The users' deals to members, until they are accepted.
  std::deque<Waiting> requests_;
  /// The deals over the counter, until the central counterparty answers them.
  std::deque<Waiting> cleared_;
  /// The rows of NEGDEALS that have been looked at.
  size_t seen_ = 0;
  Time nextOffer_;
};

}  // namespace simulator
