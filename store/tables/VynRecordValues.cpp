#include <algorithm>

#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynRowComparer.h"

namespace salvent {

const TVynColumn* TVynRecord::ColumnAt(int index) const {
  return fTable->Columns()[index];
}

const TVynColumn* TVynRecord::ColumnNamed(QAnyStringView name) const {
  return fTable->Columns().GetName(name);
}

TVynRawValue TVynRecord::GetDataP(const TVynColumn* column) const {
  if (column->IsPlain()) return column->ReadSlot(FindBuffer());
  if (column->Occurences().Has(coDontStore)) return CalculateRaw(column);
  if (!column->Occurences().Has(coDelayedCalc)) return ReadThroughReference(column);
  const_cast<TVynRecord*>(this)->RefreshDelayed(column);  // Only its cache changes.
  return column->ReadSlot(FindBuffer());
}

Variant TVynRecord::GetDataC(const TVynColumn* column) const {
  if (column->Occurences().Has(coDontStore)) return CalculateColumn(column);
  return BufferToVar(column->DataType(), GetDataP(column));
}

bool TVynRecord::GetIsNullC(const TVynColumn* column) const {
  if (column->Occurences().Has(coDontStore)) return CalculateColumn(column).IsNull();
  return !column->HasValue(FindBuffer());
}

Variant TVynRecord::GetOldC(const TVynColumn* column) const {
  if (!HasOldValues()) VynError("RecordStateInvalid");
  const TOldValues old(*this);
  return GetDataC(column);
}

bool TVynRecord::IsChanged(const TVynColumn* column) const {
  if (!HasOldValues()) return true;
  const TVynDataType type = column->DataType();
  // A fixed slot with the same bytes holds the same value. Different bytes of a char slot may still end in the same
  // text.
  if (column->IsPlain() && (type == dtChar || !VynTextTypes.Has(type))) {
    const bool had = column->HasValue(fBuffer.Original);
    if (had != column->HasValue(fBuffer.Proposed)) return true;
    const int offset = column->DataOffset();
    if (!had || SameBytes(fBuffer.Original + offset, fBuffer.Proposed + offset, column->DataSize())) return false;
    if (type != dtChar) return true;
  }
  if (column->IsPlain()) return !SameData(type, column->ReadSlot(fBuffer.Original), column->ReadSlot(fBuffer.Proposed));
  const TVynValueBuffer present(type, GetDataP(column));
  const TOldValues old(*this);
  return !SameData(type, present.Raw(), GetDataP(column));
}

QString TVynRecord::Format(const TVynColumn* column) const {
  const TVynRawValue raw = GetDataP(column);
  if (!raw) return raw.Length == TVynRawValue::Unresolved ? GetMessageText("UnresolvedLookup") : QString();
  const Variant value = BufferToVar(column->DataType(), raw);
  return column->Formatter() ? column->Formatter()->Format(column, this, value) : column->FormatValue(value, this);
}

void TVynRecord::SetDataC(const TVynColumn* column, const Variant& value) {
  if (column->IsReference() && VarAssigned(value)) return CheckWrite(column);
  if (column->DataType() == dtUnknown || column->DataType() == dtExtended) VynError("DataTypeUnsupported");
  if (const std::optional<TVynNumber> number = VarToNumber(column->DataType(), value))
    return SetDataP(column, number->Raw());
  SetDataP(column, VarToBuffer(column->DataType(), value).Raw());
}

void TVynRecord::SetDataP(const TVynColumn* column, TVynRawValue value) {
  if (WriteDirect(column, value)) return;
  CheckWrite(column);
  value = FitValue(column, value);
  // The slot of a delayed column, which alone is written by force, is in every buffer.
  if ((fBuffer.Proposed && !fReadsOriginal) || fRowState == rsForced) {
    Write(column, value);
  } else {
    WriteInPlace(column, value);
  }
}

/// The common case of SetDataP in a few steps: a value that fits a plain slot of the buffer being written, where no
/// check could fail. Answers false, having written nothing, for any other case.
bool TVynRecord::WriteDirect(const TVynColumn* column, TVynRawValue value) {
  if (!value || value.Length < 0 || !fBuffer.Proposed || fReadsOriginal || fRowFlags.Has(rfSwapped)) return false;
  if ((fRowState != rsDetached && fRowState != rsEditing) || !column->IsPlain() || column->IsLookupKey() ||
      column->ReadOnly()) {
    return false;
  }
  std::byte* const slot = fBuffer.Proposed + column->DataOffset();
  const int size = column->DataSize();
  switch (column->DataType()) {
    case dtChar:
      if (value.Length > column->Length()) return false;
      std::memmove(slot, value.Data, value.Length);
      std::memset(slot + value.Length, 0, size - value.Length);
      break;
    case dtUnknown:
    case dtExtended:
    case dtAnsiString:
    case dtWideString:
    case dtMemoString:
    case dtCustomData: return false;
    default:
      if (value.Length != 0 && value.Length != size) return false;
      std::memmove(slot, value.Data, size);
  }
  column->SetHasValue(fBuffer.Proposed, true);
  return true;
}

void TVynRecord::CheckWrite(const TVynColumn* column) const {
  if (!fTable->ViewsAreLive() || TVynRecordStates{rsDefaults, rsCalculate, rsForced}.Has(fRowState)) return;
  if (fRowState != rsDetached && fRowState != rsEditing) VynError("CannotModifyRecord");
  if (column->ReadOnly()) VynError("ColumnReadonly", column->Name());
}

TVynRawValue TVynRecord::FitValue(const TVynColumn* column, TVynRawValue value) const {
  if (!value) return {};
  if (VynTextTypes.Has(column->DataType()) && !column->IsReference()) {
    if (value.Length > column->Length() && !column->Attributes().Has(caAutoTrim) &&
        !column->Occurences().Has(coDontStore)) {
      VynError("DataBufferOverflow", fTable->Name(), column->Name());
    }
    return {value.Data, std::clamp(value.Length, 0, column->Length())};
  }
  const int size = column->IsReference() ? column->ActualSize() : column->DataSize();
  if (value.Length != 0 && value.Length != size) VynError("DataBufferMismatch", fTable->Name(), column->Name());
  return {value.Data, size};
}

/// Writes a record of the table outside an edit, as a bulk load may. Its buffer may be compact or swapped out.
void TVynRecord::WriteInPlace(const TVynColumn* column, TVynRawValue value) {
  const TVynValueBuffer copy(column->IsReference() ? dtUnknown : column->DataType(), value);
  IVynSwapper* swapper = fRowFlags.Has(rfSwapped) ? fTable->Swapper() : nullptr;
  if (swapper) swapper->BeforeUpdate(*this);
  fTable->Buffers().WidenBuffer(fBuffer.Original);
  Write(column, copy.Raw());
  if (swapper) swapper->CommitUpdate(*this);
}

void TVynRecord::Write(const TVynColumn* column, TVynRawValue value) {
  if (column->IsReference()) {
    std::byte* slot = FindBuffer() + column->DataOffset();
    value ? std::memmove(slot, value.Data, value.Length) : std::memset(slot, 0, column->ActualSize());
    column->SetHasValue(FindBuffer(), bool(value));
  } else if (column->IsLookupKey()) {
    WriteLookupKey(column, value);
  } else if (!column->Occurences().Has(coDontStore)) {
    column->WriteSlot(FindBuffer(), value);
  }
  Stamp(column, fTable->fVersion);
}

int TVynRecord::SetValues(TVynValueSpan values) {
  const int count = static_cast<int>(values.size());
  for (int index = 0; index < count; ++index) {
    if (!values[index].IsEmpty()) SetDataI(index, values[index]);
  }
  return count;
}

void TVynRecord::CopyValueC(const TVynColumn* targetColumn, const TVynRecord* sourceRow,
                            const TVynColumn* sourceColumn) {
  if (targetColumn->IsReference()) return;
  if (HaveSameBufferForm(targetColumn->DataType(), sourceColumn->DataType())) {
    SetDataP(targetColumn, sourceRow->GetDataP(sourceColumn));
  } else {
    SetDataC(targetColumn, sourceRow->GetDataC(sourceColumn));
  }
}

bool TVynRecord::SameValueC(const TVynColumn* targetColumn, const TVynRecord* sourceRow,
                            const TVynColumn* sourceColumn) const {
  const TVynDataType type = targetColumn->DataType();
  if (!HaveSameBufferForm(type, sourceColumn->DataType())) {
    return GetDataC(targetColumn) == sourceRow->GetDataC(sourceColumn);
  }
  const TVynValueBuffer own(type, GetDataP(targetColumn));
  return SameData(type, own.Raw(), sourceRow->GetDataP(sourceColumn));
}

int TVynRecord::Compare(const TVynColumn* column, const TVynRecord* peer, TVynCompareOptions options) const {
  const TVynValueBuffer own(column->DataType(), GetDataP(column));
  return TVynColumnComparer({const_cast<TVynColumn*>(column)}, options)(own.Raw(), peer->GetDataP(column));
}

int TVynRecord::Compare(const TVynOrderColumnList* order, int count, const TVynRecord* peer,
                        TVynCompareOptions options) const {
  if (!order) {
    const TVynOrderColumnList all(*fTable);
    return Compare(&all, count, peer, options);
  }
  for (int index = 0; index < order->Count() && index != count; ++index) {
    const TVynOrderColumn& item = (*order)[index];
    const TVynValueBuffer own(item.Column->DataType(), GetDataP(item.Column));
    if (const int result = TVynColumnComparer(item, options)(own.Raw(), peer->GetDataP(item.Column))) return result;
  }
  return 0;
}

}  // namespace salvent
