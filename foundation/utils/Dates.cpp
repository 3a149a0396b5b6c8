#include "foundation/utils/Dates.h"

#include <algorithm>

#include "platform/Clock.h"

namespace salvent {

TDateTime RoundTimeToMinutes(TDateTime value) {
  const QTime time = ToQTime(value);
  return ToDateTime(QTime(time.hour(), time.minute()).addSecs(60));
}

TDayCount CBR_DaysBetween(TDateTime start, TDateTime end) {
  const QDate last = ToQDate(end);
  QDate counted = ToQDate(start);
  TDayCount days;
  do {
    const int year = counted.addDays(1).year();
    const QDate next = std::min(QDate(year, 12, 31), last);
    (QDate::isLeapYear(year) ? days.Leap : days.Common) += static_cast<int>(counted.daysTo(next));
    counted = next;
  } while (counted < last);
  return days;
}

timeval TimeStampToPreciseTime(TDateTime localTime) {
  const std::int64_t milliseconds = ToQTime(localTime).msec();
  const std::int64_t seconds = (MilliSecondsTo(UnixDateDelta, localTime) - milliseconds) / 1000;
  return {seconds - UTCOffset(), milliseconds * 1000};
}

}  // namespace salvent
