#include <algorithm>

#include "platform/Format.h"
#include "platform/Text.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"

namespace salvent {
namespace {

constexpr int MaxDisplayWidth = 50;

/// Fills the places of an edit mask ("LlAaCc09#") with the text's characters. The text may leave out the literals.
QString FormatMaskText(const QString& mask, QStringView text) {
  const QString pattern = mask.section(u';', 0, 0);
  QString result;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (QStringView(u"!<>").contains(pattern[i])) continue;
    const bool isPlace = QStringView(u"LlAaCc09#").contains(pattern[i]);
    if (pattern[i] == u'\\' && i + 1 < pattern.size()) ++i;
    if (!text.isEmpty() && (isPlace || text.front() == pattern[i])) {
      result += text.front();
      text = text.sliced(1);
    } else {
      result += isPlace ? u' ' : pattern[i];
    }
  }
  return result;
}

QString DisplayDecimal(TFixed value, int decimals) {
  return FixedToStr(value, FormatSettings(), true, decimals);
}

QString DisplayNumber(const TVynColumn& column, const Variant& value, int decimals) {
  if (VynIntegerTypes.Has(column.DataType())) return DisplayDecimal(value.ToInt64(), 0);
  if (column.DataType() == dtCurrency) {
    const QString amount = DisplayDecimal(value.ToCurrency(), decimals < 0 ? CurrencyDecimals : decimals);
    return column.Attributes().Has(caCurrency) ? TrimRight(QString(amount + u' ' + FormatSettings().CurrencySymbol))
                                               : amount;
  }
  if (VarIsFixed(value)) return DisplayDecimal(value.ToFixed(), decimals);
  if (IsOrdinalType(value.Type())) return DisplayDecimal(value.ToInt64(), decimals);
  return decimals >= 0 ? FloatToStrFixed(value.ToDouble(), decimals, true)
                       : FloatToStrGeneral(value.ToDouble(), column.Precision());
}

QString DisplayNumeric(const TVynColumn& column, const Variant& value, const TVynRecord* source) {
  if (!column.DisplayMask().isEmpty()) {
    return VarIsFixed(value) ? FormatFixed(column.DisplayMask(), value.ToFixed())
                             : FormatFloat(column.DisplayMask(), value.ToDouble());
  }
  const TVynAttributes attributes = column.Attributes();
  if (attributes.Has(caZeroEmpty) && value.ToDouble() == 0) return {};
  QString text =
      DisplayNumber(column, value, source && attributes.Has(caRowDecimals) ? source->Decimals() : column.Decimals());
  if (attributes.Has(caShowSign) && value.ToDouble() > 0) text.prepend(u'+');
  return text;
}

QString DisplayDateTime(const TVynColumn& column, TDateTime value) {
  if (!column.DisplayMask().isEmpty()) return FormatDateTime(column.DisplayMask(), value);
  if (column.Attributes().Has(caZeroEmpty) && value == 0) return {};
  if (column.DataType() == dtDateTime) return DateTimeToStr(value);
  return column.DataType() == dtDate ? DateToStr(value) : TimeToStr(value);
}

QString DisplayBoolean(const TVynColumn& column, bool value) {
  const QString& mask = column.DisplayMask();
  if (!mask.isEmpty()) return value ? mask.section(u';', 0, 0) : mask.section(u';', 1);
  return value ? "+" : column.Attributes().Has(caZeroEmpty) ? "" : "-";
}

}  // namespace

QString TVynColumn::FormatValue(const Variant& value, const TVynRecord* source) const {
  if (value.IsNull()) return {};
  if (VynTextTypes.Has(fDataType)) {
    return fDisplayMask.isEmpty() ? value.ToString() : FormatMaskText(fDisplayMask, value.ToString());
  }
  if (VynNumericTypes.Has(fDataType)) return DisplayNumeric(*this, value, source);
  if (VynDateTimeTypes.Has(fDataType)) return DisplayDateTime(*this, value.ToDateTime());
  if (fDataType == dtBoolean) return DisplayBoolean(*this, value.ToBool());
  if (fDataType != dtCustomData) return {};
  return fCustomData ? fCustomData->Format(this, source, value.ToObject().get()) : "<custom>";
}

bool TVynColumn::ShowsNumber() const {
  return (VynNumericTypes + VynDateTimeTypes).Has(fDataType) && (!fFormatter || fFormatter->WritesNumbers());
}

int TVynColumn::DisplayWidth() const {
  const auto digits = [this](int most) { return std::min(fLength > 0 ? fLength : MaxDisplayWidth, most); };
  switch (fDataType) {
    case dtBoolean: return 5;
    case dtShort: return digits(4);
    case dtSmall: return digits(6);
    case dtInteger: return digits(11);
    case dtInt64: return digits(21);
    case dtByte: return digits(3);
    case dtWord: return digits(5);
    case dtCardinal: return digits(10);
    case dtUInt64: return digits(20);
    case dtDouble:
    case dtCurrency:
    case dtFixed:
      return std::min(digits(fPrecision > 0 ? fPrecision : fDataType == dtDouble ? 16 : 20) + 2, MaxDisplayWidth);
    case dtDateTime: return 27;
    case dtDate: return 10;
    case dtTime: return 8;
    default: return VynTextTypes.Has(fDataType) ? std::min(fLength, MaxDisplayWidth) : 20;
  }
}

}  // namespace salvent
