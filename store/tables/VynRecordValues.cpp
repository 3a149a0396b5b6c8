#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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
  if (column->IsPlain()) return column->ReadSlot(BufferOf(column));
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
  return !column->HasValue(FlagsBuffer());
}

Variant TVynRecord::GetOldC(const TVynColumn* column) const {
  if (!HasOldValues()) VynError("RecordStateInvalid");
  const TOldValues old(*this);
  return GetDataC(column);
}

void TVynRecord::MarkWritten(const TVynColumn* column) {
  if (fTable->fEdited == this) fTable->fWritten |= std::uint64_t{1} << (column->Index() & 63);
}

bool TVynRecord::IsChanged(const TVynColumn* column) const {
  if (!HasOldValues()) return true;
  // The table's account of the columns written in its latest edit answers for most columns without reading the
  // buffers. The copy that an edit makes holds each object anew, in other bytes.
  if (fTable->fEdited == this && column->IsPlain() && column->DataType() != dtCustomData &&
      (fTable->fWritten >> (column->Index() & 63) & 1) == 0)
    return false;
  return IsChangedInBuffers(column);
}

bool TVynRecord::IsChangedInBuffers(const TVynColumn* column) const {
  const TVynDataType type = column->DataType();
  // A slot that the edit's copy shares with the stored buffer is that which the edit didn't write.
  if (column->IsPlain() && !TVynBufferPool::Holds(fBuffer.Proposed, column->DataOffset() + column->DataSize()))
    return false;
  // A slot with the same bytes holds the same value, and a fixed one with other bytes another; different bytes of a
  // char slot may still end in the same text.
  if (column->IsPlain() && (type == dtChar || !VynTextTypes.Has(type))) {
    const bool had = column->HasValue(fBuffer.Original);
    if (had != column->HasValue(fBuffer.Proposed)) return true;
    const int offset = column->DataOffset();
    if (!had || SameBytes(fBuffer.Original + offset, fBuffer.Proposed + offset, column->DataSize())) return false;
    if (type != dtChar) return true;
  }
  return IsChangedAsRead(column);
}

