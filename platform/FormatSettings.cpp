#include "platform/FormatSettings.h"

#include <algorithm>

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

  settings.TakeNumbers(locale);
  settings.TakeDates(locale);
  return settings;
}

TFormatSettings TFormatSettings::FromLocale(const QLocale& system, const QLocale& language) {
  TFormatSettings settings;
  settings.TakeNumbers(language);
  settings.TakeDates(WordsLocale(system, language));
  return settings;
}

QLocale TFormatSettings::WordsLocale(const QLocale& system, const QLocale& language) {
  const QLocale::Language spoken = system.language() == QLocale::C ? QLocale::English : system.language();
  return spoken == language.language() ? system : language;
}

void TFormatSettings::TakeNumbers(const QLocale& locale) {
  const TFormatSettings& invariant = Invariant();
  if (locale.language() == QLocale::C) {
    DecimalSeparator = invariant.DecimalSeparator;
    ThousandSeparator = invariant.ThousandSeparator;
    ListSeparator = invariant.ListSeparator;
    CurrencySymbol = invariant.CurrencySymbol;
    return;
  }
  DecimalSeparator = FirstOr(locale.decimalPoint(), u'.');
  // A space between groups is a no-break one, so that an amount never breaks across lines.
  ThousandSeparator = FirstOr(locale.groupSeparator(), QChar::Null);
  if (ThousandSeparator.isSpace() && ThousandSeparator != QChar(0x202F)) ThousandSeparator = QChar::Nbsp;
  ListSeparator = DecimalSeparator == u',' ? u';' : u',';
  CurrencySymbol = locale.currencySymbol();
}

bool TFormatSettings::IsThousandSeparator(QChar character) const {
  if (ThousandSeparator.isNull()) return false;
  return character == ThousandSeparator || (ThousandSeparator.isSpace() && character.isSpace());
}

QString TFormatSettings::Ungrouped(QString text) const {
  return text.removeIf([this](QChar character) { return IsThousandSeparator(character); });
}

QString TFormatSettings::BareNumber(const QString& text) const {
  // Grouped throughout by one mark: the group separator of these settings, or blanks, which mark no decimals anywhere.
  static const QRegularExpression grouped(R"(^[-+]?\d{1,3}([GB])\d{3}(?:\1\d{3})*(?:D\d*)?$)");
  static const QRegularExpression plain(R"(^[-+]?\d*(?:D\d*)?$)");
  const QChar other = DecimalSeparator == u'.' ? u',' : u'.';
  QString bare = text.trimmed();
  // Written with the decimal mark of these settings, or with the other one where it isn't theirs for groups.
  if (other != ThousandSeparator && !bare.contains(DecimalSeparator) && bare.count(other) == 1) {
    bare.replace(other, DecimalSeparator);
  }
  QString marked = bare;
  for (QChar& character : marked) {
    // A tab or a line's end parts the cells or the lines of a table, never the groups of one number.
    const bool blank = character.category() == QChar::Separator_Space;
    if (character == DecimalSeparator) {
      character = u'D';
    } else if (IsThousandSeparator(character) && (blank || !character.isSpace())) {
      character = u'G';
    } else if (blank) {
      character = u'B';
    }
  }
  if (grouped.match(marked).hasMatch()) {
    return bare.removeIf([this](QChar character) { return IsThousandSeparator(character) || character.isSpace(); });
  }
  return plain.match(marked).hasMatch() ? bare : text;
}

std::optional<QString> TFormatSettings::TypedNumber(const QString& text) const {
  // Groups of blanks of one kind, as the program shows a number in a language that groups by them.
  static const QRegularExpression blankGroups(R"(^[-+]?\d{1,3}([ \x{00A0}\x{202F}])\d{3}(?:\1\d{3})*(?:\.\d*)?$)");
  static const QRegularExpression plain(R"(^[-+]?(?:\d+(?:\.\d*)?|\.\d+)$)");
  QString number = BareNumber(text.trimmed()).replace(DecimalSeparator, u'.');
  if (!number.contains(u'.') && number.count(u',') == 1) number.replace(u',', u'.');
  const QRegularExpressionMatch grouped = blankGroups.match(number);
  if (grouped.hasMatch()) number.remove(grouped.captured(1));
  if (!plain.match(number).hasMatch()) return std::nullopt;
  return number;
}

void TFormatSettings::TakeDates(const QLocale& locale) {
  const TFormatSettings& invariant = Invariant();
  if (locale.language() == QLocale::C) {
    DateSeparator = invariant.DateSeparator;
    ShortDateFormat = invariant.ShortDateFormat;
    LongDateFormat = invariant.LongDateFormat;
    TimeAMString = invariant.TimeAMString;
    TimePMString = invariant.TimePMString;
    ShortMonthNames = invariant.ShortMonthNames;
    LongMonthNames = invariant.LongMonthNames;
    ShortDayNames = invariant.ShortDayNames;
    LongDayNames = invariant.LongDayNames;
    WordsLocaleName = invariant.WordsLocaleName;
    return;
  }
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  DateSeparator = SeparatorOf(shortDate, u'/');
  ShortDateFormat = ShortDateMask(shortDate);
  LongDateFormat = locale.dateFormat(QLocale::LongFormat);
  TimeAMString = locale.amText();
  TimePMString = locale.pmText();
  // Months take the form they have in a date ("5 марта"), which is where masks write them.
  for (int month = 1; month <= 12; ++month) {
    ShortMonthNames[month - 1] = locale.monthName(month, QLocale::ShortFormat);
    LongMonthNames[month - 1] = locale.monthName(month, QLocale::LongFormat);
  }
  for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
    ShortDayNames[day % 7] = locale.dayName(day, QLocale::ShortFormat);
    LongDayNames[day % 7] = locale.dayName(day, QLocale::LongFormat);
  }
  WordsLocaleName = locale.name();
}

QString TFormatSettings::QtShortDateFormat() const {
  QString format = ShortDateFormat;
  format.replace(u'/', DateSeparator).replace(u'm', u'M');
  return format;
}

void SetFormatLanguage(const QString& localeName) {
  const QLocale language(localeName);
  FormatSettings().TakeNumbers(language);
  FormatSettings().TakeDates(TFormatSettings::WordsLocale(QLocale::system(), language));
}

TFormatSettings SharedTextSettings() {
  TFormatSettings settings = RegionalFormatSettings();
  settings.ThousandSeparator = QChar::Null;
  return settings;
}

QString SharedNumberText(const QString& shown) {
  const TFormatSettings& settings = FormatSettings();
  QString bare = settings.BareNumber(shown);
  const bool number =
      bare.contains(QRegularExpression(R"(^[-+]?\d+)")) && std::all_of(bare.begin(), bare.end(), [&](QChar character) {
        return character.isDigit() || character == settings.DecimalSeparator || character == u'-' || character == u'+';
      });
  return number ? bare.replace(settings.DecimalSeparator, RegionalFormatSettings().DecimalSeparator) : shown;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

TFormatSettings& RegionalFormatSettings() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace salvent
