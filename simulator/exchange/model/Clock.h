#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace simulator {

/// The exchange's clock, in the computer's time zone. It reads its source, or, when it was set to start at a given
/// moment, runs on from that moment at the source's pace.
class Clock {
public:
  using Time = std::chrono::system_clock::time_point;
  using Source = std::function<Time()>;

  struct Reading {
    int date;  ///< yyyymmdd
    int time;  ///< hhmmss
    int microseconds;
  };

  explicit Clock(Source source, std::optional<Time> start = {});

  Reading Now() const;
  Time Instant() const { return source_() + offset_; }
  /// The date that many days after the trading day's. The market has no days off.
  int SessionDate(int daysLater = 0) const;
  /// Moves the clock to that moment, as if the time between had passed; the source's pace stays.
  void MoveTo(Time moment) { offset_ = moment - source_(); }
  /// Begins the day of the clock's date as the trading day, once the clock has passed midnight. True when it did.
  bool TurnDay();

  /// The first moment at or after `from` whose time of day is hhmmss: a time of the day's schedule that lies before
  /// `from` is the next day's.
  static Time Next(int hhmmss, Time from);
  /// The last moment at or before `at` whose time of day is hhmmss.
  static Time Last(int hhmmss, Time at);
  /// The moment of a date yyyymmdd and a time of day hhmmss.
  static Time At(int yyyymmdd, int hhmmss);
  static Reading Read(Time moment);

private:
  Source source_;
  Time::duration offset_{};
  int sessionDate_;
};

}  // namespace simulator
