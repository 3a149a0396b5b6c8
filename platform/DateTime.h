#pragma once

#include <cstdint>

#include <QDateTime>
#include <QString>
#include <QStringView>

#include "platform/FormatSettings.h"

namespace salvent {

/// Local time as days since 1899-12-30; the fraction is the time of day, also before that date (-1.25 is 06:00 on
/// 1899-12-29). For the calendar use QDate and QTime through the conversions below; for the present, platform/Clock.h.
using TDateTime = double;

inline constexpr int SecsPerDay = 86'400;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;
/// The day number of 1970-01-01.
inline constexpr int UnixDateDelta = 25'569;

/// A moment of the years 1 to 9999, as against one that the conversions take as the nearest end of that range.
bool IsWithinDateRange(TDateTime value);
/// Rounded to the millisecond. Values outside the years 1 to 9999 are taken as the nearest end of that range.
QDate ToQDate(TDateTime value);
QTime ToQTime(TDateTime value);
QDateTime ToQDateTime(TDateTime value);
/// Invalid values give 0.
TDateTime ToDateTime(QDate date, QTime time = {});
TDateTime ToDateTime(QTime time);
TDateTime ToDateTime(const QDateTime& value);

bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
/// These two throw EConvertError for an impossible date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);

TDateTime DateOf(TDateTime value);  ///< Midnight of that day.
TDateTime TimeOf(TDateTime value);  ///< The time of day, from 0 to below 1.
TDateTime IncMilliSecond(TDateTime value, std::int64_t milliseconds);
TDateTime WithoutMilliseconds(TDateTime value);
/// The milliseconds from `from` to `to`; negative when `to` is earlier.
std::int64_t MilliSecondsTo(TDateTime from, TDateTime to);

/// Formats by a mask, in any letter case: d to dddd, m to mmmm, yy, yyyy, h, n, s (doubled to pad), z, zzz, "am/pm",
/// "a/p", "ampm"; m after an hour is the minute; ddddd, dddddd, t, tt and c stand for the settings' own formats, "/"
/// and ":" for their separators; quoted text is literal.
QString FormatDateTime(const QString& mask, TDateTime value, const TFormatSettings& settings = FormatSettings());
QString DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
/// The short date, and the long time unless it is midnight.
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());

// Reading in the order and with the separators of the settings. The Try forms leave `value` alone on failure; the
// plain forms throw EConvertError.
bool TryStrToDate(QStringView text, TDateTime& value, const TFormatSettings& settings = FormatSettings());
bool TryStrToTime(QStringView text, TDateTime& value, const TFormatSettings& settings = FormatSettings());
/// A date, a time, or a date and a time after a blank.
bool TryStrToDateTime(QStringView text, TDateTime& value, const TFormatSettings& settings = FormatSettings());
TDateTime StrToDate(QStringView text, const TFormatSettings& settings = FormatSettings());
TDateTime StrToTime(QStringView text, const TFormatSettings& settings = FormatSettings());
TDateTime StrToDateTime(QStringView text, const TFormatSettings& settings = FormatSettings());

}  // namespace salvent