bool TVynRecord::IsChangedAsRead(const TVynColumn* column) const {
  const TVynDataType type = column->DataType();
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

namespace {

/// Whether the slots of the type hold values of a fixed size.
constexpr bool HoldsFixedSize(TVynDataType type) {
  switch (type) {
    case dtUnknown:
    case dtChar:
    case dtExtended:
    case dtAnsiString:
    case dtWideString:
    case dtMemoString:
    case dtCustomData: return false;
    default: return true;
  }
}

/// Copies a length of one to two widths in two pieces of the width, one from each end, which overlap unless the length
/// is two widths. The source is read whole before anything is written, so that it may be the target.
template <std::size_t Width>
void CopyEnds(std::byte* target, const std::byte* source, std::size_t length) {
  std::array<std::byte, Width> head;
  std::array<std::byte, Width> tail;
  std::memcpy(head.data(), source, Width);
  std::memcpy(tail.data(), source + length - Width, Width);
  std::memcpy(target, head.data(), Width);
  std::memcpy(target + length - Width, tail.data(), Width);
}

/// The same with zeros.
template <std::size_t Width>
void ClearEnds(std::byte* target, std::size_t length) {
  std::memset(target, 0, Width);
  std::memset(target + length - Width, 0, Width);
}

/// Copies a value of a fixed size, which may be the slot's own. A decimal's ten bytes go in two overlapping words.
void CopyFixed(std::byte* slot, const void* data, int size) {
  const auto copy = [&]<class T>(T value) {
    std::memcpy(&value, data, sizeof value);
    std::memcpy(slot, &value, sizeof value);
  };
  switch (size) {
    case 1: return copy(std::uint8_t{});
    case 2: return copy(std::uint16_t{});
    case 4: return copy(std::uint32_t{});
    case 8: return copy(std::uint64_t{});
    default:
      if (size > 8 && size <= 16) return CopyEnds<8>(slot, static_cast<const std::byte*>(data), size);
      std::memmove(slot, data, size);
  }
}

/// The longest slot of a text that is written without a call.
constexpr std::size_t ShortSlot = 32;

void CopyShort(std::byte* target, const std::byte* source, std::size_t length) {
  if (length >= 16) return CopyEnds<16>(target, source, length);
  if (length >= 8) return CopyEnds<8>(target, source, length);
  if (length >= 4) return CopyEnds<4>(target, source, length);
  if (length >= 2) return CopyEnds<2>(target, source, length);
  if (length == 1) *target = *source;
}

void ClearShort(std::byte* target, std::size_t length) {
  if (length >= 16) return ClearEnds<16>(target, length);
  if (length >= 8) return ClearEnds<8>(target, length);
  if (length >= 4) return ClearEnds<4>(target, length);
  if (length >= 2) return ClearEnds<2>(target, length);
  if (length == 1) *target = std::byte{};
}

/// A text, which may be the slot's own, and zeros for the rest of the slot.
void CopyText(std::byte* slot, TVynRawValue value, int size) {
  const auto* text = static_cast<const std::byte*>(value.Data);
  const auto length = static_cast<std::size_t>(value.Length);
  const auto room = static_cast<std::size_t>(size);
  if (room > ShortSlot) {
    std::memmove(slot, text, length);
    std::memset(slot + length, 0, room - length);
    return;
  }
  if (text < slot + room && slot < text + length) {
    CopyShort(slot, text, length);
    ClearShort(slot + length, room - length);
    return;
  }
  // Cleared whole first, a slot takes the same steps whatever the text's length, which leaves the processor one guess
  // rather than two.
  ClearShort(slot, room);
  CopyShort(slot, text, length);
}

}  // namespace

void TVynRecord::SetDataP(const TVynColumn* column, TVynRawValue value) {
  // The common case in a few steps: a value that fits a plain slot of the buffer being written, where no check could
  // fail.
  std::byte* const buffer = fBuffer.Proposed;
  if (value && value.Length >= 0 && buffer && !fReadsOriginal && !fRowFlags.Has(rfSwapped) &&
      (fRowState == rsDetached || fRowState == rsEditing) && column->IsPlain() && !column->IsLookupKey() &&
      !column->ReadOnly()) {
    std::byte* const slot = buffer + column->DataOffset();
    const int size = column->DataSize();
    const TVynDataType type = column->DataType();
    // Write has the copy that an edit writes take the slot's line.
    if (fBuffer.Original && !TVynBufferPool::Holds(buffer, column->DataOffset() + size))
      return WriteChecked(column, value);
    if (type == dtChar && value.Length <= column->Length()) {
      MarkWritten(column);
      column->SetHasValue(buffer, true);
      return CopyText(slot, value, size);
    }
    if (HoldsFixedSize(type) && (value.Length == 0 || value.Length == size)) {
      MarkWritten(column);
      column->SetHasValue(buffer, true);
      return CopyFixed(slot, value.Data, size);
    }
  }
  WriteChecked(column, value);
}

void TVynRecord::WriteChecked(const TVynColumn* column, TVynRawValue value) {
  CheckWrite(column);
  value = FitValue(column, value);
  // The slot of a delayed column, which alone is written by force, is in every buffer.
  if ((fBuffer.Proposed && !fReadsOriginal) || fRowState == rsForced) {
    Write(column, value);
  } else {
    WriteInPlace(column, value);
  }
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
  // The old values of a post being announced may share slots with the buffer about to be written.
  if (fBuffer.Proposed && fBuffer.Original) TVynBufferPool::Complete(fBuffer.Proposed, fBuffer.Original);
  fTable->Buffers().WidenBuffer(fBuffer.Original);
  Write(column, copy.Raw());
  if (swapper) swapper->CommitUpdate(*this);
}

std::byte* TVynRecord::WritableBufferOf(const TVynColumn* column) {
  if (!fBuffer.Proposed || !fBuffer.Original || fReadsOriginal || fRowFlags.Has(rfSwapped)) return FindBuffer();
  TVynBufferPool::Take(fBuffer.Proposed, fBuffer.Original, column->DataOffset() + column->DataSize());
  return fBuffer.Proposed;
}

void TVynRecord::Write(const TVynColumn* column, TVynRawValue value) {
  MarkWritten(column);
  if (column->IsReference()) {
    std::byte* slot = FindBuffer() + column->DataOffset();
    value ? std::memmove(slot, value.Data, value.Length) : std::memset(slot, 0, column->ActualSize());
    column->SetHasValue(FindBuffer(), bool(value));
  } else if (column->IsLookupKey()) {
    WriteLookupKey(column, value);
  } else if (column->IsPlain()) {
    column->WriteSlot(WritableBufferOf(column), value);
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
