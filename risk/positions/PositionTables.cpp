#include "risk/positions/PositionTables.h"

#include "store/tables/VynRecord.h"

namespace salvent {

std::optional<double> TPositionsTable::MaxLimit(const TVynRecord& row) const {
  const auto limit = [&](const TVynColumn* set, const TVynColumn* value) -> std::optional<double> {
    if (!set || !value || row.AsChar(set) != u'Y') return std::nullopt;
    return row.AsDouble(value);
  };
  const auto first = limit(cLimit1Set, cLimit1);
  const auto second = limit(cLimit2Set, cLimit2);
  if (first && second) return std::max(*first, *second);
  return first ? first : second;
}

double TAssetsTable::FaceValue(const TVynRecord& row, double fallback) const {
  const TVynColumn* column = cFaceValue ? cFaceValue : cUnit;
  return column && !row.GetIsNullC(column) ? row.AsDouble(column) : fallback;
}

}  // namespace salvent
