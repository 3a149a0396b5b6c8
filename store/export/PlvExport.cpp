#include "store/export/PlvExport.h"

#include "store/tables/VynProvider.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

constexpr int SinglePrecision = 15;
constexpr int DoublePrecision = 18;

/// The store type as which a computed value is written; dtUnknown for one that is left out.
TVynDataType StoreTypeOf(const Variant& value) {
  if (value.IsString()) return dtAnsiString;
  if (IsIntegerType(value.Type())) return dtInt64;
  switch (value.Type()) {
    case varUInt64: return dtUInt64;
    case varSingle:
    case varDouble: return dtDouble;
    case varCurrency: return dtCurrency;
    case varFixed: return dtFixed;
    case varDate:
      return DateOf(value.ToDateTime()) == 0 ? dtTime : TimeOf(value.ToDateTime()) == 0 ? dtDate : dtDateTime;
    default: return dtUnknown;
  }
}

QString DateMask(const TDbfField& field, TVynDataType type) {
  if (field.Type == 'D') return "yyyymmdd";
  return type == dtTime ? "hh:mm:ss" : type == dtDate ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss";
}

}  // namespace

TVynExportColumns TPLVExportHelper::BuildFields(const TVynTable& table, const TPLVTableMapping& mapping) {
  TVynExportColumns columns;
  for (const TPLVFieldMapping& field : mapping.FieldMap) columns.push_back(table.Columns().Find(field.Expression));
  return columns;
}

TPLVExportHelper::TPLVExportHelper(const TVynTable& table, const TPLVTableMapping& mapping) {
  for (const TPLVFieldMapping& field : mapping.FieldMap) {
    const bool isColumn = table.Columns().Find(field.Expression);
    fFormulas.push_back(isColumn ? nullptr : ParseColumnExpression(field.Expression, table.Columns()));
  }
}

Variant TPLVExportHelper::Compute(int field, const TVynRecord* record) const {
  return fFormulas[field] ? fFormulas[field]->ValueAt(record) : Null;
}

TPLVTextExporter::TPLVTextExporter(TVynView* view, const TPLVTableMapping& mapping)
    : TVynTextExporter(TPLVExportHelper::BuildFields(*view->Table(), mapping), view), fHelper(*view->Table(), mapping) {
  fFormatSettings.ShortDateFormat = "dd/mm/yyyy";
  fFormatSettings.DateSeparator = u'.';
  fFormatSettings.LongTimeFormat = "hh:mm:ss";
  fFormatSettings.TimeSeparator = u':';
}

void TPLVTextExporter::WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) {
  if (column) return TVynTextExporter::WriteValue(cell, column, record);
  const Variant value = fHelper.Compute(cell.x(), record);
  const TVynDataType type = StoreTypeOf(value);
  if (type == dtUnknown) return;
  const int precision = value.Type() == varSingle ? SinglePrecision : DoublePrecision;
  Append(FormatBuffer(VarToBuffer(type, value).Raw(), type, {precision}));
}

TPLVDBaseExporter::TPLVDBaseExporter(TVynView* view, const TPLVTableMapping& mapping)
    : TVynDBaseExporter(TPLVExportHelper::BuildFields(*view->Table(), mapping), view),
      fHelper(*view->Table(), mapping) {
  UseFixedFormat("dd/mm/yyyy", u'.');
  ShowZeroes = true;
  for (const TPLVFieldMapping& field : mapping.FieldMap) fDbfFields.push_back(field.Field);
}

void TPLVDBaseExporter::WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) {
  if (column) return TVynDBaseExporter::WriteValue(cell, column, record);
  const TDbfField& field = fDbfFields[cell.x()];
  const Variant value = fHelper.Compute(cell.x(), record);
  const TVynDataType type = StoreTypeOf(value);
  if (VynNumericTypes.Has(type)) return WriteNumber(field, NumberText(field, value));
  if (VynDateTimeTypes.Has(type)) return WriteText(field, FormatDateTime(DateMask(field, type), value.ToDateTime()));
  WriteText(field, value.IsString() ? value.ToString() : QString());
}

/// A floating-point number keeps all its digits if they fit, and is otherwise rounded to the field's decimals.
QString TPLVDBaseExporter::NumberText(const TDbfField& field, const Variant& value) const {
  const TVynDataType type = StoreTypeOf(value);
  if (type == dtDouble) {
    const QString general = FloatToStrGeneral(value.ToDouble(), field.Length, fFormatSettings);
    if (general.size() <= field.Length) return general;
  }
  return FormatBuffer(VarToBuffer(type, value).Raw(), type, {field.Length, field.Decimals});
}

}  // namespace salvent
