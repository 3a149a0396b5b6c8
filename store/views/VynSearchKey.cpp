#include "store/views/VynSearchKey.h"

#include <algorithm>

#include "store/tables/VynColumn.h"

namespace salvent {

TVynSearchKey::TVynSearchKey(const TVynOrderColumnList& order, TVynValueSpan values) : fOrder(order) {
  for (const Variant& value : values.first(std::min<std::size_t>(values.size(), order.Count()))) Append(value);
}

TVynSearchKey::TVynSearchKey(const TVynOrderColumnList& order, const TVynRecord* record)
    : fOrder(order), fRecord(record) {
  for (const TVynOrderColumn& item : order) Append(record->GetDataP(item.Column));
}

void TVynSearchKey::Append(TVynRawValue value) {
  const TVynColumn* column = fOrder[Count()].Column;
  // A text is looked for as it would be stored.
  if (column->Attributes().Has(caAutoTrim) && VynTextTypes.Has(column->DataType())) {
    value.Length = std::min(value.Length, column->Length());
  }
  fValues.emplace_back(column->DataType(), value);
}

void TVynSearchKey::Append(const Variant& value) {
  Append(VarToBuffer(fOrder[Count()].Column->DataType(), value).Raw());
}

}  // namespace salvent
