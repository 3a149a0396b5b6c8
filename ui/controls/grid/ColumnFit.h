#pragma once

#include <span>

namespace salvent {

/// A column's width and its least width, both with the line beside it.
struct TFittedColumn {
  int Width;
  int MinWidth;
};

/// Scales the widths to fill `available`, as far as the least widths allow. The rightmost columns take the rounding.
void FitWidths(std::span<TFittedColumn> columns, int available);

}  // namespace salvent
