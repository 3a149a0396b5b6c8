#pragma once

#include <optional>

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;

namespace salvent {

/// How numbers, dates and lists are written. The defaults are the invariant settings, which stored text uses.
///
/// A user reads numbers and dates (the order and separator of a short date, the month and day names, AM and PM, and the
/// long date's pattern) in the language chosen for the program, whatever the regional settings say; the date boxes read
/// dates in the same order. Text that other programs read keeps the regional settings (`SharedTextSettings`).
struct TFormatSettings {
  static const TFormatSettings& Invariant();
  static TFormatSettings FromLocale(const QLocale& locale);
  /// The numbers of `language`, and its dates as `WordsLocale` picks them: `system` matters only where it speaks it.
  static TFormatSettings FromLocale(const QLocale& system, const QLocale& language);
  /// `system` where it speaks `language` (a British English keeps its day before the month), else `language`. A
  /// system without regional settings speaks English.
  static QLocale WordsLocale(const QLocale& system, const QLocale& language);

  /// Takes the decimal mark, the group separator and the list separator from `locale`; the C locale gives the
  /// invariant ones.
  void TakeNumbers(const QLocale& locale);
  /// Takes the order and separator of the short date and the words of dates from `locale` and keeps the rest; the C
  /// locale gives the invariant ones.
  void TakeDates(const QLocale& locale);
  /// Whether `character` separates groups of digits in typed or pasted text: where the groups are shown apart by a
  /// no-break or narrow space, a plain space, which is what a user types, does too.
  bool IsThousandSeparator(QChar character) const;
  /// `text` without its group separators.
  QString Ungrouped(QString text) const;
  /// A number as it is shown or pasted, in the bare form that the input boxes edit: its digits grouped as these
  /// settings group them ("1 000 000,5" gives "1000000,5") or by blanks ("1 000.5" gives "1000.5" in English), and
  /// with the other decimal mark where that can't be a group separator ("0.5" gives "0,5"). Any other text as it is.
  QString BareNumber(const QString& text) const;
  /// A number typed or pasted into a box that takes a number as text, such as a filter's value or an alert's
  /// threshold, in the invariant form that stored text uses: as `BareNumber` takes it, with either decimal mark where
  /// it is the only mark ("2,5" is two and a half in any language), or grouped by blanks as the other language shows it
  /// ("1 092,5" gives "1092.5" in English too). Nothing where the text is no one plain number, such as "1e3", "1 2" or
  /// "12<tab>345".
  std::optional<QString> TypedNumber(const QString& text) const;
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
  QString CurrencySymbol = QString(QChar(0x00A4));  ///< The sign of the language's own currency.
  QString WordsLocaleName = "C";  ///< The locale that gave the words, for widgets that write dates on their own.
};

/// The program's settings. They are invariant until start-up assigns them from the system's locale and the language
/// of the program, before it starts any thread.
TFormatSettings& FormatSettings();

/// The settings of the system's locale whatever the program's language, which files that are shared with other
/// programs on the computer follow: delimited text that a spreadsheet writes or reads keeps its list separator and
/// decimal mark when the user changes the terminal's language. Invariant until start-up assigns them.
TFormatSettings& RegionalFormatSettings();

/// The settings of text that other programs of the computer read, such as a copy to the clipboard: the regional ones,
/// with digits not grouped, so that a spreadsheet takes numbers as numbers.
TFormatSettings SharedTextSettings();
/// A number as the program shows it, written as `SharedTextSettings` write it ("1 000 000,5" gives "1000000.5" on an
/// English computer). Any other text as it is.
QString SharedNumberText(const QString& shown);

/// Gives the program's settings the numbers and the dates in the language of `localeName` ("ru-RU"), as the
/// choice of the program's language does at start-up.
void SetFormatLanguage(const QString& localeName);

}  // namespace salvent
