#pragma once

#include <algorithm>
#include <chrono>

#include "router/Host.h"

namespace router {

/// The time that a connect may take. Each step is charged a fixed price, whatever it really took; the deadline ends
/// the loops that the charges alone would not.
class ConnectBudget {
public:
  ConnectBudget(Host& host, std::chrono::seconds total)
      : host_(host), remaining_(std::max(total, {})), deadline_(host.Now() + remaining_) {}

  std::chrono::milliseconds Remaining() const { return remaining_; }
  void Charge(std::chrono::milliseconds price) { remaining_ -= std::min(price, remaining_); }

  Instant Deadline() const { return deadline_; }
  bool IsOverdue() const { return host_.Now() >= deadline_; }
  bool IsSpent() const { return remaining_.count() == 0 || IsOverdue(); }

private:
  Host& host_;
  std::chrono::milliseconds remaining_;
  Instant deadline_;
};

}  // namespace router
