#pragma once

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "simulator/exchange/model/Decimal.h"

namespace simulator {

/// The value is the letter of BUYSELL.
enum class Side : char { Buy = 'B', Sell = 'S' };

inline Side Opposite(Side side) {
  return side == Side::Buy ? Side::Sell : Side::Buy;
}
/// 1 for buying and -1 for selling.
inline int Sign(Side side) {
  return side == Side::Buy ? 1 : -1;
}

/// The resting orders of one instrument, in the order of price and then time. Quantities are lots.
class Book {
public:
  struct Order {
    int64_t number;
    int64_t balance;
    /// At most this much of the balance is shown.
    int64_t shown;
  };

  struct Level {
    Decimal price;
    int64_t quantity;
    int64_t orders;
  };

  /// A part of a resting order that was taken.
  struct Fill {
    int64_t number;
    Decimal price;
    int64_t quantity;
  };

  void Add(Side side, Decimal price, Order order);
  /// False when the order is not there.
  bool Remove(Side side, Decimal price, int64_t number);

  /// What an incoming order of that side would take, without a limit at any price.
  std::vector<Fill> Preview(Side side, std::optional<Decimal> limit, int64_t quantity) const;
  /// Takes that much from the front of the other side, which must hold it.
  std::vector<Fill> Take(Side side, int64_t quantity);

  /// What is shown of a side, from the best price outwards.
  std::vector<Level> Levels(Side side) const;

private:
  /// By `Rank`, which puts the best price first on both sides and is its own inverse.
  using Queues = std::map<Decimal, std::deque<Order>>;

  static Decimal Rank(Side side, Decimal price) { return side == Side::Buy ? -price : price; }
  Queues& QueuesOf(Side side) { return side == Side::Buy ? bids_ : offers_; }
  const Queues& QueuesOf(Side side) const { return side == Side::Buy ? bids_ : offers_; }

  Queues bids_;
  Queues offers_;
};

}  // namespace simulator
