#include "store/tables/VynBuffers.h"

#include <algorithm>
#include <cstring>

#include "store/model/VynStrings.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

constexpr std::size_t MaxSpares = 4;
/// An edit's copy takes with the null flags the line that holds the first bytes after them, where an edit mostly
/// writes.
constexpr int FirstColumnBytes = 16;

}  // namespace

void TVynBufferPool::Deallocate(std::byte* buffer) {
  if (!IsLent(buffer)) delete[] (buffer - HeaderSize - HeldSize);
}

TVynBufferPool::~TVynBufferPool() {
  std::ranges::for_each(fSpares, Deallocate);
}

std::byte* TVynBufferPool::Allocate(int size) {
  if (!fSpares.empty() && SizeOf(fSpares.back()) == size) {
    std::byte* buffer = fSpares.back();
    fSpares.pop_back();
    SetHeldBytes(buffer, All);
    return buffer;
  }
  auto* block = new std::byte[HeldSize + HeaderSize + size];
  std::byte* const buffer = block + HeldSize + HeaderSize;
  SetHeldBytes(buffer, All);
  std::memcpy(buffer - HeaderSize, &size, HeaderSize);
  return buffer;
}

void TVynBufferPool::Recycle(std::byte* buffer) {
  if (IsLent(buffer) || SizeOf(buffer) != fTable.Columns().RecordSize()) return Deallocate(buffer);
  if (fSpares.size() < MaxSpares) return fSpares.push_back(buffer);
  Deallocate(std::exchange(fSpares.back(), buffer));
}

std::byte* TVynBufferPool::Duplicate(const std::byte* source, int size) {
  std::byte* buffer = Allocate(size);
  const int copied = std::min(size, SizeOf(source));
  std::memcpy(buffer, source, copied);
  if (copied < size) std::memset(buffer + copied, 0, size - copied);
  return buffer;
}

std::byte* TVynBufferPool::InitBuffer() {
  const int size = fTable.Columns().RecordSize();
  return static_cast<std::byte*>(std::memset(Allocate(size), 0, size));
}

int TVynBufferPool::BlockSize() const {
  return HeaderSize + fTable.Columns().RecordSize();
}

std::byte* TVynBufferPool::InitBuffer(std::byte* room) {
  const int size = fTable.Columns().RecordSize();
  const int header = size | Lent;
  std::memcpy(room, &header, HeaderSize);
  return static_cast<std::byte*>(std::memset(room + HeaderSize, 0, size));
}

std::byte* TVynBufferPool::CopyBuffer(const std::byte* source) {
  std::byte* buffer = Duplicate(source, fTable.Columns().RecordSize());
  for (const TVynColumn* column : fTable.Columns().CountedColumns()) {
    std::byte* slot = buffer + column->DataOffset();
    if (column->DataType() == dtCustomData) {
      auto object = BufferToIntf({slot});
      std::memset(slot, 0, column->DataSize());
      IntfToBuffer(slot, std::move(object));
    } else if (auto* text = TVynRawValue{slot}.As<TVynSharedText*>()) {
      text->AddRef();
    }
  }
  return buffer;
}

std::byte* TVynBufferPool::CopyForEdit(const std::byte* source) {
  // A slot that holds a text or an object by count, a lookup's and a delayed value's are written where they are read,
  // and a compact or swapped record's buffer doesn't hold every slot.
  const TVynColumnList& columns = fTable.Columns();
  const int size = columns.RecordSize();
  if (fTable.Swapper() || fTable.Options().Has(vtoStripNulls) || !columns.CountedColumns().empty() ||
      columns.Occurences().HasAny({coReference, coVirtualKey, coDelayedCalc}) || SizeOf(source) != size) {
    return CopyBuffer(source);
  }
  std::byte* const copy = Allocate(size);
  SetHeldBytes(copy, 0);
  TakeLines(copy, source, (columns.Count() + 7) / 8 + FirstColumnBytes);
  return copy;
}

void TVynBufferPool::TakeLines(std::byte* copy, const std::byte* source, int end) {
  constexpr int Line = 64;
  const int shift = static_cast<int>(reinterpret_cast<std::uintptr_t>(source) % Line);
  const int held = HeldBytes(copy);
  const int taken = std::min(((end - 1 + shift) / Line + 1) * Line - shift, SizeOf(copy));
  std::memcpy(copy + held, source + held, taken - held);
  SetHeldBytes(copy, taken);
}

void TVynBufferPool::Release(std::byte* buffer) {
  for (const TVynColumn* column : fTable.Columns().CountedColumns()) {
    if (column->DataOffset() < SizeOf(buffer)) column->WriteSlot(buffer, {});
  }
  Recycle(buffer);
}

void TVynBufferPool::ExchangeValues(std::byte*& kept, std::byte*& other) {
  // A slot holds its text or object by a pointer, which may move with the slot's other bytes.
  if (kept && other && SizeOf(kept) == SizeOf(other)) {
    // A copy for an edit trades only the bytes that it holds: the others' values are the same in both.
    const int held = HeldBytes(other);
    if (held < SizeOf(other)) return void(std::swap_ranges(kept, kept + held, other));
    std::swap_ranges(kept, kept + SizeOf(kept), other);
  } else {
    std::swap(kept, other);
  }
}

int TVynBufferPool::GetCompactRecordSize(const std::byte* buffer) const {
  const TVynColumnList& columns = fTable.Columns();
  if (!fTable.Options().Has(vtoStripNulls)) return columns.RecordSize();

  // Slots aren't in the order of the columns: that of a lookup column follows its key's.
  int size = (columns.Count() + 7) / 8;
  for (int index = columns.Count() - 1; index >= 0; --index) {
    const TVynColumn* column = columns[index];
    if (column->HasValue(buffer) || !column->AllowNull() || column->Occurences().Has(coDelayedCalc)) {
      size = std::max(size, (column->Occurences().Has(coVirtualKey) ? column->TargetField() : column)->SlotEnd());
      if (!columns.Occurences().Has(coReference)) break;
    }
  }
  return std::min(size + size % 2, columns.RecordSize());
}

void TVynBufferPool::CompactBuffer(std::byte*& buffer) {
  Resize(buffer, GetCompactRecordSize(buffer));
}

void TVynBufferPool::WidenBuffer(std::byte*& buffer) {
  Resize(buffer, fTable.Columns().RecordSize());
}

void TVynBufferPool::Resize(std::byte*& buffer, int size) {
  if (size != SizeOf(buffer)) Recycle(std::exchange(buffer, Duplicate(buffer, size)));
}

}  // namespace salvent
