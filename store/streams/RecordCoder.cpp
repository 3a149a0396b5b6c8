#include "store/streams/RecordCoder.h"

#include <cstring>

#include <QBuffer>

#include "store/streams/RecordImage.h"
#include "store/streams/StreamCoding.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

/// The characters before the first zero of a padded text; the size of any other value.
int LengthOfPadded(TVynDataType type, const QByteArray& bytes) {
  if (type == dtChar || type == dtAnsiString) return static_cast<int>(qstrlen(bytes.constData()));
  if (type != dtWideString) return static_cast<int>(bytes.size());
  const QStringView units(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
  return static_cast<int>(std::ranges::find(units, QChar()) - units.begin());
}

bool HoldsObject(const TVynColumn& column, const TVynRecord& record) {
  return column.DataType() == dtCustomData && column.HasValue(record.FindBuffer());
}

}  // namespace

TRecordCoder::TRecordCoder(TVynTable& table, QIODevice& stream)
    : fTable(table), fStream(stream), fStripsNulls(table.Options().Has(vtoStripNulls)) {
  for (const TVynColumn* column : table.Columns()) {
    if (IsMemoColumn(*column)) fMemos.push_back(column);
    if (column->Occurences().Has(coVirtualKey)) fVirtualKeys.push_back(column);
    if (column->Occurences().Has(coDelayedCalc)) fDelayed.push_back(column);
    if (column->IsReference() && !column->SourceField()->Occurences().Has(coVirtualKey)) fReferences.push_back(column);
  }
}

void TRecordCoder::Write(const TVynRecord& record) const {
  std::vector<std::byte> image = MakeRecordImage(fTable, record.FindBuffer());
  const int size = static_cast<int>(image.size());
  // A virtual key whose master record is gone has no value to write.
  for (const TVynColumn* key : fVirtualKeys) key->SetHasValue(image.data(), bool(record.GetDataP(key)));

  WriteEncodedInt(fStream, record.Decimals());
  WriteValue(fStream, (record.RowFlags() - rfSwapped).Bits());
  if (fStripsNulls) WriteEncodedInt(fStream, size);
  WriteBuffer(fStream, image.data(), size);
  for (const TVynColumn* memo : fMemos) {
    if (memo->DataOffset() < size) WriteMemo(fStream, *memo, record.FindBuffer());
  }
  for (const TVynColumn* key : fVirtualKeys) {
    if (key->HasValue(image.data())) WriteVirtualKey(record, *key);
  }
  if (fTable.Columns().Occurences().Has(coCustomData)) WriteObjects(record);
}

std::unique_ptr<TVynRecord> TRecordCoder::Read() const {
  auto record = fTable.NewRow(false);
  record->SetDecimals(ReadEncodedInt(fStream));
  record->SetRowFlags(TVynRecordFlags::FromBits(ReadValue<std::uint8_t>(fStream)));
  const int size = fStripsNulls ? ReadEncodedInt(fStream) : fTable.Columns().RecordSize();
  std::byte* const buffer = record->FindBuffer();
  ReadRecordImage(fStream, fTable, buffer, size);

  for (const TVynColumn* memo : fMemos) {
    if (memo->DataOffset() < size) ReadMemo(fStream, *memo, buffer);
  }
  // The table's version starts again, so a stamp from the stream could pass an outdated value off as fresh.
  for (const TVynColumn* column : fDelayed) std::memset(buffer + column->SlotEnd() - sizeof(int), 0xFF, sizeof(int));
  for (const TVynColumn* key : fVirtualKeys) ReadVirtualKey(*record, *key);
  for (const TVynColumn* reference : fReferences) record->RevalidateReference(reference);
  if (fTable.Columns().Occurences().Has(coCustomData)) ReadObjects(*record);
  return record;
}

void TRecordCoder::WriteVirtualKey(const TVynRecord& record, const TVynColumn& key) const {
  const QByteArrayView bytes = record.GetDataP(&key).Bytes(key.DataType());
  if (key.DataType() == dtMemoString) return WriteBlock(fStream, bytes);
  WriteBytes(fStream, bytes.toByteArray().leftJustified(key.DataSize(), '\0', true));
}

void TRecordCoder::ReadVirtualKey(TVynRecord& record, const TVynColumn& key) const {
  if (!key.HasValue(record.FindBuffer())) return record.SetNullC(&key);
  if (key.DataType() == dtCustomData) VynError("StreamReadError");
  const QByteArray bytes = key.DataType() == dtMemoString ? ReadBlock(fStream) : ReadBytes(fStream, key.DataSize());
  if (bytes.isEmpty()) return record.SetNullC(&key);
  record.SetDataP(&key, {bytes.constData(), LengthOfPadded(key.DataType(), bytes)});
}

void TRecordCoder::WriteObjects(const TVynRecord& record) const {
  QBuffer block;
  block.open(QIODevice::WriteOnly);
  for (const TVynColumn* column : fTable.Columns().CountedColumns()) {
    if (!HoldsObject(*column, record) || !column->CustomData()) continue;
    column->CustomData()->Save(block, column, &record, BufferToIntf(record.GetDataP(column)).get());
  }
  WriteBlock(fStream, block.data());
}

void TRecordCoder::ReadObjects(TVynRecord& record) const {
  QByteArray bytes = ReadBlock(fStream);
  QBuffer block(&bytes);
  block.open(QIODevice::ReadOnly);
  for (const TVynColumn* column : fTable.Columns().CountedColumns()) {
    if (!HoldsObject(*column, record)) continue;
    IVynCustomData* handler = column->CustomData();
    record.SetDataC(column, handler ? Variant::Object(handler->Load(block, column, &record)) : Null);
  }
}

}  // namespace salvent
