#include "simulator/exchange/model/Clock.h"

#include <ctime>

namespace simulator {

using namespace std::chrono;

Clock::Clock(Source source) : source_(std::move(source)), sessionDate_(Now().date) {}

Clock::Reading Clock::Now() const {
  const auto now = source_();
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  return {(local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday,
          local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec,
          static_cast<int>(now.time_since_epoch() % seconds(1) / microseconds(1))};
}

int Clock::SessionDate(int daysLater) const {
  const sys_days first = year(sessionDate_ / 10000) / (sessionDate_ / 100 % 100) / (sessionDate_ % 100);
  const year_month_day date = first + days(daysLater);
  return int(date.year()) * 10000 + static_cast<int>(unsigned(date.month()) * 100 + unsigned(date.day()));
}

}  // namespace simulator
