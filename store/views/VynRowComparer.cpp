#include "store/views/VynRowComparer.h"

#include <span>

#include "platform/Checked.h"

namespace salvent {
namespace {

int CompareBy(const TVynColumnComparer& compare, const TVynRecord* a, const TVynRecord* b) {
  const TVynColumn* column = compare.Column();
  if (column->IsPlain()) return compare(column->ReadSlot(a->StoredBuffer()), column->ReadSlot(b->StoredBuffer()));
  // Computing the second value may reuse the place of the first.
  const TVynValueBuffer first(column->DataType(), StoredValue(a, column));
  return compare(first.Raw(), StoredValue(b, column));
}

}  // namespace

TVynRowComparer::TVynRowComparer(const TVynOrderColumnList& order, int count, TVynCompareOptions options,
                                 const TVynComparer* custom)
    : fCustom(custom && *custom ? custom : nullptr), fUseRowID(options.Has(coUseRowID) || order.IsEmpty()) {
  for (int index = 0; index < count; ++index) fColumns.emplace_back(order[index], options);
}

TVynRowComparer::TVynRowComparer(const TVynView& view, TVynCompareOptions options)
    : TVynRowComparer(view.Columns(), view.Columns().Count(), options, &view.OnCompare()) {}

int TVynRowComparer::operator()(const TVynRecord* a, const TVynRecord* b) const {
  if (a == b) return 0;
  if (const int result = fCustom ? (*fCustom)(a, b) : 0) return result;
  for (const TVynColumnComparer& compare : fColumns) {
    if (const int result = CompareBy(compare, a, b)) return result;
  }
  return fUseRowID ? CompareValue(a->RowID(), b->RowID()) : 0;
}

int TVynRowComparer::operator()(const TVynRecord* a, TVynRawValue aFirst, const TVynRecord* b,
                                TVynRawValue bFirst) const {
  if (a == b) return 0;
  if (const int result = fColumns[0](aFirst, bFirst)) return result;
  for (const TVynColumnComparer& compare : std::span(fColumns).subspan(1)) {
    if (const int result = CompareBy(compare, a, b)) return result;
  }
  return fUseRowID ? CompareValue(a->RowID(), b->RowID()) : 0;
}

int TVynRowComparer::operator()(const TVynRecord* row, const TVynSearchKey& key) const {
  if (const int result = fCustom ? (*fCustom)(row, key.Record()) : 0) return result;
  for (int index = 0; index < fColumns.size(); ++index) {
    const TVynColumnComparer& compare = fColumns[index];
    if (const int result = compare(StoredValue(row, compare.Column()), key[index])) return result;
  }
  return fUseRowID && key.Record() ? CompareValue(row->RowID(), key.Record()->RowID()) : 0;
}

TVynRawValue StoredValueAsRead(const TVynRecord* record, const TVynColumn* column) {
  if (record->RowState() != rsEditing) return record->GetDataP(column);
  const TVynRecord::TOldValues old(*record);
  return record->GetDataP(column);
}

}  // namespace salvent
