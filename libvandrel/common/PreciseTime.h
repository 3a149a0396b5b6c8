#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vandrel {

/// A time stamp in microseconds since 1970-01-01 00:00 UTC.
using TPreciseTime = std::chrono::sys_time<std::chrono::microseconds>;

/// Marks a time that is not known.
inline constexpr TPreciseTime PRECISE_EMPTY_TIME{};

/// Local calendar fields, laid out as older servers send them.
struct TSystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};
static_assert(sizeof(TSystemTime) == 16);

enum class TPreciseDateTimeFormat { dtDateTimeMicroseconds, dtDateTime, dtDate, dtTimeMicroseconds, dtTime };

/// The system's real-time clock.
TPreciseTime PreciseGetTime();

/// The tick that clocks and timings are based on; on this platform it is the system's time.
TPreciseTime PreciseGetTickCount();

constexpr TPreciseTime IncrementTicks(TPreciseTime ticks, int64_t microseconds) {
  return ticks + std::chrono::microseconds(microseconds);
}

/// In microseconds; negative when the arguments are in the other order.
constexpr int64_t PreciseElapsedTime(TPreciseTime later, TPreciseTime earlier) {
  return (later - earlier).count();
}

/// The day of the week stays 0.
TSystemTime PreciseTimeToSystemTime(TPreciseTime time);

/// PRECISE_EMPTY_TIME for a year outside 1970 to 2038.
TPreciseTime SystemTimeToPreciseTime(const TSystemTime& time);

/// Sets the computer's clock. On failure errno tells why.
bool SetLocalTime(const TSystemTime& time);

/// The network form: microseconds, then seconds, each 32 bits big-endian, as they lie in memory.
uint64_t HtoNPreciseTime(TPreciseTime time);
TPreciseTime NtoHPreciseTime(uint64_t networkForm);

std::string PreciseTimeToString(TPreciseTime time, TPreciseDateTimeFormat format);

}  // namespace vandrel
