#include <algorithm>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {
namespace {

/// Writes one moment by a mask.
class TDateWriter {
public:
  TDateWriter(TDateTime value, const TFormatSettings& settings)
      : fDate(ToQDate(value)), fTime(ToQTime(value)), fSettings(settings) {}

  QString Write(QStringView mask) {
    Append(mask);
    return fResult;
  }

private:
  /// The settings' formats may name each other, but not without end.
  static constexpr int MaxNesting = 3;

  void Append(QStringView mask) {
    if (fNesting == MaxNesting) return;
    ++fNesting;
    fTwelveHours = mask.contains(u"am/pm", Qt::CaseInsensitive) || mask.contains(u"a/p", Qt::CaseInsensitive) ||
                   mask.contains(u"ampm", Qt::CaseInsensitive);
    while (!mask.isEmpty()) mask = mask.sliced(AppendPiece(mask));
    --fNesting;
  }

  /// Returns the length of the piece.
  qsizetype AppendPiece(QStringView mask) {
    const QChar first = mask.front();
    if (first == u'\'' || first == u'"') return AppendQuoted(mask);
    if (const qsizetype length = AppendHalfOfDay(mask)) return length;

    const char16_t letter = UpCase(first.unicode());
    if (QStringView(u"YMDHNSZTC").contains(letter)) {
      const auto differs = [&](QChar other) { return UpCase(other.unicode()) != letter; };
      const qsizetype count = std::ranges::find_if(mask, differs) - mask.begin();
      AppendField(letter == u'M' && fAfterHour && count <= 2 ? u'N' : letter, count);
      fAfterHour = letter == u'H';
      return count;
    }
    if (first == u'/') {
      fResult += fSettings.DateSeparator;
    } else {
      fResult += first == u':' ? fSettings.TimeSeparator : first;
    }
    return 1;
  }

  qsizetype AppendQuoted(QStringView mask) {
    const qsizetype close = mask.indexOf(mask.front(), 1);
    fResult += mask.mid(1, close < 0 ? -1 : close - 1);
    return close < 0 ? mask.size() : close + 1;
  }

  qsizetype AppendHalfOfDay(QStringView mask) {
    const bool morning = fTime.hour() < 12;
    if (StartsText(u"ampm", mask)) {
      fResult += morning ? fSettings.TimeAMString : fSettings.TimePMString;
      return 4;
    }
    for (const QStringView choice : {QStringView(u"am/pm"), QStringView(u"a/p")}) {
      if (!StartsText(choice, mask)) continue;
      const qsizetype half = choice.size() / 2;
      fResult += mask.sliced(morning ? 0 : half + 1, half);
      return choice.size();
    }
    return 0;
  }

  void AppendField(char16_t letter, qsizetype count) {
    const int width = count == 1 ? 1 : 2;
    switch (letter) {
      case u'Y': return count <= 2 ? AppendNumber(fDate.year() % 100, 2) : AppendNumber(fDate.year(), 4);
      case u'M': return count <= 2 ? AppendNumber(fDate.month(), width) : AppendMonthName(count);
      case u'D': return count <= 2 ? AppendNumber(fDate.day(), width) : AppendDayForm(count);
      case u'H': return AppendNumber(fTwelveHours ? (fTime.hour() + 11) % 12 + 1 : fTime.hour(), width);
      case u'N': return AppendNumber(fTime.minute(), width);
      case u'S': return AppendNumber(fTime.second(), width);
      case u'Z': return AppendNumber(fTime.msec(), count == 1 ? 1 : 3);
      case u'T': return Append(count == 1 ? fSettings.ShortTimeFormat : fSettings.LongTimeFormat);
      default: return Append(fTime.msecsSinceStartOfDay() == 0 ? QStringView(u"ddddd") : QStringView(u"ddddd tt"));
    }
  }

  void AppendMonthName(qsizetype count) {
    fResult += (count == 3 ? fSettings.ShortMonthNames : fSettings.LongMonthNames).value(fDate.month() - 1);
  }

  void AppendDayForm(qsizetype count) {
    if (count > 4) return Append(count == 5 ? fSettings.ShortDateFormat : fSettings.LongDateFormat);
    fResult += (count == 3 ? fSettings.ShortDayNames : fSettings.LongDayNames).value(fDate.dayOfWeek() % 7);
  }

  void AppendNumber(int value, int width) { fResult += QString::number(value).rightJustified(width, u'0'); }

