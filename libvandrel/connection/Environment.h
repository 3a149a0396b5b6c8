#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "libvandrel/cipher/CipherManager.h"
#include "libvandrel/common/PreciseTime.h"

namespace vandrel {

/// What a connection takes from the world around it.
struct TEnvironment {
  std::function<bool(const TSystemTime&)> SetSystemClock = SetLocalTime;
  std::function<std::chrono::steady_clock::time_point()> Now = std::chrono::steady_clock::now;
  std::function<void(std::chrono::milliseconds)> Sleep = [](auto time) { std::this_thread::sleep_for(time); };

  /// How long a read or a write waits unless TIMEOUT asks for more.
  std::chrono::milliseconds SocketTimeout{30'000};

  TCipherManager Ciphers = TCipherManager::BuiltIn();
};

}  // namespace vandrel
