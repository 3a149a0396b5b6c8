#pragma once

#include <chrono>
#include <functional>

namespace simulator {

/// The exchange's clock, in the computer's time zone.
class Clock {
public:
  using Source = std::function<std::chrono::system_clock::time_point()>;

  struct Reading {
    int date;  ///< yyyymmdd
    int time;  ///< hhmmss
    int microseconds;
  };

  explicit Clock(Source source);

  Reading Now() const;
  std::chrono::system_clock::time_point Instant() const { return source_(); }
  /// The date that many days after the one on which the session began. The market has no days off.
  int SessionDate(int daysLater = 0) const;

private:
  Source source_;
  int sessionDate_;
};

}  // namespace simulator