  QDate fDate;
  QTime fTime;
  const TFormatSettings& fSettings;
  QString fResult;
  int fNesting = 0;
  bool fTwelveHours = false;
  bool fAfterHour = false;
};

/// The groups of one to four digits between the separators; none when the text holds anything else.
QList<QStringView> DigitGroups(QStringView text, QChar separator) {
  QList<QStringView> groups = text.trimmed().split(separator);
  for (QStringView& group : groups) {
    group = group.trimmed();
    if (group.isEmpty() || group.size() > 4 || !std::ranges::all_of(group, IsAsciiDigit)) return {};
  }
  return groups;
}

/// A year of two digits lies within fifty years of the present.
int FullYear(QStringView written) {
  if (written.size() > 2) return written.toInt();
  const int earliest = ToQDate(Today()).year() - 50;
  const int year = earliest / 100 * 100 + written.toInt();
  return year < earliest ? year + 100 : year;
}

bool TakeSuffix(QStringView& text, QStringView suffix) {
  if (suffix.isEmpty() || !EndsText(suffix, text)) return false;
  text.chop(suffix.size());
  return true;
}

using TReader = bool (*)(QStringView, TDateTime&, const TFormatSettings&);

TDateTime ReadOrThrow(TReader read, const char* what, QStringView text, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!read(text, value, settings)) throw EConvertError(Format("'%s' is not a valid %s", text, what));
  return value;
}

}  // namespace

QString FormatDateTime(const QString& mask, TDateTime value, const TFormatSettings& settings) {
  return TDateWriter(value, settings).Write(mask.isEmpty() ? QStringView(u"c") : mask);
}

QString DateToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.ShortDateFormat, value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.LongTimeFormat, value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime({}, value, settings);
}

bool TryStrToDate(QStringView text, TDateTime& value, const TFormatSettings& settings) {
  QList<QStringView> groups = DigitGroups(text, settings.DateSeparator);
  if (groups.size() != 2 && groups.size() != 3) return false;

  const auto position = [&](QChar letter) { return settings.ShortDateFormat.indexOf(letter, 0, Qt::CaseInsensitive); };
  int year = ToQDate(Today()).year();
  if (groups.size() == 3) year = FullYear(position(u'y') < position(u'd') ? groups.takeFirst() : groups.takeLast());
  if (position(u'd') < position(u'm')) groups.swapItemsAt(0, 1);
  return TryEncodeDate(year, groups[0].toInt(), groups[1].toInt(), value);
}

bool TryStrToTime(QStringView text, TDateTime& value, const TFormatSettings& settings) {
  text = text.trimmed();
  const bool afternoon = TakeSuffix(text, settings.TimePMString);
  const bool twelveHours = afternoon || TakeSuffix(text, settings.TimeAMString);

  int millisecond = 0;
  const qsizetype point = std::max(text.lastIndexOf(u'.'), text.lastIndexOf(settings.DecimalSeparator));
  if (point >= 0 && text.first(point).count(settings.TimeSeparator) == 2) {
    const QStringView fraction = text.sliced(point + 1).trimmed();
    if (!std::ranges::all_of(fraction, IsAsciiDigit)) return false;
    millisecond = fraction.toString().leftJustified(3, u'0', true).toInt();
    text.truncate(point);
  }

  const QList<QStringView> groups = DigitGroups(text, settings.TimeSeparator);
  if (groups.isEmpty() || groups.size() > 3) return false;
  int hour = groups[0].toInt();
  if (twelveHours && hour > 12) return false;
  if (twelveHours) hour = hour % 12 + (afternoon ? 12 : 0);
  return TryEncodeTime(hour, groups.value(1).toInt(), groups.value(2).toInt(), millisecond, value);
}

bool TryStrToDateTime(QStringView text, TDateTime& value, const TFormatSettings& settings) {
  text = text.trimmed();
  if (TryStrToDate(text, value, settings)) return true;

  TDateTime date = 0;
  TDateTime time = 0;
  const qsizetype blank = text.indexOf(u' ');
  if (blank < 0 || !TryStrToDate(text.first(blank), date, settings)) {
    return text.contains(settings.TimeSeparator) && TryStrToTime(text, value, settings);
  }
  if (!TryStrToTime(text.sliced(blank), time, settings)) return false;
  value = ToDateTime(ToQDate(date), ToQTime(time));
  return true;
}

TDateTime StrToDate(QStringView text, const TFormatSettings& settings) {
  return ReadOrThrow(TryStrToDate, "date", text, settings);
}

TDateTime StrToTime(QStringView text, const TFormatSettings& settings) {
  return ReadOrThrow(TryStrToTime, "time", text, settings);
}

TDateTime StrToDateTime(QStringView text, const TFormatSettings& settings) {
  return ReadOrThrow(TryStrToDateTime, "date and time", text, settings);
}

}  // namespace salvent
