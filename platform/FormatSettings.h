#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;

namespace salvent {

/// How numbers, dates and lists are written. The defaults are the invariant settings, which stored text uses.
///
/// The words that dates write (month and day names, AM and PM, and the long date's pattern, which places them) may
/// come from another locale than the numeric conventions: a user reads them in the language chosen for the program,
/// while separators and the order of a short date stay those of the regional settings, by which the input boxes read.
struct TFormatSettings {
  static const TFormatSettings& Invariant();
  static TFormatSettings FromLocale(const QLocale& locale);
  /// The conventions of `system` with the words of `language`, as `WordsLocale` picks them.
  static TFormatSettings FromLocale(const QLocale& system, const QLocale& language);
  /// `system` where it speaks `language`, else `language`. A system without regional settings speaks English.
  static QLocale WordsLocale(const QLocale& system, const QLocale& language);

  /// Takes the words from `locale` and keeps the rest; the C locale gives the invariant words.
  void TakeWords(const QLocale& locale);
  /// The short date in the field letters of Qt's date edits, for instance "dd.MM.yyyy".
  QString QtShortDateFormat() const;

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
  QString WordsLocaleName = "C";  ///< The locale that gave the words, for widgets that write dates on their own.
};

/// The program's settings. They are invariant until start-up assigns them from the system's locale and the language
/// of the program, before it starts any thread.
TFormatSettings& FormatSettings();

/// Gives the program's settings the words of dates in the language of `localeName` ("ru-RU"), as the choice of the
/// program's language does at start-up.
void SetFormatLanguage(const QString& localeName);

}  // namespace salvent
