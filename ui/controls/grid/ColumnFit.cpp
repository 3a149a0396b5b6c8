#include "ui/controls/grid/ColumnFit.h"

#include <algorithm>

#include "platform/Checked.h"

namespace salvent {

void FitWidths(std::span<TFittedColumn> columns, int available) {
  int total = 0;
  for (const auto& column : columns) total += column.Width;
  if (total == 0) return;

  const double ratio = static_cast<double>(available) / total;
  int spare = available;
  for (auto& column : columns) {
    column.Width = std::max(static_cast<int>(Round(column.Width * ratio)), column.MinWidth);
    spare -= column.Width;
  }

  for (int before = 0; spare != before;) {
    before = spare;
    for (auto column = columns.rbegin(); column != columns.rend() && spare != 0; ++column) {
      if (spare < 0 && column->Width == column->MinWidth) continue;
      column->Width += Sign(spare);
      spare -= Sign(spare);
    }
  }
}

}  // namespace salvent
