#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;

namespace salvent {

/// How numbers, dates and lists are written. The defaults are the invariant settings, which stored text uses.
struct TFormatSettings {
  static const TFormatSettings& Invariant();
  static TFormatSettings FromLocale(const QLocale& locale);

  QChar DecimalSeparator = u'.';
  QChar ThousandSeparator = u',';  ///< The null character switches grouping off.
  QChar DateSeparator = u'/';
  QChar TimeSeparator = u':';
  QChar ListSeparator = u',';
  QString ShortDateFormat = "mm/dd/yyyy";
  QString LongDateFormat = "dddd, dd mmmm yyyy";
  QString ShortTimeFormat = "hh:nn";
  QString LongTimeFormat = "hh:nn:ss";
  QString TimeAMString = "AM";
  QString TimePMString = "PM";
  QStringList ShortMonthNames = QString("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec").split(u' ');
  QStringList LongMonthNames =
      QString("January February March April May June July August September October November December").split(u' ');
  QStringList ShortDayNames = QString("Sun Mon Tue Wed Thu Fri Sat").split(u' ');
  QStringList LongDayNames = QString("Sunday Monday Tuesday Wednesday Thursday Friday Saturday").split(u' ');
};

/// The program's settings. They are invariant until start-up assigns `TFormatSettings::FromLocale(QLocale::system())`,
/// before it starts any thread.
TFormatSettings& FormatSettings();

}  // namespace salvent
