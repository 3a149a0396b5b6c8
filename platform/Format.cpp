#include "platform/Format.h"

#include <algorithm>
#include <cmath>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace salvent {
namespace {

/// Fills one pattern.
class TFormatter {
public:
  TFormatter(QStringView pattern, std::span<const Variant> arguments, const TFormatSettings& settings)
      : fPattern(pattern), fRest(pattern), fArguments(arguments), fSettings(settings) {}

  QString Run() {
    QString result;
    for (qsizetype mark; (mark = fRest.indexOf(u'%')) >= 0;) {
      result += fRest.first(mark);
      fRest = fRest.sliced(mark + 1);
      if (!fRest.isEmpty()) result += Take(u'%') ? QStringLiteral("%") : Specifier();
    }
    return result += fRest;
  }

private:
  static constexpr int None = -1;
  static constexpr int MaxWidth = 4096;

  QString Specifier() {
    bool leftAligned = Take(u'-');
    int width = Number();
    if (Take(u':')) {
      fNextArgument = std::max(width, 0);
      leftAligned = Take(u'-');
      width = Number();
    }
    const int precision = Take(u'.') ? std::max(Number(), 0) : None;
    if (fRest.isEmpty()) ThrowInvalid();
    const char16_t type = UpCase(fRest.front().unicode());
    fRest = fRest.sliced(1);
    if (!QStringView(u"DUXPEFGNS").contains(type)) ThrowInvalid();

    const QString text = Convert(type, NextArgument(), precision);
    return leftAligned ? text.leftJustified(width) : text.rightJustified(width);
  }

  QString Convert(char16_t type, const Variant& value, int precision) const {
    if (type == u'S') return VarToStr(value).left(precision);
    if (QStringView(u"DUXP").contains(type)) return Integer(type, value, precision);
    if (!value.IsNumeric() && value.Type() != varDate) ThrowInvalid();
    if (type == u'G') return FloatToStrGeneral(value.ToDouble(), precision > 0 ? precision : 15, fSettings);
    if (type == u'E') {
      const QString decimals((precision > 0 ? precision : 15) - 1, u'0');
      return FormatFloat("0." + decimals + "E+000", value.ToDouble(), fSettings);
    }
    const int decimals = precision == None ? 2 : precision;
    if (value.Type() == varFixed || value.Type() == varCurrency) {
      return FixedToStr(value.ToFixed(), fSettings, type == u'N', decimals);
    }
    return FloatToStrFixed(value.ToDouble(), decimals, type == u'N', fSettings);
  }

  QString Integer(char16_t type, const Variant& value, int precision) const {
    if (!IsIntegerType(value.Type()) && value.Type() != varUInt64) ThrowInvalid();
    if (type == u'D') {
      const QString text = value.ToString();
      return text.startsWith(u'-') ? u'-' + text.sliced(1).rightJustified(precision, u'0')
                                   : text.rightJustified(precision, u'0');
    }
    const bool wide = value.Type() == varInt64 || value.Type() == varUInt64;
    const quint64 bits = wide ? static_cast<quint64>(value.ToInt64()) : static_cast<quint32>(value.ToInt64());
    return QString::number(bits, type == u'U' ? 10 : 16).toUpper().rightJustified(type == u'P' ? 16 : precision, u'0');
  }

  /// Written out, or taken from the arguments for a "*".
  int Number() {
    if (Take(u'*')) return std::clamp(NextArgument().ToInt(), 0, MaxWidth);
    int number = None;
    for (; !fRest.isEmpty() && IsAsciiDigit(fRest.front()); fRest = fRest.sliced(1)) {
      number = std::min(std::max(number, 0) * 10 + fRest.front().digitValue(), MaxWidth);
    }
    return number;
  }

  bool Take(QChar character) {
    if (!fRest.startsWith(character)) return false;
    fRest = fRest.sliced(1);
    return true;
  }

  const Variant& NextArgument() {
    if (fNextArgument >= fArguments.size()) throw EConvertError(QString("No argument for format '%1'").arg(fPattern));
    return fArguments[fNextArgument++];
  }

  [[noreturn]] void ThrowInvalid() const {
    throw EConvertError(QString("Format '%1' invalid or incompatible with argument").arg(fPattern));
  }

  QStringView fPattern;
  QStringView fRest;
  std::span<const Variant> fArguments;
  std::size_t fNextArgument = 0;
  const TFormatSettings& fSettings;
};

}  // namespace

QString FormatArgs(QStringView pattern, std::span<const Variant> arguments, const TFormatSettings& settings) {
  return TFormatter(pattern, arguments, settings).Run();
}

}  // namespace salvent
