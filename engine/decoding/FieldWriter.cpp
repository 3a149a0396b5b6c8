#include "engine/decoding/FieldWriter.h"

#include "engine/decoding/FieldText.h"
#include "foundation/utils/NumberText.h"
#include "store/VynData.h"

namespace salvent {

namespace {

template <class T>
void Put(TVynRecord& row, const TVynColumn* column, const T& value) {
  row.SetDataP(column, {&value, sizeof value});
}

void PutText(TVynRecord& row, const TVynColumn* column, std::string_view text) {
  if (!VynAnsiTypes.Has(column->DataType())) return row.SetDataC(column, QByteArray(text.data(), std::ssize(text)));
  row.SetDataP(column, {text.data(), static_cast<int>(text.size())});
}

void PutInteger(TVynRecord& row, const TVynColumn* column, std::string_view text) {
  switch (column->DataType()) {
    case dtSmall: return Put(row, column, static_cast<std::int16_t>(StrToIntPChar(text, 0)));
    case dtInteger: return Put(row, column, StrToIntPChar(text, 0));
    case dtCardinal: return Put(row, column, EStrToUIntPChar(text, 0));
    default: return Put(row, column, StrToInt64PChar(text));
  }
}

void PutDecimal(TVynRecord& row, const TKelmaField& field, TFixed value, const TKelmaSecurityProps& props) {
  const TVynColumn* column = field.VynColumn;
  switch (column->DataType()) {
    case dtCurrency: return Put(row, column, FixedToCurrency(value));
    case dtDouble: return Put(row, column, FixedToDouble(value));
    default:
      return Put(row, column, field.Flags.Has(kffMinStepDecimals) ? FixedCompact(value, props.MinStepDecimals) : value);
  }
}

TFixed ImpliedPoint(std::string_view text, int decimals) {
  return {text.size() >= 10 ? StrToInt64PChar(text) : StrToIntPChar(text, 0), decimals};
}

void PutFloatPoint(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps& props) {
  const std::optional<TFixed> value = EStrToFixedPChar(text);
  if (!value) return row.SetNullC(field.VynColumn);
  const bool divided = field.Flags.Has(kffQuantity) && props.LotDivider > 1;
  PutDecimal(row, field, divided ? FixedDivByInt(*value, props.LotDivider) : *value, props);
}

/// "yyyymmddhhnnss"
void PutDateTime(TVynRecord& row, const TVynColumn* column, std::string_view text) {
  const std::optional<std::int32_t> day = TEDateToVynDate(text.substr(0, 8));
  if (!day) return;
  Put(row, column, IncMilliSecond(*day - VynDateDelta, TETimeToVynTime(text.substr(8))));
}

void Decode(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps& props) {
  const TVynColumn* column = field.VynColumn;
  switch (field.Type) {
    case ftInteger: return PutInteger(row, column, text);
    case ftFixed: return PutDecimal(row, field, ImpliedPoint(text, field.Decimals), props);
    case ftFloat: return PutDecimal(row, field, ImpliedPoint(text, props.Decimals), props);
    case ftFloatPoint: return PutFloatPoint(row, field, text, props);
    case ftDate:
      if (const std::optional<std::int32_t> day = TEDateToVynDate(text)) Put(row, column, *day);
      return;
    case ftTime: return Put(row, column, TETimeToVynTime(text));
    case ftBitStr: return row.SetDataC(column, BitStrToInt(text));
    case ftBoolean: return Put(row, column, StrToBoolPChar(text));
    case ftDateTime: return PutDateTime(row, column, text);
    default: return PutText(row, column, text);
  }
}

/// An empty key is a value like any other, so that it can be looked up.
bool MeansNull(const TKelmaField& field, std::string_view text) {
  return text.empty() && (!field.Flags.HasAny({kffKey, kffLookup}) || field.Options.Has(kfoWantNulls));
}

template <class T, T (*Read)(std::string_view)>
void WriteNewNumber(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps&) {
  if (!MeansNull(field, text)) Put(row, field.VynColumn, Read(text));
}

std::int16_t ReadSmall(std::string_view text) {
  return static_cast<std::int16_t>(StrToIntPChar(text, 0));
}

std::int32_t ReadInteger(std::string_view text) {
  return StrToIntPChar(text, 0);
}

std::uint32_t ReadCardinal(std::string_view text) {
  return EStrToUIntPChar(text, 0);
}

void WriteNewText(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps&) {
  if (!MeansNull(field, text)) row.SetDataP(field.VynColumn, {text.data(), static_cast<int>(text.size())});
}

void WriteNewDate(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps&) {
  if (MeansNull(field, text)) return;
  if (const std::optional<std::int32_t> day = TEDateToVynDate(text)) Put(row, field.VynColumn, *day);
}

void WriteNothing(TVynRecord&, const TKelmaField&, std::string_view, const TKelmaSecurityProps&) {}

}  // namespace

TNewFieldWriter NewFieldWriter(const TKelmaField& field) {
  const TVynColumn* column = field.VynColumn;
  if (!column) return WriteNothing;
  if (field.ChangeColumn) return WriteNewField;
  const TVynDataType type = column->DataType();
  switch (field.Type) {
    case ftChar: return VynAnsiTypes.Has(type) ? WriteNewText : WriteNewField;
    case ftInteger:
      switch (type) {
        case dtSmall: return WriteNewNumber<std::int16_t, ReadSmall>;
        case dtInteger: return WriteNewNumber<std::int32_t, ReadInteger>;
        case dtCardinal: return WriteNewNumber<std::uint32_t, ReadCardinal>;
        default: return WriteNewNumber<std::int64_t, StrToInt64PChar>;
      }
    case ftTime: return WriteNewNumber<std::int32_t, TETimeToVynTime>;
    case ftDate: return WriteNewDate;
    default: return WriteNewField;
  }
}

void WriteNewField(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps& props) {
  if (!field.VynColumn || MeansNull(field, text)) return;
  Decode(row, field, text, props);
  if (field.ChangeColumn && field.Type == ftChar) PutText(row, field.ChangeColumn, text);
}

void UpdateField(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps& props) {
  if (!field.VynColumn || field.Flags.Has(kffKey)) return;
  if (MeansNull(field, text)) {
    row.SetNullC(field.VynColumn);
    if (field.ChangeColumn) row.SetNullC(field.ChangeColumn);
    return;
  }
  Decode(row, field, text, props);
  if (field.ChangeColumn && IsNumberType(field.Type)) {
    row.SetDataC(field.ChangeColumn, row.GetDataC(field.VynColumn) - row.GetOldC(field.VynColumn));
  }
}

}  // namespace salvent
