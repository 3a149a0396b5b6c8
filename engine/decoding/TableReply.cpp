#include "engine/decoding/TableReply.h"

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
