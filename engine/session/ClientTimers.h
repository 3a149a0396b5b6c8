#pragma once

#include <cstdint>

namespace salvent {

enum TClientTimer : std::uint64_t {
  RefreshTimer = 1,
  EmergentRefreshTimer = 2,  ///< Fires once, after a transaction.
  ParseTimer = 3,            ///< Fires once, when the event loop has had its turn, to go on with a refresh.
};

inline constexpr int ClientTimerMs = 100;

}  // namespace salvent
