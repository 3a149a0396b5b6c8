#include "ui/desktop/manager/Arrangement.h"

#include <algorithm>
#include <cmath>

#include "platform/Checked.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/framework/mdi/MDISystem.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

constexpr int MinColumnWidth = 160;
constexpr int MinLineHeight = 80;
constexpr double MaxAspect = 9;
constexpr double NormalAspect = 0.9;
constexpr int CascadeStep = 20;

/// The edge before part `index` of `count` equal parts.
int Edge(int length, int index, int count) {
  return static_cast<int>(Round(static_cast<double>(length) * index / count));
}

/// The number of distinct places in a cascade, and the windows' size.
int CountCascade(QSize area, int windows, QSize& size) {
  int places = windows + 1;
  size = area - QSize(CascadeStep, CascadeStep) * windows;
  if (size.width() < area.width() / 4) {
    places = 2 * (area.width() / 3) / CascadeStep + 1;
    size = {area.width() / 3, area.height() - CascadeStep * places};
  }
  if (size.height() < area.height() / 4) {
    places = 2 * (area.height() / 3) / CascadeStep + 1;
    size = {area.width() - CascadeStep * places, area.height() / 3};
  }
  return places;
}

}  // namespace

TGroupCounts CalculateOptimalConsts(QSize area, int windows, bool byLines) {
  if (area.isEmpty() || windows < 1) return {};
  if (byLines) area.transpose();
  const double ratio = static_cast<double>(area.width()) * windows / area.height();
  const auto limit = [windows](double count) { return std::clamp(static_cast<int>(count), 1, windows); };
  const int least = limit(std::ceil(std::sqrt(ratio / MaxAspect)));
  return {.Min = least,
          .Norm = limit(std::nearbyint(std::sqrt(ratio / NormalAspect))),
          .Max = std::max(least, limit(area.width() / (byLines ? MinLineHeight : MinColumnWidth)))};
}

std::vector<QRect> Tile(const QRect& area, int windows, bool byLines, int groups) {
  std::vector<QRect> bounds;
  if (area.isEmpty()) return bounds;
  // Worked out for columns; lines are their mirror image.
  const QSize size = byLines ? area.size().transposed() : area.size();
  for (int group = 0; group < groups; ++group) {
    const int left = Edge(size.width(), group, groups);
    const int width = Edge(size.width(), group + 1, groups) - left;
    const int groupsLeft = groups - group;
    const int count = (windows - static_cast<int>(bounds.size()) + groupsLeft - 1) / groupsLeft;
    for (int index = 0; index < count; ++index) {
      const int top = Edge(size.height(), index, count);
      const int height = Edge(size.height(), index + 1, count) - top;
      const QRect rect = byLines ? QRect(top, left, height, width) : QRect(left, top, width, height);
      bounds.push_back(rect.translated(area.topLeft()));
    }
  }
  return bounds;
}

std::vector<QRect> Tile(const QRect& area, int windows) {
  const TGroupCounts columns = CalculateOptimalConsts(area.size(), windows, false);
  const TGroupCounts lines = CalculateOptimalConsts(area.size(), windows, true);
  const bool byLines = columns.Max - columns.Min < lines.Max - lines.Min;
  return Tile(area, windows, byLines, byLines ? lines.Norm : columns.Norm);
}

std::vector<QRect> Cascade(const QRect& area, int windows) {
  std::vector<QRect> bounds;
  if (area.isEmpty()) return bounds;
  QSize size;
  const int places = CountCascade(area.size(), windows, size);
  for (int index = windows - 1; index >= 0; --index) {
    bounds.emplace_back(area.topLeft() + QPoint(CascadeStep, CascadeStep) * (index % places), size);
  }
  return bounds;
}

void ArrangeWindows(TMDILayer& layer, const std::vector<QRect>& bounds) {
  const TWaitCursor wait;
  const TSnappingPause pause(layer.Owner()->Owner()->Snapping());
  std::vector<TMDIFrame*> frames;
  for (int index = 0; index < std::min<int>(layer.Count(), std::ssize(bounds)); ++index)
    frames.push_back(layer.MRU(index));
  for (int index = static_cast<int>(frames.size()) - 1; index >= 0; --index) {
    frames[index]->Restore();
    frames[index]->setGeometry(bounds[index]);
    frames[index]->raise();
  }
}

}  // namespace salvent
