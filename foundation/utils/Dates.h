#pragma once

#include <sys/time.h>

#include "platform/DateTime.h"

namespace salvent {

/// The time of day of the next whole minute, even for a time that is on one.
TDateTime RoundTimeToMinutes(TDateTime value);

struct TDayCount {
  bool operator==(const TDayCount&) const = default;

  int Common = 0;
  int Leap = 0;
};

/// The days after `start` up to and including `end`, by the kind of year they lie in. An end before the start gives a
/// negative count.
TDayCount CBR_DaysBetween(TDateTime start, TDateTime end);

/// A local time as seconds and microseconds since 1970 UTC, by the offset that holds at present.
timeval TimeStampToPreciseTime(TDateTime localTime);

}  // namespace salvent
