#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/model/ReplyReader.h"

// The layout of a table's part of a reply. All of these throw EQELError when the reply ends too soon.
namespace salvent {

struct TTableHeader {
  static TTableHeader Read(TReplyReader& reader) { return {reader.ReadInteger(), reader.ReadInteger()}; }

  std::int32_t Ref;  ///< The engine's handle after a load, the opening's id after a refresh.
  std::int32_t RowCount;
};

struct TReplyRow {
  /// The field count and the data length before a row's fields and data.
  static constexpr int HeaderSize = 1 + sizeof(std::int32_t);

  static TReplyRow Read(TReplyReader& reader);
  /// The row at the start of the rest of a reply, left there; nothing where the reply ends within it.
  static std::optional<TReplyRow> Peek(QByteArrayView rest);

  std::string_view FieldNumbers;  ///< Empty when the row has every field.
  std::string_view Data;
};

/// The header of the part at the start of the reply.
TTableHeader PeekTableHeader(QByteArrayView reply);
/// Removes that part from the reply, as TKelmaMessage::ParseData does, without decoding it.
void SkipTableData(QByteArrayView& reply);

}  // namespace salvent
