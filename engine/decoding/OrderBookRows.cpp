#include "engine/decoding/OrderBookRows.h"

#include <algorithm>
#include <vector>

#include "platform/CodePages.h"
#include "store/VynData.h"

namespace salvent {

namespace {

/// A value that all rows of one book have.
struct TKeyValue {
  TKeyValue(const TVynColumn* column, const QString& text)
      : Column(column), Value(VarToBuffer(column->DataType(), TrimRight(text))) {}

  bool Matches(const TVynRecord* row) const { return SameData(Column->DataType(), row->GetDataP(Column), Value.Raw()); }

  const TVynColumn* Column;
  TVynValueBuffer Value;
};

std::vector<TKeyValue> BookKey(const TKelmaMessage& book, const QString& params) {
  std::vector<TKeyValue> key;
  if (book.Input.SecBoard) {
    if (const TVynColumn* board = ColumnOf(book.Output.SecBoard)) key.emplace_back(board, params.left(4));
    const TVynColumn* code = ColumnOf(book.Output.SecCode);
    if (code && book.Input.SecCode) key.emplace_back(code, params.mid(4, 12));
  } else if (book.Input.Count() > 0) {
    const TKelmaField& field = *book.Input[0];
    key.emplace_back(book.VynTable->Columns().GetName(field.Name), params.left(field.Size));
  }
  return key;
}

}  // namespace

bool ClearOrderBook(const TKelmaMessage& book, const TRowSource& source, int fieldCount) {
  const std::vector<TKeyValue> key = BookKey(book, source.Params);
  const TVynColumn* viewId = book.Output.OrderbookViewId;
  bool found = false;
  // The rows of one book lie together.
  for (TVynRecord* row : book.VynTable->Records().Reversed()) {
    if ((!viewId || row->AsInt64(viewId) == source.Opening) &&
        std::ranges::all_of(key, [=](const TKeyValue& value) { return value.Matches(row); })) {
      row->Delete();
      found = true;
    } else if (found) {
      break;
    }
  }
  return fieldCount <= (book.Input.SecBoard ? 2 : 3);
}

void CopyOrderBookFields(const TKelmaMessage& book, TVynRecord& row, int firstField) {
  const TVynTableRecordList& rows = book.VynTable->Records();
  if (firstField == 0 || rows.IsEmpty()) return;
  const TVynRecord* last = rows.Last();
  for (int index = 0; index < firstField; ++index) {
    const TVynColumn* column = book.Output[index]->VynColumn;
    if (column && !last->GetIsNullC(column)) row.CopyValueC(column, last, column);
  }
}

}  // namespace salvent
