#pragma once

#include <chrono>
#include <deque>
#include <set>

#include "simulator/exchange/Market.h"

namespace simulator {

/// The practice firms as the counterparties of the users' clearing reports, while nobody is logged on to them. A firm
/// answers a report on its trades, a moment after it first sees it, with the report on its own sides of the same
/// trades, which matches and settles them; at the start some firms have reported trades first, so that the users have
/// reports to accept.
class Reporters {
public:
  /// Unless `quiet`, the first reports are there at once.
  Reporters(Market& market, bool quiet);

  /// Does what the exchange's clock has made due.
  void Follow();

private:
  using Time = std::chrono::system_clock::time_point;

  struct Waiting {
    Row* report;
    Time due;
  };

  /// Sends a report on the other sides of `trades`, in the name of a manager of their firm. False when it is refused.
  bool Report(const std::vector<const Row*>& trades, const std::string& transaction, const Record& params);
  void Answer(const Row& report);

  Market& market_;
  /// The rows of REPORTS that have been looked at.
  size_t seen_ = 0;
  std::deque<Waiting> waiting_;
  /// The reports that the practice firms sent themselves.
  std::set<Value> own_;
};

}  // namespace simulator
