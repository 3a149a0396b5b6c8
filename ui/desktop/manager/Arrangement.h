#pragma once

#include <vector>

#include <QRect>

// Where the windows of a sheet go when they are arranged. The bounds come in order of use, the most recent first;
// there are none for an empty area.
namespace salvent {

class TMDILayer;

/// Into how many columns, or lines, windows can be tiled; none is less than 1.
struct TGroupCounts {
  int Min = 1;
  /// Makes the windows about square.
  int Norm = 1;
  int Max = 1;
};
TGroupCounts CalculateOptimalConsts(QSize area, int windows, bool byLines);

/// Earlier columns or lines take the larger share.
std::vector<QRect> Tile(const QRect& area, int windows, bool byLines, int groups);
/// In whichever direction leaves less choice.
std::vector<QRect> Tile(const QRect& area, int windows);
std::vector<QRect> Cascade(const QRect& area, int windows);

/// Restores the sheet's windows and gives them the bounds.
void ArrangeWindows(TMDILayer& layer, const std::vector<QRect>& bounds);

}  // namespace salvent
