#include "store/views/VynSearchKey.h"

#include <algorithm>

#include "store/tables/VynColumn.h"

namespace salvent {

TVynSearchKey::TVynSearchKey(const TVynOrderColumnList& order, TVynValueSpan values) : fOrder(order) {
  for (const Variant& value : values.first(std::min<std::size_t>(values.size(), order.Count()))) Append(value);
}

TVynSearchKey::TVynSearchKey(const TVynOrderColumnList& order, const TVynRecord* record)
    : fOrder(order), fRecord(record) {
  // The stored values of a record stay where they are while nothing writes it. Those of a swapped record lie in the
  // swapper's cache, which the search may refill.
  const bool lasting = !record->RowFlags().Has(rfSwapped);
  for (const TVynOrderColumn& item : order) {
    if (lasting && item.Column->IsPlain()) {
      fValues.push_back({Fitted(record->GetDataP(item.Column))});
    } else {
      Append(record->GetDataP(item.Column));
    }
  }
}

TVynRawValue TVynSearchKey::Fitted(TVynRawValue value) const {
  const TVynColumn* column = fOrder[Count()].Column;
  // A text is looked for as it would be stored.
  if (column->Attributes().Has(caAutoTrim) && VynTextTypes.Has(column->DataType())) {
    value.Length = std::min(value.Length, column->Length());
  }
  return value;
}

void TVynSearchKey::Append(TVynRawValue value) {
  fCopies.emplace_back(fOrder[Count()].Column->DataType(), Fitted(value));
  fValues.push_back({{}, static_cast<int>(fCopies.size()) - 1});
}

void TVynSearchKey::Append(const Variant& value) {
  Append(VarToBuffer(fOrder[Count()].Column->DataType(), value).Raw());
}

}  // namespace salvent
