#include "platform/DateTime.h"

#include <algorithm>
#include <cmath>

#include "platform/Exceptions.h"

namespace salvent {
namespace {

constexpr std::int64_t JulianDayOfZero = 2'415'019;
constexpr double FirstDay = -693'593;  // 0001-01-01
constexpr double LastDay = 2'958'465;  // 9999-12-31

/// A moment as a day number and the milliseconds since that day's midnight.
struct TMoment {
  std::int64_t Day = 0;
  std::int64_t Time = 0;
};

TMoment Split(TDateTime value) {
  if (std::isnan(value)) return {};
  if (!IsWithinDateRange(value)) value = std::clamp(value, FirstDay, LastDay);
  const auto day = static_cast<std::int64_t>(value);
  const std::int64_t time = std::llround(std::abs(value - static_cast<double>(day)) * MSecsPerDay);
  return time < MSecsPerDay ? TMoment{day, time} : TMoment{day + 1, 0};
}

TDateTime Join(TMoment moment) {
  const double time = static_cast<double>(moment.Time) / MSecsPerDay;
  return static_cast<double>(moment.Day) + (moment.Day < 0 ? -time : time);
}

std::int64_t ToMilliseconds(TDateTime value) {
  const TMoment moment = Split(value);
  return moment.Day * MSecsPerDay + moment.Time;
}

}  // namespace

bool IsWithinDateRange(TDateTime value) {
  return value > FirstDay - 1 && value < LastDay + 1;
}

QDate ToQDate(TDateTime value) {
  return QDate::fromJulianDay(JulianDayOfZero + Split(value).Day);
}

QTime ToQTime(TDateTime value) {
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(Split(value).Time));
}

QDateTime ToQDateTime(TDateTime value) {
  return {ToQDate(value), ToQTime(value)};
}

TDateTime ToDateTime(QDate date, QTime time) {
  return Join({date.isValid() ? date.toJulianDay() - JulianDayOfZero : 0, time.msecsSinceStartOfDay()});
}

TDateTime ToDateTime(QTime time) {
  return ToDateTime(QDate(), time);
}

TDateTime ToDateTime(const QDateTime& value) {
  return ToDateTime(value.date(), value.time());
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return false;
  date = ToDateTime(QDate(year, month, day));
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time) {
  if (!QTime::isValid(hour, minute, second, millisecond)) return false;
  time = ToDateTime(QTime(hour, minute, second, millisecond));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
  return date;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TDateTime time = 0;
  if (!TryEncodeTime(hour, minute, second, millisecond, time)) throw EConvertError("Invalid argument to time encode");
  return time;
}

TDateTime DateOf(TDateTime value) {
  return Join({Split(value).Day, 0});
}

TDateTime TimeOf(TDateTime value) {
  return Join({0, Split(value).Time});
}

TDateTime IncMilliSecond(TDateTime value, std::int64_t milliseconds) {
  const std::int64_t total = ToMilliseconds(value) + milliseconds;
  const std::int64_t time = (total % MSecsPerDay + MSecsPerDay) % MSecsPerDay;
  return Join({(total - time) / MSecsPerDay, time});
}

TDateTime WithoutMilliseconds(TDateTime value) {
  const TMoment moment = Split(value);
  return Join({moment.Day, moment.Time - moment.Time % 1000});
}

std::int64_t MilliSecondsTo(TDateTime from, TDateTime to) {
  return ToMilliseconds(to) - ToMilliseconds(from);
}

}  // namespace salvent
