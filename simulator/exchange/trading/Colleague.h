#pragma once

#include <random>
#include <string>

namespace simulator {

class Exchange;

/// A user who enters small orders at the best prices, now and then, and withdraws those that grow old.
class Colleague {
public:
  /// Enters the first orders. Throws for a user who is unknown or has no default account.
  Colleague(Exchange& exchange, std::string user, uint64_t seed);

  /// Follows each move of the background traders.
  void Step();

private:
  void EnterOrder();
  void WithdrawOldest();

  Exchange& exchange_;
  const std::string user_;
  std::string account_;
  std::mt19937_64 random_;
};

}  // namespace simulator
