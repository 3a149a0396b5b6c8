#include "platform/FormatSettings.h"

#include <QLocale>
#include <QRegularExpression>

namespace salvent {
namespace {

QChar FirstOr(const QString& text, QChar fallback) {
  return text.isEmpty() ? fallback : text.front();
}

/// The first character of a Qt format that is neither a field letter nor a blank.
QChar SeparatorOf(const QString& format, QChar fallback) {
  return FirstOr(QRegularExpression("[./:-]").match(format).captured(), fallback);
}

/// The locale's order of day, month and year, always with leading zeros and the century, so that dates line up.
QString ShortDateMask(const QString& format) {
  const qsizetype day = format.indexOf(u'd');
  if (format.indexOf(u'y') < day) return "yyyy/mm/dd";
  return format.indexOf(u'M') < day ? "mm/dd/yyyy" : "dd/mm/yyyy";
}

}  // namespace

const TFormatSettings& TFormatSettings::Invariant() {
  static const TFormatSettings settings;
  return settings;
}

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale) {
  TFormatSettings settings;
  if (locale.language() == QLocale::C) return settings;

  settings.DecimalSeparator = FirstOr(locale.decimalPoint(), u'.');
  settings.ThousandSeparator = FirstOr(locale.groupSeparator(), QChar::Null);
  // A no-break space can't be typed, so numbers grouped with it couldn't be entered as they are shown.
  if (settings.ThousandSeparator.isSpace()) settings.ThousandSeparator = u' ';
  settings.ListSeparator = settings.DecimalSeparator == u',' ? u';' : u',';

  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  settings.DateSeparator = SeparatorOf(shortDate, u'/');
  settings.ShortDateFormat = ShortDateMask(shortDate);
  settings.LongDateFormat = locale.dateFormat(QLocale::LongFormat);

  for (int month = 1; month <= 12; ++month) {
    settings.ShortMonthNames[month - 1] = locale.monthName(month, QLocale::ShortFormat);
    settings.LongMonthNames[month - 1] = locale.monthName(month, QLocale::LongFormat);
  }
  for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
    settings.ShortDayNames[day % 7] = locale.dayName(day, QLocale::ShortFormat);
    settings.LongDayNames[day % 7] = locale.dayName(day, QLocale::LongFormat);
  }
  return settings;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace salvent
