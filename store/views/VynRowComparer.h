#pragma once

#include <cstdint>
#include <limits>

#include <QVarLengthArray>

#include "store/tables/VynColumn.h"
#include "store/views/VynSearchKey.h"
#include "store/views/VynView.h"

namespace salvent {

/// The order of one column's values, chosen once for many comparisons. Nulls come last in both directions.
class TVynColumnComparer {
public:
  TVynColumnComparer() = default;
  TVynColumnComparer(const TVynOrderColumn& item, TVynCompareOptions options)
      : fColumn(item.Column),
        fCompare(GetValueComparer(fColumn->DataType(), item.Caseless ? options + coNoCase : options)),
        fSign(item.Descends ? -1 : 1) {}

  const TVynColumn* Column() const { return fColumn; }
  int operator()(TVynRawValue a, TVynRawValue b) const { return a && b ? fSign * fCompare(a, b) : !a - !b; }

private:
  const TVynColumn* fColumn = nullptr;
  TVynValueComparer fCompare = nullptr;
  int fSign = 1;
};

/// The order of a table's records: by a custom comparison, then by columns, then, with coUseRowID or without columns,
/// by row id. The changes of an open edit don't count.
class TVynRowComparer {
public:
  /// Over the first `count` columns of the order. The custom comparison, if any, must outlive the comparer.
  TVynRowComparer(const TVynOrderColumnList& order, int count, TVynCompareOptions options,
                  const TVynComparer* custom = nullptr);
  /// The view's own order.
  TVynRowComparer(const TVynView& view, TVynCompareOptions options);

  int operator()(const TVynRecord* a, const TVynRecord* b) const;
  /// The same, given the records' values of the first order column, as a sort that has read them once for many
  /// comparisons has them. Only for an order of columns without a custom comparison.
  int operator()(const TVynRecord* a, TVynRawValue aFirst, const TVynRecord* b, TVynRawValue bFirst) const;
  int operator()(const TVynRecord* row, const TVynSearchKey& key) const;

private:
  QVarLengthArray<TVynColumnComparer, 4> fColumns;
  const TVynComparer* fCustom;
  bool fUseRowID;
};

/// StoredValue of a column that isn't plain.
TVynRawValue StoredValueAsRead(const TVynRecord* record, const TVynColumn* column);

/// The record's value without the changes of an open edit.
inline TVynRawValue StoredValue(const TVynRecord* record, const TVynColumn* column) {
  return column->IsPlain() ? column->ReadSlot(record->StoredBuffer()) : StoredValueAsRead(record, column);
}

/// RankData in the direction of an order column, nulls last.
inline std::uint64_t RankValue(const TVynOrderColumn& item, TVynRawValue value) {
  if (!value) return std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t rank = RankData(item.Column->DataType(), value, item.Caseless);
  return item.Descends ? ~rank : rank;
}

/// Whether two values of the order column with this RankValue are equal. The rank of nulls may be shared.
inline bool IsExactRank(const TVynOrderColumn& item, std::uint64_t rank) {
  return rank != std::numeric_limits<std::uint64_t>::max() && !item.Caseless &&
         RankIsExact(item.Column->DataType(), item.Descends ? ~rank : rank);
}

}  // namespace salvent
