#include "store/export/VynDBaseExporter.h"

#include <algorithm>
#include <array>

#include "platform/Checked.h"
#include "platform/Clock.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

constexpr int MaxNameLength = 10;
constexpr int MaxFieldLength = 255;
constexpr int MaxDecimals = 15;

struct TDbfHeader {
  std::uint8_t Version = 3;
  std::uint8_t Year;  ///< Since 2000.
  std::uint8_t Month;
  std::uint8_t Day;
  std::int32_t NumRecs;
  std::uint16_t HeadLen;
  std::uint16_t RecLen;
  std::array<char, 17> Reserved{};
  std::uint8_t LangDrv = 0x26;  ///< Code page 866
  std::uint16_t Labeled = 0;
};

struct TDbfDescriptor {
  std::array<char, 11> Name{};
  char Type;
  std::uint32_t Data = 0;
  std::uint8_t Length;
  std::uint8_t Decimals;
  std::array<char, 14> Reserved{};
};
static_assert(sizeof(TDbfHeader) == 32 && sizeof(TDbfDescriptor) == 32);

QByteArrayView BytesOf(const auto& block) {
  return {reinterpret_cast<const char*>(&block), sizeof block};
}

/// The field for a column, without a name; `rowDecimals` serve a number that has none of its own.
TDbfField FieldFor(const TVynColumn& column, int rowDecimals) {
  const auto field = [](char type, int length, int decimals = 0) {
    return TDbfField{
        {}, type, static_cast<std::uint8_t>(std::min(length, MaxFieldLength)), static_cast<std::uint8_t>(decimals)};
  };
  const TVynDataType type = column.DataType();
  if (VynTextTypes.Has(type) || type == dtCustomData) return field('C', column.Length());
  if (VynIntegerTypes.Has(type)) return field('N', column.DisplayWidth());
  if (VynNumericTypes.Has(type))
    return field('N', column.DisplayWidth(), column.Decimals() > 0 ? column.Decimals() : rowDecimals);
  switch (type) {
    case dtBoolean: return field('L', 1);
    case dtDateTime: return field('C', 19);
    case dtDate: return field('D', 8);
    case dtTime: return field('C', 8);
    default: VynError("DataTypeUnsupported");
  }
}

}  // namespace

TVynDBaseExporter::TVynDBaseExporter(TVynView* source, const QStringList& fields, const QStringList& hidden,
                                     const QStringList& naming)
    : TVynExporter(source, fields, hidden, naming) {
  UseFixedFormat("yyyy/mm/dd", u'.');
  StructureDB();
}

TVynDBaseExporter::TVynDBaseExporter(TVynExportColumns columns, TVynView* source)
    : TVynExporter(std::move(columns), source) {}

void TVynDBaseExporter::StructureDB() {
  int rowDecimals = 0;
  for (const TVynRecord* record : fSource->Records()) rowDecimals = std::max(rowDecimals, record->Decimals());
  for (const TVynColumn* column : fFields) {
    TDbfField field = FieldFor(*column, rowDecimals);
    // A decimal column that shows each value with its own digits gets a field wide enough for the longest, so that
    // no digit is rounded away.
    if (column->DataType() == dtFixed && column->Decimals() < 0) {
      int decimals = field.Decimals;
      for (const TVynRecord* record : fSource->Records()) {
        if (!record->GetIsNullC(column)) decimals = std::max<int>(decimals, record->AsFixed(column).Scale);
      }
      field.Decimals = static_cast<std::uint8_t>(std::max(0, std::min({decimals, MaxDecimals, field.Length - 2})));
    }
    field.Name = UniqueDbfFieldName(column->Name());
    fDbfFields.push_back(field);
  }
}

QString TVynDBaseExporter::UniqueDbfFieldName(const QString& name) const {
  QString result = name.left(MaxNameLength);
  for (int number = 2; std::ranges::count(fDbfFields, result, &TDbfField::Name) > 0; ++number) {
    const QString suffix = QString::number(number);
    result = name.left(MaxNameLength - suffix.size()) + suffix;
  }
  return result;
}

int TVynDBaseExporter::CountRecords() const {
  int count = 0;
  for (int row = fRowLo; row <= fRowHi; ++row) count += RecordAccepted(fSource->Records()[row]);
  return count;
}

void TVynDBaseExporter::WritePrefix() {
  fEncoding = TCodePage::Oem866;
  int recordLength = 1;
  for (const TDbfField& field : fDbfFields) recordLength += field.Length;
  const QDate today = ToQDate(Today());
  fOutput.append(BytesOf(TDbfHeader{
      .Year = static_cast<std::uint8_t>(today.year() - 2000),
      .Month = static_cast<std::uint8_t>(today.month()),
      .Day = static_cast<std::uint8_t>(today.day()),
      .NumRecs = CountRecords(),
      .HeadLen = CheckedCast<std::uint16_t>(sizeof(TDbfHeader) + fDbfFields.size() * sizeof(TDbfDescriptor) + 1),
      .RecLen = CheckedCast<std::uint16_t>(recordLength),
  }));
  for (const TDbfField& field : fDbfFields) {
    TDbfDescriptor descriptor{.Type = field.Type, .Length = field.Length, .Decimals = field.Decimals};
    std::ranges::copy(ToAnsi(field.Name).left(descriptor.Name.size()), descriptor.Name.begin());
    fOutput.append(BytesOf(descriptor));
  }
  fOutput += '\r';
}

void TVynDBaseExporter::WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) {
  const TDbfField& field = fDbfFields[cell.x()];
  const TVynDataType type = column->DataType();
  const TVynRawValue value = record->GetDataP(column);
  if (!value || (!ShowZeroes && IsSuppressedZero(column, value))) return WriteText(field, {});
  if (field.Type == 'D' && (type == dtDate || type == dtDateTime)) {
    return WriteText(field, FormatDateTime("yyyymmdd", BufferToVar(type, value).ToDateTime()));
  }
  const QString text = FormatBuffer(value, type, {field.Length, field.IsNumeric() ? field.Decimals : 0});
  field.IsNumeric() || VynNumericTypes.Has(type) ? WriteNumber(field, text) : WriteText(field, text);
}

void TVynDBaseExporter::WriteText(const TDbfField& field, const QString& text) {
  fOutput += Encode(text, fEncoding).leftJustified(field.Length, ' ', true);
}

void TVynDBaseExporter::WriteNumber(const TDbfField& field, const QString& text) {
  if (text.size() > field.Length) return WriteText(field, QString(field.Length, u'*'));
  WriteText(field, field.IsNumeric() ? text.rightJustified(field.Length) : text);
}

}  // namespace salvent
