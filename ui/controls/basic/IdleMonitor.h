#pragma once

#include <cstdint>

#include "platform/Clock.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {

/// Tells how long the user hasn't touched mouse or keyboard. Times are milliseconds cut to 32 bits, whose differences
/// stay right when they wrap.
struct TIdleMonitor {
  static std::uint32_t LastInputTime() { return static_cast<std::uint32_t>(LastInputTick()); }
  static std::uint32_t CurrentTime() { return static_cast<std::uint32_t>(TickCount()); }
  static std::uint32_t IdleTime() {
    const std::uint32_t lastInput = LastInputTime();
    return CurrentTime() - lastInput;
  }
};

}  // namespace salvent
