#include <optional>

#include <QRegularExpression>

#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/Variant.h"

namespace salvent {
namespace {

QString DateToText(TDateTime value) {
  const char* mask = "hh:nn:ss";
  if (DateOf(value) > 0) mask = TimeOf(value) == 0 ? "yyyy-mm-dd" : "yyyy-mm-dd'T'hh:nn:ss";
  return FormatDateTime(mask, value, TFormatSettings::Invariant());
}

/// A date, "%today%" or a time, or one of the first two followed by a time.
std::optional<TDateTime> TextToDate(const QString& text) {
  static const QRegularExpression pattern(
      R"(\A(?:(?:((?i)%today%)|(\d{4})[-.](\d\d)[-.](\d\d))(?:\z|[ T](?!\z)))?(?:(\d\d):(\d\d):(\d\d))?\z)");
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const auto field = [&](int group) { return match.capturedView(group).toInt(); };

  TDateTime date = match.hasCaptured(1) ? Today() : 0;
  TDateTime time = 0;
  if (match.hasCaptured(2) && !TryEncodeDate(field(2), field(3), field(4), date)) return std::nullopt;
  if (match.hasCaptured(5) && !TryEncodeTime(field(5), field(6), field(7), 0, time)) return std::nullopt;
  return date < 0 ? date - time : date + time;
}

}  // namespace

QString VarToText(const Variant& value) {
  const TFormatSettings& invariant = TFormatSettings::Invariant();
  switch (value.Type()) {
    case varSingle: return FloatToStrGeneral(value.ToDouble(), 8, invariant);
    case varDouble: return FloatToStrGeneral(value.ToDouble(), 16, invariant);
    case varCurrency: return FixedToStr(FixedCompact(value.ToFixed()), invariant);
    case varFixed: return FixedToStr(value.ToFixed(), invariant);
    case varDate: return DateToText(value.ToDateTime());
    case varBoolean: return value.ToBool() ? "1" : "0";
    default: return VarToStr(value);
  }
}

Variant TextToVar(const QString& text) {
  if (text.isEmpty()) return Null;
  if (!IsAsciiDigit(text.front()) && text.front() != u'-' && text.front() != u'%') return text;
  if (const std::optional<TDateTime> date = TextToDate(text)) return Variant::Date(*date);

  double real = 0;
  if (!TryStrToFloat(text, real, TFormatSettings::Invariant())) return text;
  int integer = 0;
  const Variant number = TryStrToInt(text, integer) ? Variant(integer) : Variant(real);
  return VarToText(number) == text ? number : Variant(text);
}

}  // namespace salvent
