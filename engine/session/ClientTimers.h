#pragma once

#include <cstdint>

namespace salvent {

enum TClientTimer : std::uint64_t {
  RefreshTimer = 1,
  EmergentRefreshTimer = 2,  ///< Fires once, after a transaction.
};

inline constexpr int ClientTimerMs = 100;

}  // namespace salvent
