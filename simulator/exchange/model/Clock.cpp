#include "simulator/exchange/model/Clock.h"

#include <ctime>

namespace simulator {

using namespace std::chrono;

namespace {

int DaysAfter(int yyyymmdd, int count) {
  const year_month_day date =
      sys_days(year(yyyymmdd / 10000) / (yyyymmdd / 100 % 100) / (yyyymmdd % 100)) + days(count);
  return int(date.year()) * 10000 + static_cast<int>(unsigned(date.month()) * 100 + unsigned(date.day()));
}

}  // namespace

Clock::Clock(Source source, std::optional<Time> start)
    : source_(std::move(source)), offset_(start ? *start - source_() : Time::duration()), sessionDate_(Now().date) {}

Clock::Reading Clock::Now() const {
  return Read(Instant());
}

Clock::Reading Clock::Read(Time moment) {
  const std::time_t whole = system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&whole, &local);
  return {(local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday,
          local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec,
          static_cast<int>(moment.time_since_epoch() % seconds(1) / microseconds(1))};
}

Clock::Time Clock::At(int yyyymmdd, int hhmmss) {
  std::tm local{};
  local.tm_year = yyyymmdd / 10000 - 1900;
  local.tm_mon = yyyymmdd / 100 % 100 - 1;
  local.tm_mday = yyyymmdd % 100;
  local.tm_hour = hhmmss / 10000;
  local.tm_min = hhmmss / 100 % 100;
  local.tm_sec = hhmmss % 100;
  local.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&local));
}

Clock::Time Clock::Next(int hhmmss, Time from) {
  const Reading day = Read(from);
  const Time today = At(day.date, hhmmss);
  // The same time of the next day by the calendar, as a day may have 23 or 25 hours.
  return today >= from ? today : At(DaysAfter(day.date, 1), hhmmss);
}

Clock::Time Clock::Last(int hhmmss, Time at) {
  const Reading day = Read(at);
  const Time today = At(day.date, hhmmss);
  return today <= at ? today : At(DaysAfter(day.date, -1), hhmmss);
}

bool Clock::TurnDay() {
  const int today = Now().date;
  if (today <= sessionDate_) return false;
  sessionDate_ = today;
  return true;
}

int Clock::SessionDate(int daysLater) const {
  return DaysAfter(sessionDate_, daysLater);
}

}  // namespace simulator
