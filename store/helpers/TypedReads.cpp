#include <cmath>

#include "platform/Checked.h"
#include "platform/CodePages.h"
#include "store/VynData.h"

namespace salvent {

namespace {

/// Null unless the column is given and of one of the types.
TVynRawValue Read(const TVynRecord& row, const TVynColumn* column, TVynDataTypes types) {
  return column && types.Has(column->DataType()) ? row.GetDataP(column) : TVynRawValue{};
}

std::int64_t IntegerOf(TVynDataType type, TVynRawValue value) {
  switch (type) {
    case dtShort: return value.As<std::int8_t>();
    case dtSmall: return value.As<std::int16_t>();
    case dtInteger: return value.As<std::int32_t>();
    case dtByte: return value.As<std::uint8_t>();
    case dtWord: return value.As<std::uint16_t>();
    case dtCardinal: return value.As<std::uint32_t>();
    case dtInt64:
    case dtUInt64: return value.As<std::int64_t>();
    default: return BufferToVar(type, value).ToInt64();
  }
}

}  // namespace

QChar TVynRecord::AsChar(const TVynColumn* column) const {
  const TVynRawValue value = Read(*this, column, VynTextTypes);
  if (!value || value.Length <= 0) return {};
  return column->DataType() == dtWideString ? QChar(value.As<char16_t>()) : AnsiToUnicode(value.As<char>());
}

QChar TVynRecord::AsChar(QAnyStringView name, QChar fallback) const {
  const TVynColumn* column = fTable->Columns().Find(name);
  return column ? AsChar(column) : fallback;
}

bool TVynRecord::AsBoolean(const TVynColumn* column, bool fallback) const {
  if (column && VynTextTypes.Has(column->DataType())) return AsChar(column) == u'Y';
  const TVynRawValue value = Read(*this, column, dtBoolean);
  return value ? value.As<std::uint8_t>() != 0 : fallback;
}

TDateTime TVynRecord::AsDate(const TVynColumn* column) const {
  const TVynRawValue value = Read(*this, column, {dtDateTime, dtDate});
  if (!value) return 0;
  return column->DataType() == dtDate ? double(value.As<std::int32_t>()) - VynDateDelta
                                      : std::trunc(value.As<double>());
}

TDateTime TVynRecord::AsTime(const TVynColumn* column) const {
  const TVynRawValue value = Read(*this, column, {dtDateTime, dtTime});
  if (!value) return 0;
  return std::fmod(column->DataType() == dtTime ? double(value.As<std::int32_t>()) / MSecsPerDay : value.As<double>(),
                   1);
}

double TVynRecord::AsDouble(const TVynColumn* column, double fallback) const {
  const TVynRawValue value = Read(*this, column, VynNumericTypes);
  if (!value) return fallback;
  switch (column->DataType()) {
    case dtDouble: return value.As<double>();
    case dtCurrency: return value.As<Currency>().ToDouble();
    case dtFixed: return FixedToDouble(value.As<TFixed>());
    default: return static_cast<double>(IntegerOf(column->DataType(), value));
  }
}

int TVynRecord::AsInteger(const TVynColumn* column, int fallback) const {
  const std::int64_t value = AsInt64(column, fallback);
  return column && column->DataType() == dtFixed ? static_cast<int>(value) : CheckedCast<int>(value);
}

std::int64_t TVynRecord::AsInt64(const TVynColumn* column, std::int64_t fallback) const {
  const TVynRawValue value = Read(*this, column, VynNumericTypes);
  return value ? IntegerOf(column->DataType(), value) : fallback;
}

TFixed TVynRecord::AsFixed(const TVynColumn* column, TFixed fallback) const {
  const TVynRawValue value = Read(*this, column, VynNumericTypes);
  if (!value) return fallback;
  switch (column->DataType()) {
    case dtDouble: return ToFixed(value.As<double>());
    case dtCurrency: return value.As<Currency>();
    case dtFixed: return value.As<TFixed>();
    default: return IntegerOf(column->DataType(), value);
  }
}

QString TVynRecord::AsString(const TVynColumn* column) const {
  if (!column) return {};
  return VynAnsiTypes.Has(column->DataType()) ? FromAnsi(GetDataP(column).Ansi()) : VarToStr(GetDataC(column));
}

Variant TVynRecord::Lookup(const TVynColumn* column) const {
  return column->LookupValue(GetDataC(column));
}

Variant TVynRecord::Lookup(const TVynColumn* column, QAnyStringView targetColumn) const {
  return column->LookupValue(GetDataC(column), targetColumn);
}

Variant TVynColumn::LookupValue(const Variant& value, QAnyStringView field) const {
  if (!IsLookupKey() || !MasterTable()) return value;
  const TVynColumn* result = MasterTable()->Columns().Find(field);
  const TVynRecord* master = result ? MasterTable()->Records().Find({value}) : nullptr;
  return master ? master->GetDataC(result) : value;
}

}  // namespace salvent
