#include "engine/decoding/TableReply.h"

#include <cstring>

namespace salvent {

namespace {

constexpr char Source[] = "TKelmaMessage.ParseData";

std::string_view ReadText(TReplyReader& reader, int length) {
  const QByteArrayView bytes = reader.ReadBytes(length);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

TReplyRow TReplyRow::Read(TReplyReader& reader) {
  const int fieldCount = reader.ReadByte();
  const int dataLength = reader.ReadInteger();
  return {ReadText(reader, fieldCount), ReadText(reader, dataLength)};
}

std::optional<TReplyRow> TReplyRow::Peek(QByteArrayView rest) {
  if (rest.size() < HeaderSize) return std::nullopt;
  const auto fieldCount = static_cast<std::uint8_t>(rest.front());
  std::int32_t dataLength = 0;
  std::memcpy(&dataLength, rest.data() + 1, sizeof dataLength);
  if (dataLength < 0 || rest.size() - HeaderSize - fieldCount < dataLength) return std::nullopt;
  const char* const fields = rest.data() + HeaderSize;
  return TReplyRow{{fields, fieldCount}, {fields + fieldCount, static_cast<std::size_t>(dataLength)}};
}

TTableHeader PeekTableHeader(QByteArrayView reply) {
  TReplyReader reader(reply, Source);
  return TTableHeader::Read(reader);
}

void SkipTableData(QByteArrayView& reply) {
  TReplyReader reader(reply, Source);
  for (int count = TTableHeader::Read(reader).RowCount; count > 0; --count) TReplyRow::Read(reader);
  reply = reader.Rest();
}

}  // namespace salvent
