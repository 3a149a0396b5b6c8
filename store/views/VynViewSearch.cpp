#include <algorithm>

#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "store/views/VynViewStorage.h"

namespace salvent {

int TVynView::IndexOf(const TVynRecord* record) const {
  if (!record || record->Table() != &fTable) return -1;
  if (record->RowID() != TVynRecord::NoRowID) return fStorage->Find(record);
  return Unique() ? FindRecord(record) : -1;
}

int TVynView::Find(TVynValueSpan values, TVynLocateOptions options) const {
  return fActual ? RowOf(TVynSearchKey(fColumns, values), options) : -1;
}

TVynRecord* TVynView::RecordOf(TVynValueSpan values) const {
  if (!fActual) return nullptr;
  // A number needs no key to be looked for in the storage, which only a rebuild in progress keeps from answering.
  if (fColumns.Count() == 1 && !values.empty() && !fRebuilds) {
    if (const std::optional<TVynNumber> number = VarToNumber(fColumns[0].Column->DataType(), values[0])) {
      if (const std::optional<TVynRecord*> known = fStorage->KnownRecord(number->Raw())) {
        if (*known) (*known)->Prefetch(fTable.Buffers().BlockSize());
        return *known;
      }
    }
  }
  const TVynSearchKey key(fColumns, values);
  const int row = RowOf(key, {});
  return row < 0 ? nullptr : Records()[row];
}

int TVynView::Find(TVynValueSpan values, const QString& orderBy, TVynLocateOptions options) const {
  if (!fActual) return -1;
  const TVynOrderColumnList order(fTable, Trim(orderBy));
  return RowOf(TVynSearchKey(order, values), options);
}

int TVynView::FindRecord(const TVynRecord* key, TVynLocateOptions options) const {
  if (!fActual) return -1;
  if (!fColumns.IsEmpty()) return RowOf(TVynSearchKey(fColumns, key), options);
  if (key->Owner()) return IndexOf(key);
  const TVynOrderColumnList all(fTable);
  return RowOf(TVynSearchKey(all, key), options);
}

TVynRecord* TVynView::RecordOf(const TVynRecord* key) const {
  if (!fActual) return nullptr;
  if (fColumns.Count() == 1 && !fRebuilds && fColumns[0].Column->IsPlain()) {
    if (const std::optional<TVynRecord*> known = fStorage->KnownRecord(key->GetDataP(fColumns[0].Column)))
      return *known;
  }
  const int row = FindRecord(key);
  return row < 0 ? nullptr : Records()[row];
}

void TVynView::PrefetchRecordOf(const TVynRecord* key) const {
  if (fActual && fColumns.Count() == 1 && !fRebuilds && fColumns[0].Column->IsPlain())
    fStorage->PrefetchKnown(key->GetDataP(fColumns[0].Column));
}

int TVynView::FindRow(const TVynRecord* source, const std::vector<const TVynColumn*>& columns,
                      TVynLocateOptions options) const {
  if (!fActual) return -1;
  TVynSearchKey key(fColumns);
  for (const TVynColumn* column : columns) {
    if (key.Count() == fColumns.Count()) break;
    if (HaveSameBufferForm(column->DataType(), fColumns[key.Count()].Column->DataType())) {
      key.Append(source->GetDataP(column));
    } else {
      key.Append(source->GetDataC(column));
    }
  }
  return RowOf(key, options);
}

int TVynView::RowOf(const TVynSearchKey& key, TVynLocateOptions options) const {
  const TVynSearchResult result = Locate(key, options);
  return result.Found ? result.Row : -1;
}

TVynSearchResult TVynView::Locate(const TVynSearchKey& key, TVynLocateOptions options) const {
  return CanBisect(key, options) ? fStorage->Search(key, options) : Scan(key, options);
}

bool TVynView::CanBisect(const TVynSearchKey& key, TVynLocateOptions options) const {
  if (fOnCompare || fRebuilds || fColumns.Match(key.Order(), key.Count()) == imNothing) return false;
  if (!options.Has(loNoCase) || options.Has(loNearest)) return true;
  // Texts that differ only in case needn't be neighbours in an order that minds it.
  return std::all_of(fColumns.begin(), fColumns.begin() + key.Count(), [](const TVynOrderColumn& item) {
    return item.Caseless || !VynTextTypes.Has(item.Column->DataType());
  });
}

TVynSearchResult TVynView::Scan(const TVynSearchKey& key, TVynLocateOptions options) const {
  const int count = fStorage->Count();
  const TVynRowComparer comparer(key.Order(), key.Count(), ToCompareOptions(options));
  for (int step = 0; step < count && key.Count() > 0; ++step) {
    const int row = options.Has(loLastRow) ? count - 1 - step : step;
    const TVynRecord* record = Records()[row];
    if (record == key.Record() ? !options.Has(loNoKeyRow) : comparer(record, key) == 0) return {row, true};
  }
  return {options.Has(loNearest) ? count : -1, false};
}

}  // namespace salvent
