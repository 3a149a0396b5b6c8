#include "store/export/VynExcelExporter.h"

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"

namespace salvent {
namespace {

constexpr TText TooHugeExcelFile{
    "Vyn.Errors", "TooHugeExcelFile",
    "Excel document cannot contain more than %d rows.\rThe rest of the document will be truncated."};

constexpr int MaxSheetRows = 65'536;
constexpr int MaxLabelLength = 255;
constexpr int MaxRkInteger = (1 << 29) - 1;
constexpr int WorksheetType = 0x10;

enum class TBiffRecord { Bof = 0x0809, Label = 0x0204, Number = 0x0203, Rk = 0x027E, Eof = 0x0A };

QByteArray BytesOf(auto value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

QByteArray Words(auto... values) {
  QByteArray bytes;
  (bytes.append(BytesOf(static_cast<std::uint16_t>(values))), ...);
  return bytes;
}

QByteArray Record(TBiffRecord id, const QByteArray& data = {}) {
  return Words(id, data.size()) + data;
}

QByteArray CellRecord(TBiffRecord id, QPoint place, const QByteArray& value) {
  return Record(id, Words(place.y(), place.x(), 0) + value);
}

}  // namespace

void TVynExcelExporter::WritePrefix() {
  fOutput += Record(TBiffRecord::Bof, Words(0, WorksheetType, 0, 0));
}

void TVynExcelExporter::WriteSuffix() {
  fOutput += Record(TBiffRecord::Eof);
  // Only now, as the view may change while the warning shows.
  if (fRowLo <= fRowHi && fRowHi + 1 >= MaxSheetRows) {
    UserPrompts().Show({.kind = mtWarning, .message = TooHugeExcelFile(MaxSheetRows), .buttons = {mrOk}});
  }
}

void TVynExcelExporter::WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) {
  const QPoint place = cell + QPoint(0, 1);
  if (place.y() >= MaxSheetRows) return;
  const TVynRawValue raw = record->GetDataP(column);
  if (!raw || IsSuppressedZero(column, raw)) return;

  const TVynDataType type = column->DataType();
  if (VynIntegerTypes.Has(type)) return WriteInteger(place, BufferToVar(type, raw).ToInt64());
  if (VynNumericTypes.Has(type)) return WriteNumber(place, BufferToVar(type, raw).ToDouble());
  const bool isFormatted = type == dtChar || type == dtAnsiString || type == dtCustomData;
  WriteString(place, isFormatted ? FormatCell(column, record) : VarToStr(BufferToVar(type, raw)));
}

void TVynExcelExporter::WriteString(QPoint place, const QString& text) {
  const QByteArray bytes = ToAnsi(text).left(MaxLabelLength);
  if (!bytes.isEmpty()) fOutput += CellRecord(TBiffRecord::Label, place, Words(bytes.size()) + bytes);
}

void TVynExcelExporter::WriteInteger(QPoint place, std::int64_t value) {
  if (value < -MaxRkInteger || value > MaxRkInteger) return WriteNumber(place, static_cast<double>(value));
  fOutput += CellRecord(TBiffRecord::Rk, place, BytesOf(static_cast<std::int32_t>(value * 4 + 2)));
}

void TVynExcelExporter::WriteNumber(QPoint place, double value) {
  fOutput += CellRecord(TBiffRecord::Number, place, BytesOf(value));
}

}  // namespace salvent
