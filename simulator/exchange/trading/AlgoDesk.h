#pragma once

#include "simulator/exchange/Market.h"

namespace simulator {

/// Works the algo system's TWAP orders: at each planned iteration it enters the child order on the trading system's
/// board as the user's, follows what the child orders have traded, and ends an order once it has traded in full or its
/// window is over, withdrawing what is left of its child orders.
class AlgoDesk {
public:
  explicit AlgoDesk(Market& market) : market_(market) {}
  /// Does what the exchange's clock has made due.
  void Follow();

private:
  void Fire(Row& order, Row& iteration);
  void Settle(Row& order, Clock::Time now);

  Market& market_;
};

/// Withdraws the child orders of the algo order that still stand on the trading system.
void WithdrawChildren(Market& market, const Row& order);

}  // namespace simulator
