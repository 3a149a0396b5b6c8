#include "store/import/ImportValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/DateTime.h"
#include "platform/Format.h"
#include "platform/FormatSettings.h"
#include "store/import/ImportTexts.h"
#include "store/import/ImportTypes.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"

namespace salvent {
namespace {

constexpr QChar Quote = u'"';

/// Where the quote is that closes the one with which the text begins; -1 without either.
qsizetype FindClosingQuote(QStringView text) {
  if (!text.startsWith(Quote)) return -1;
  qsizetype at = text.indexOf(Quote, 1);
  while (at >= 0 && text.sliced(at + 1).startsWith(Quote)) at = text.indexOf(Quote, at + 2);
  return at;
}

bool IsFloating(const Variant& value) {
  return value.Type() == varSingle || value.Type() == varDouble || value.Type() == varCurrency ||
         value.Type() == varDate;
}

/// With the locale's decimal separator, whichever the value was written with.
QString NumberText(const Variant& value) {
  if (IsFloating(value)) return FloatToStr(value.ToDouble());
  QString text = value.ToString();
  const QChar separator = FormatSettings().DecimalSeparator;
  if (const qsizetype at = text.indexOf(separator == u'.' ? u',' : u'.'); at >= 0) text[at] = separator;
  return text;
}

/// A column without a length takes any integer part.
void CheckDigits(const QString& text, int length, int decimals) {
  const qsizetype point = text.indexOf(FormatSettings().DecimalSeparator) + 1;
  if (point > 0 && text.size() - point > decimals) throw EImportColumnError(iidImportDecimOvf());
  if (length > 0 && (point > 0 ? point : text.size()) > length - decimals + 1) {
    throw EImportColumnError(iidImportIntegerOvf());
  }
}

/// Files that other programs share write dates in the regional conventions; a date in the terminal's own is read too.
/// A number of days beyond the years that a date can have is refused, rather than shown as the last of them.
TDateTime ToDate(const Variant& value) {
  if (TDateTime date = 0; value.IsString() && TryStrToDateTime(value.ToString(), date, RegionalFormatSettings())) {
    return date;
  }
  const TDateTime date = value.ToDateTime();
  if (!IsWithinDateRange(date)) throw EImportColumnError(iidBadValue());
  return date;
}

Variant ToNumber(const TVynRecord& row, const TVynColumn& column, const Variant& value) {
  const QString text = NumberText(value);
  const int decimals = column.Attributes().Has(caRowDecimals) ? row.Decimals() : column.Decimals();
  if (decimals >= 0) CheckDigits(text, column.Length(), decimals);
  if (column.DataType() == dtFixed) return VarIsFixed(value) ? value : StrToFixed(text);
  return decimals < 0 && IsFloating(value) ? value.ToDouble() : StrToFloat(text);
}

/// What a column of a whole-number type holds: the store would keep only the low bits of a number beyond it.
std::pair<std::int64_t, std::int64_t> IntegerRange(TVynDataType type) {
  const auto range = []<class T>(T) -> std::pair<std::int64_t, std::int64_t> {
    return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
  };
  switch (type) {
    case dtShort: return range(std::int8_t{});
    case dtByte: return range(std::uint8_t{});
    case dtSmall: return range(std::int16_t{});
    case dtWord: return range(std::uint16_t{});
    case dtInteger: return range(std::int32_t{});
    case dtCardinal: return range(std::uint32_t{});
    default: return range(std::int64_t{});
  }
}

/// A number with a fraction is refused for a whole-number column, rather than stored rounded: a packet's 10,5 lots
/// would otherwise become 10. A fraction of zeros, in either decimal mark, changes nothing and is taken; the digits
/// are read as they stand, since a floating number keeps only the first sixteen or so.
Variant WholeNumber(const Variant& value) {
  std::int64_t integer = 0;
  if (!value.IsString() || TryStrToInt64(value.ToString(), integer)) return value;
  const QString text = NumberText(value);
  double number = 0;
  if (!TryStrToFloat(text, number) || !std::isfinite(number)) return value;
  if (const qsizetype point = text.indexOf(FormatSettings().DecimalSeparator);
      point > 0 && TryStrToInt64(text.first(point), integer)) {
    const QStringView fraction = QStringView(text).sliced(point + 1);
    if (std::ranges::all_of(fraction, [](QChar digit) { return digit.isDigit(); })) {
      if (fraction.count(u'0') != fraction.size()) throw EImportColumnError(iidImportDecimOvf());
      return integer;
    }
  }
  if (number != std::trunc(number)) throw EImportColumnError(iidImportDecimOvf());
  return std::abs(number) < 0x1p63 ? Variant(static_cast<std::int64_t>(number)) : value;
}

/// A number that the file holds for a column too narrow for it is refused, rather than stored as another.
void CheckIntegerRange(TVynDataType type, const Variant& value) {
  std::int64_t number = 0;
  try {
    number = value.ToInt64();
  } catch (const Exception&) {
    return;  // The store refuses what isn't a number at all.
  }
  const auto [least, most] = IntegerRange(type);
  if (number < least && least == 0) throw EImportColumnError(iidBadValue());
  if (number < least || number > most) throw EImportColumnError(iidImportIntegerOvf());
}

}  // namespace

Variant TakeNextValue(QStringView& line, QChar delimiter) {
  const qsizetype closing = FindClosingQuote(line);
  const bool isOpen = closing < 0 && line.startsWith(Quote);
  const qsizetype end = isOpen ? -1 : line.indexOf(delimiter, closing + 1);
  const QStringView text = end < 0 ? line : line.first(end);
  line = end < 0 ? QStringView() : line.sliced(end + 1);

  if (closing >= 0) return text.sliced(1, closing - 1).toString().replace("\"\"", "\"");
  if (text.count(u' ') == text.size()) return Null;
  return text.toString();
}

void StoreImportedValue(TVynRecord& row, const TVynColumn& column, const Variant& value) {
  const TVynDataType type = column.DataType();
  if (type == dtBoolean) return row.SetDataC(&column, value.ToString() == "Y");
  if (VynDateTimeTypes.Has(type)) return row.SetDataC(&column, Variant::Date(ToDate(value)));
  if ((VynNumericTypes - VynIntegerTypes).Has(type)) return row.SetDataC(&column, ToNumber(row, column, value));
  if (type == dtCustomData) {
    if (column.CustomData()) row.SetDataC(&column, Variant::Object(column.CustomData()->FromVariant(&column, value)));
    return;
  }
  const bool isWhole = VynIntegerTypes.Has(type);
  const Variant stored = isWhole ? WholeNumber(value) : value;
  if (isWhole) CheckIntegerRange(type, stored);
  if (column.Length() > 0 && value.ToString().size() > column.Length()) throw EImportColumnError(iidImportLengthOvf());
  row.SetDataC(&column, stored);
}

}  // namespace salvent
