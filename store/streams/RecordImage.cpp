#include "store/streams/RecordImage.h"

#include <cstring>

#include <QScopeGuard>

#include "store/streams/StreamCoding.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

void ClearCountedSlots(const TVynTable& table, std::byte* buffer, int size) {
  for (const TVynColumn* column : table.Columns().CountedColumns()) {
    if (column->DataOffset() < size) std::memset(buffer + column->DataOffset(), 0, column->DataSize());
  }
}

bool FitsLayout(const TVynColumn& column, const std::byte* buffer, int size) {
  if (!column.HasValue(buffer) || column.ActualSize() == 0) return true;
  if (column.SlotEnd() > size) return false;
  return column.IsReference() || !VynTextTypes.Has(column.DataType()) ||
         column.ReadSlot(buffer).Length <= column.Length();
}

}  // namespace

std::vector<std::byte> MakeRecordImage(TVynTable& table, const std::byte* buffer) {
  const int size = table.Buffers().GetCompactRecordSize(buffer);
  std::vector<std::byte> image(buffer, buffer + size);
  ClearCountedSlots(table, image.data(), size);
  return image;
}

void ReadRecordImage(QIODevice& stream, const TVynTable& table, std::byte* buffer, int size) {
  const TVynColumnList& columns = table.Columns();
  if (size < (columns.Count() + 7) / 8 || size > columns.RecordSize()) VynError("StreamReadError");
  {
    // Also after a short read: freeing the buffer would take those bytes for addresses.
    const auto clearing = qScopeGuard([&] { ClearCountedSlots(table, buffer, size); });
    ReadBuffer(stream, buffer, size);
  }
  for (int index = 0; index < columns.Count(); ++index) {
    if (!FitsLayout(*columns[index], buffer, size)) VynError("StreamReadError");
  }
}

bool IsMemoColumn(const TVynColumn& column) {
  return column.DataType() == dtMemoString && !column.Occurences().HasAny({coReference, coVirtualKey});
}

void WriteMemo(QIODevice& stream, const TVynColumn& column, const std::byte* buffer) {
  WriteBlock(stream, column.ActualSize() > 0 ? column.ReadSlot(buffer).Ansi() : QByteArrayView());
}

void ReadMemo(QIODevice& stream, const TVynColumn& column, std::byte* buffer) {
  const QByteArray text = ReadBlock(stream);
  if (text.isEmpty() || column.ActualSize() == 0) return;
  if (text.size() > column.Length()) VynError("StreamReadError");
  column.WriteSlot(buffer, {text.constData(), static_cast<int>(text.size())});
}

}  // namespace salvent
