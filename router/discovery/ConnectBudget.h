#pragma once

#include <algorithm>
#include <chrono>

#include "router/Host.h"

namespace router {

/// The time that a connect may take, on the host's monotonic clock.
class ConnectBudget {
public:
  ConnectBudget(Host& host, std::chrono::seconds total) : host_(host), deadline_(host.Now() + std::max(total, {})) {}

  /// What is left of the time, in whole milliseconds.
  std::chrono::milliseconds Remaining() const {
    return std::max(std::chrono::floor<std::chrono::milliseconds>(deadline_ - host_.Now()), {});
  }

  Instant Deadline() const { return deadline_; }
  bool IsOverdue() const { return host_.Now() >= deadline_; }

private:
  Host& host_;
  Instant deadline_;
};

}  // namespace router
