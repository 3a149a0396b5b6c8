#include "ui/framework/mdi/Snapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace salvent {

namespace {

constexpr int MinSize = 1;
constexpr int MaxSize = 128;

/// The left or top side, and the right or bottom one.
enum TSide { First, Second };
/// The coordinates of both sides along one axis; the second lies one past the last pixel.
using TSpan = std::array<int, 2>;

TSpan Horizontal(const QRect& rect) {
  return {rect.x(), rect.x() + rect.width()};
}

TSpan Vertical(const QRect& rect) {
  return {rect.y(), rect.y() + rect.height()};
}

/// One axis of the rectangle being snapped. A side that has snapped is restricted: no later step moves it.
class TAxis {
public:
  /// With `sizing`, in this axis or the other, the sides that the user doesn't drag start restricted.
  TAxis(TSpan current, TSpan proposed, TSpan sheet, int reach, bool sizing)
      : fSpan(proposed),
        fSheet(sheet),
        fReach(reach),
        fResizes(proposed[Second] - proposed[First] != current[Second] - current[First]),
        fRestricted{sizing && proposed[First] == current[First], sizing && proposed[Second] == current[Second]} {}

  int Start() const { return fSpan[First]; }
  int Length() const { return fSpan[Second] - fSpan[First]; }
  bool Overlaps(TSpan other) const { return other[Second] >= fSpan[First] && fSpan[Second] >= other[First]; }

  bool Adjoins(TSpan other) const {
    return (fAnchored[First] && fSpan[First] == other[Second]) || (fAnchored[Second] && fSpan[Second] == other[First]);
  }

  /// A frame larger than the sheet keeps its first side inside.
  void KeepInside() {
    if (fSpan[Second] > fSheet[Second]) Place(Second, fSheet[Second]);
    if (fSpan[First] >= fSheet[First]) return;
    Place(First, fSheet[First]);
    if (!fResizes) fAnchored[Second] = false;
  }

  void SnapToSheet() { Align(fSheet); }

  /// Puts a side on the same side of `other`.
  void Align(TSpan other) {
    const bool first = IsNear(First, other[First]);
    const bool second = IsNear(Second, other[Second]);
    if (first && second) {
      SnapBoth(other);
    } else if (first || second) {
      const TSide side = first ? First : Second;
      Snap(side, other[side]);
    }
  }

  /// Puts a side against the facing side of `other`, unless that would leave the frame outside the sheet.
  void Adjoin(TSpan other) {
    if (IsNear(Second, other[First])) {
      if (other[First] > fSheet[First]) Snap(Second, other[First]);
    } else if (IsNear(First, other[Second]) && fSheet[Second] > other[Second]) {
      Snap(First, other[Second]);
    }
  }

  void SnapToGrid(int spacing) {
    const TSide side = fResizes && fRestricted[First] ? Second : First;
    Snap(side, fSpan[side] / spacing * spacing);
  }

private:
  int Distance(TSide side, int target) const { return std::abs(fSpan[side] - target); }
  bool IsNear(TSide side, int target) const { return Distance(side, target) < fReach; }

  void Place(TSide side, int target) {
    if (!fResizes) fSpan[1 - side] += target - fSpan[side];
    fSpan[side] = target;
    fRestricted[side] = fAnchored[side] = true;
  }

  void Snap(TSide side, int target) {
    if (fSpan[side] == target) fAnchored[side] = true;
    if (fRestricted[side] || (!fResizes && std::exchange(fRestricted[1 - side], true))) return;
    Place(side, target);
  }

  void SnapBoth(TSpan target) {
    const TSide nearer = Distance(Second, target[Second]) < Distance(First, target[First]) ? Second : First;
    const TSide farther = nearer == First ? Second : First;
    Snap(nearer, target[nearer]);
    if (fResizes || fSpan[farther] == target[farther]) Snap(farther, target[farther]);
  }

  TSpan fSpan;
  TSpan fSheet;
  int fReach;
  bool fResizes;
  std::array<bool, 2> fRestricted;
  std::array<bool, 2> fAnchored{};
};

QPoint Limited(QPoint size) {
  return {std::clamp(size.x(), MinSize, MaxSize), std::clamp(size.y(), MinSize, MaxSize)};
}

TPublished PublishedSize(QPoint& size) {
  const auto coordinate = [](const char* name, int& field) {
    return TPublishedProperty(
        name, [&field] { return field; },
        [&field](const Variant& value) { field = std::clamp<qint64>(value.ToInt64(), MinSize, MaxSize); });
  };
  return {coordinate("X", size.rx()), coordinate("Y", size.ry())};
}

/// The keys as their names, separated by commas.
TPublishedProperty PublishedKeys(TSnapKeys& keys) {
  static const QStringList names{"skShift", "skAlt", "skCtrl"};
  const auto get = [&keys] {
    QStringList held;
    for (const TSnapKey key : keys) held << names[static_cast<int>(key)];
    return held.join(',');
  };
  const auto set = [&keys](const Variant& value) {
    for (int key = 0; key < names.size(); ++key) {
      keys.Set(static_cast<TSnapKey>(key), VarToStr(value).contains(names[key], Qt::CaseInsensitive));
    }
  };
  return {"SnapKeys", get, set};
}

double Sum(const std::vector<double>& parts) {
  return std::accumulate(parts.begin(), parts.end(), 0.0);
}

/// Sizes of parts that add up to `total`, none above `from` nor below `floor`: those above their floor give way in
/// proportion to their size in `from`. All are at `floor` when that adds up to `total` or more.
std::vector<double> Shrunk(const std::vector<double>& from, const std::vector<double>& floor, double total) {
  if (Sum(from) <= total) return from;
  if (Sum(floor) >= total) return floor;
  // A part that the common scale would take below its floor keeps its floor, which leaves the others less.
  std::vector<bool> floored(from.size(), false);
  std::vector<double> result;
  for (bool changed = true; changed;) {
    double fixed = 0;
    double scaled = 0;
    for (std::size_t part = 0; part < from.size(); ++part) {
      if (floored[part]) {
        fixed += floor[part];
      } else {
        scaled += from[part];
      }
    }
    const double scale = scaled > 0 ? (total - fixed) / scaled : 0;
    changed = false;
    result.clear();
    for (std::size_t part = 0; part < from.size(); ++part) {
      if (!floored[part] && from[part] * scale < floor[part]) floored[part] = changed = true;
      result.push_back(floored[part] ? floor[part] : from[part] * scale);
    }
  }
  return result;
}

/// The sides of frames along one axis, in order, and the parts between neighbouring ones.
class TParts {
public:
  /// The sides of `frames`, and those of the span `from` to `to` that holds them.
  TParts(const std::vector<TSpan>& frames, int from, int to) : fFrom(from) {
    fLines = {from, to};
    for (const TSpan& frame : frames) fLines.insert(fLines.end(), frame.begin(), frame.end());
    std::ranges::sort(fLines);
    fLines.erase(std::unique(fLines.begin(), fLines.end()), fLines.end());
    for (std::size_t part = 0; part + 1 < fLines.size(); ++part) fSizes.push_back(fLines[part + 1] - fLines[part]);
  }

  const std::vector<double>& Sizes() const { return fSizes; }
  /// The parts that `frame` lies across.
  std::pair<std::size_t, std::size_t> Across(TSpan frame) const { return {Line(frame[First]), Line(frame[Second])}; }

  /// The least size of each part that keeps every frame across it at its own `least`, the frame's share of it in
  /// proportion to the part's size. The shares of a frame add up to its least size, unrounded.
  std::vector<double> Floor(const std::vector<TSpan>& frames, const std::vector<int>& least) const {
    std::vector<double> floor(fSizes.size(), 0);
    for (std::size_t index = 0; index < frames.size(); ++index) {
      const auto [first, second] = frames[index];
      if (second <= first) continue;
      for (auto [part, end] = Across(frames[index]); part < end; ++part)
        floor[part] = std::max(floor[part], least[index] * fSizes[part] / (second - first));
    }
    return floor;
  }

  /// Moves the sides of `frames` to where parts of `sizes` put them. Sides at the rounded sums keep whole parts whole,
  /// and so the sizes of the frames that can't give way: the whole pixels and the fractions add up apart, so that the
  /// fractions before a run of whole parts move both of its sides alike, even where they come to half a pixel.
  void Apply(std::vector<TSpan>& frames, const std::vector<double>& sizes) const {
    std::vector<int> moved{fFrom};
    int whole = fFrom;
    double fractions = 0;
    for (const double part : sizes) {
      const double pixels = std::floor(part);
      whole += static_cast<int>(pixels);
      fractions += part - pixels;
      moved.push_back(whole + static_cast<int>(std::lround(fractions)));
    }
    for (TSpan& frame : frames) frame = {moved[Line(frame[First])], moved[Line(frame[Second])]};
  }

private:
  std::size_t Line(int side) const { return std::ranges::lower_bound(fLines, side) - fLines.begin(); }

  int fFrom;
  std::vector<int> fLines;
  std::vector<double> fSizes;
};

/// Squeezes the spans of frames along one axis from the `was` pixels that begin at `from` into `now` pixels, giving
/// way down to each tier of least sizes in turn.
void Squeeze(std::vector<TSpan>& frames, const std::vector<std::vector<int>>& tiers, int from, int was, int now) {
  const TParts parts(frames, from, from + was);
  const std::vector<double>& size = parts.Sizes();
  // No frame grows beyond its drawn size.
  std::vector<std::vector<double>> floors;
  for (const std::vector<int>& least : tiers) {
    std::vector<double>& floor = floors.emplace_back(parts.Floor(frames, least));
    for (std::size_t part = 0; part < size.size(); ++part) floor[part] = std::min(std::ceil(floor[part]), size[part]);
  }
  std::vector<bool> far(size.size(), false);
  for (const TSpan& frame : frames) {
    if (frame[Second] != from + was || frame[Second] <= frame[First]) continue;
    for (auto [part, end] = parts.Across(frame); part < end; ++part) far[part] = true;
  }
  std::vector<double> kept(size.size());
  for (std::size_t part = 0; part < size.size(); ++part)
    kept[part] = far[part] ? size[part] : std::max(floors.front()[part], std::ceil(size[part] / 2));
  std::vector<double> squeezed = Shrunk(size, kept, now);
  const std::vector<double>* above = &kept;
  for (const std::vector<double>& floor : floors) {
    if (Sum(*above) <= now) break;
    squeezed = Shrunk(*above, floor, now);
    above = &floor;
  }
  parts.Apply(frames, squeezed);
}

/// Groups of the `placed` frames of `bounds`, as items of `placed`, whose spans along one axis (the horizontal one when
/// `across`) overlap in a chain. Frames of two groups share no more than a side along it, and so can't overlap
/// wherever their sides lie along the other axis.
std::vector<std::vector<std::size_t>> Bands(std::span<const QRect> bounds, const std::vector<std::size_t>& placed,
                                            bool across) {
  std::vector<std::size_t> order(placed.size());
  std::iota(order.begin(), order.end(), 0);
  const auto span = [&](std::size_t item) {
    return across ? Horizontal(bounds[placed[item]]) : Vertical(bounds[placed[item]]);
  };
  std::ranges::sort(order, {}, [&](std::size_t item) { return span(item)[First]; });
  std::vector<std::vector<std::size_t>> bands;
  int end = 0;
  for (const std::size_t item : order) {
    const TSpan frame = span(item);
    if (bands.empty() || frame[First] >= end) {
      bands.emplace_back();
      end = frame[Second];
    }
    bands.back().push_back(item);
    end = std::max(end, frame[Second]);
  }
  return bands;
}

/// Gives each of a group of frames squeezed into the `now` pixels that begin at `from` at least its size `least`,
/// where they all fit and none grows beyond its size `most`, the others giving way in proportion down to theirs.
void MakeRoom(std::vector<TSpan>& frames, const std::vector<int>& least, const std::vector<int>& most, int from,
              int now) {
  bool cut = false;
  for (std::size_t index = 0; index < frames.size(); ++index) {
    const auto [first, second] = frames[index];
    cut = cut || (second > first && second - first < least[index]);
  }
  if (!cut) return;
  const TParts parts(frames, from, from + now);
  const std::vector<double> floor = parts.Floor(frames, least);
  if (Sum(floor) > now) return;
  std::vector<double> grown = parts.Sizes();
  for (std::size_t part = 0; part < grown.size(); ++part) grown[part] = std::max(grown[part], floor[part]);
  // A part that one frame needs widens the others across it too, which may take one of them beyond its size.
  std::vector<TSpan> roomy = frames;
  parts.Apply(roomy, Shrunk(grown, floor, now));
  for (std::size_t index = 0; index < roomy.size(); ++index) {
    if (roomy[index][Second] - roomy[index][First] > most[index]) return;
  }
  frames = std::move(roomy);
}

}  // namespace

bool TSnapping::Switch(bool enable) {
  const bool before = std::exchange(fEnabled, enable);
  if (before != enable && OnSwitch) OnSwitch();
  return before;
}

void TSnapping::SetGridSize(QPoint size) {
  fGridSize = Limited(size);
}

void TSnapping::SetSnapSize(QPoint size) {
  fSnapSize = Limited(size);
}

TPublished TSnapping::Published() {
  return {{"GridSize", PublishedSize(fGridSize)},
          {"Enabled", [this] { return fEnabled; }, [this](const Variant& value) { Switch(value.ToBool()); }},
          {"FriendSnap", FriendSnap},
          {"KeepInside", KeepInside},
          {"ParentSnap", ParentSnap},
          PublishedKeys(SnapKeys),
          {"SnapSize", PublishedSize(fSnapSize)},
          {"SnapToGrid", SnapToGrid}};
}

QRect SnapBounds(const TSnapping& snapping, const QRect& current, const QRect& proposed, const QRect& sheet,
                 std::span<const QRect> partners) {
  if (!snapping.CanSnap() || proposed == current) return proposed;
  const bool sizing = proposed.size() != current.size();
  TAxis x(Horizontal(current), Horizontal(proposed), Horizontal(sheet), snapping.SnapSize().x(), sizing);
  TAxis y(Vertical(current), Vertical(proposed), Vertical(sheet), snapping.SnapSize().y(), sizing);

  for (TAxis* axis : {&x, &y}) {
    if (snapping.KeepInside) axis->KeepInside();
    if (snapping.ParentSnap) axis->SnapToSheet();
  }
  for (const QRect& partner : snapping.FriendSnap ? partners : partners.first(0)) {
    if (y.Overlaps(Vertical(partner))) x.Adjoin(Horizontal(partner));
    if (x.Overlaps(Horizontal(partner))) y.Adjoin(Vertical(partner));
    if (x.Adjoins(Horizontal(partner))) y.Align(Vertical(partner));
    if (y.Adjoins(Vertical(partner))) x.Align(Horizontal(partner));
  }
  if (snapping.SnapToGrid) {
    x.SnapToGrid(snapping.GridSize().x());
    y.SnapToGrid(snapping.GridSize().y());
  }
  return {x.Start(), y.Start(), x.Length(), y.Length()};
}

Qt::Edges TouchedEdges(const QRect& bounds, const QRect& sheet) {
  return Qt::Edges()
      .setFlag(Qt::LeftEdge, bounds.left() == sheet.left())
      .setFlag(Qt::TopEdge, bounds.top() == sheet.top())
      .setFlag(Qt::RightEdge, bounds.right() == sheet.right())
      .setFlag(Qt::BottomEdge, bounds.bottom() == sheet.bottom());
}

QRect RealignBounds(QRect bounds, Qt::Edges touched, const QRect& sheet) {
  if (touched.testFlag(Qt::RightEdge)) {
    bounds.moveRight(sheet.right());
    if (touched.testFlag(Qt::LeftEdge)) bounds.setLeft(sheet.left());
  }
  if (touched.testFlag(Qt::BottomEdge)) {
    bounds.moveBottom(sheet.bottom());
    if (touched.testFlag(Qt::TopEdge)) bounds.setTop(sheet.top());
  }
  return bounds;
}

void KeepTiles(std::span<const QRect> before, std::span<QRect> after, std::span<const QSize> least) {
  // The snapping grid may leave a pixel or two between frames that the user has put side by side; the gap stays.
  constexpr int Gap = 2;
  for (std::size_t index = 0; index < before.size(); ++index) {
    if (before[index].isNull()) continue;
    const QRect was = before[index];
    const QRect moved = after[index];
    for (std::size_t other = 0; other < before.size(); ++other) {
      if (other == index || before[other].isNull()) continue;
      // Frames side by side are frames one above the other with the axes swapped.
      for (const bool sideBySide : {false, true}) {
        const auto axes = [sideBySide](const QRect& rect) {
          return sideBySide ? QRect(rect.top(), rect.left(), rect.height(), rect.width()) : rect;
        };
        const auto leastOf = [&](std::size_t item) { return sideBySide ? least[item].width() : least[item].height(); };
        const QRect frameWas = axes(was);
        const QRect frameMoved = axes(moved);
        const QRect partnerWas = axes(before[other]);
        const QRect partnerNow = axes(after[other]);
        const int gap = partnerWas.top() - frameWas.bottom() - 1;
        if (frameMoved.top() == frameWas.top() && frameMoved.bottom() == frameWas.bottom() &&
            partnerNow.top() != partnerWas.top() && gap >= 0 && gap <= Gap && partnerWas.left() <= frameWas.right() &&
            frameWas.left() <= partnerWas.right()) {
          QRect upper = axes(after[index]);
          upper.setBottom(std::max(partnerNow.top() - 1 - gap, upper.top() + leastOf(index) - 1));
          after[index] = axes(upper);
          // One that can't give all keeps its least size, and covers as little of the other as it then can.
          QRect lower = partnerNow;
          lower.setTop(std::max(lower.top(), std::min(upper.bottom() + 1 + gap, lower.bottom() + 1 - leastOf(other))));
          after[other] = axes(lower);
        }
      }
    }
  }
}

std::vector<QRect> FittedBounds(std::span<const QRect> drawn, const QRect& drawing, const QRect& sheet,
                                Qt::Orientations fitted) {
  // A side is where a frame begins or where it ends, one past its last pixel, so that meeting sides stay met.
  const auto place = [](int side, int from, int was, int to, int now, bool scaled) {
    if (!scaled || was <= 0) return to + side - from;
    return to + static_cast<int>(std::lround(double(side - from) * now / was));
  };
  const bool across = fitted.testFlag(Qt::Horizontal);
  const bool down = fitted.testFlag(Qt::Vertical);
  std::vector<QRect> bounds;
  for (const QRect& frame : drawn) {
    if (frame.isNull()) {
      bounds.emplace_back();
      continue;
    }
    const auto x = [&](int side) {
      return place(side, drawing.left(), drawing.width(), sheet.left(), sheet.width(), across);
    };
    const auto y = [&](int side) {
      return place(side, drawing.top(), drawing.height(), sheet.top(), sheet.height(), down);
    };
    bounds.emplace_back(QPoint(x(frame.left()), y(frame.top())),
                        QPoint(x(frame.right() + 1) - 1, y(frame.bottom() + 1) - 1));
  }
  return bounds;
}

std::vector<QRect> SqueezedBounds(std::span<const QRect> bounds, const QRect& drawing, const QRect& sheet,
                                  std::span<const std::vector<QSize>> least, std::span<const QSize> work,
                                  Qt::Orientations squeezed) {
  std::vector<QRect> result(bounds.begin(), bounds.end());
  std::vector<std::size_t> placed;
  for (std::size_t index = 0; index < bounds.size(); ++index) {
    if (!bounds[index].isNull()) placed.push_back(index);
  }
  for (const bool across : {true, false}) {
    if (!squeezed.testFlag(across ? Qt::Horizontal : Qt::Vertical)) continue;
    std::vector<TSpan> spans;
    std::vector<std::vector<int>> tiers(least.size());
    std::vector<int> workOf;
    for (const std::size_t index : placed) {
      spans.push_back(across ? Horizontal(result[index]) : Vertical(result[index]));
      for (std::size_t tier = 0; tier < least.size(); ++tier)
        tiers[tier].push_back(across ? least[tier][index].width() : least[tier][index].height());
      workOf.push_back(across ? work[index].width() : work[index].height());
    }
    const int from = across ? drawing.x() : drawing.y();
    const int now = across ? sheet.width() : sheet.height();
    const std::vector<TSpan> drawn = spans;
    Squeeze(spans, tiers, from, across ? drawing.width() : drawing.height(), now);
    // A band of frames clear of the others whose work fits gets the room for it, even where the whole sheet's doesn't;
    // none grows beyond its drawn size.
    for (const std::vector<std::size_t>& band : Bands(result, placed, !across)) {
      std::vector<TSpan> banded;
      std::vector<int> leastOf;
      std::vector<int> drawnOf;
      for (const std::size_t item : band) {
        banded.push_back(spans[item]);
        drawnOf.push_back(drawn[item][Second] - drawn[item][First]);
        leastOf.push_back(std::min(workOf[item], drawnOf.back()));
      }
      MakeRoom(banded, leastOf, drawnOf, from, now);
      for (std::size_t member = 0; member < band.size(); ++member) spans[band[member]] = banded[member];
    }
    for (std::size_t item = 0; item < placed.size(); ++item) {
      QRect& frame = result[placed[item]];
      const auto [first, second] = spans[item];
      frame = across ? QRect(first, frame.y(), second - first, frame.height())
                     : QRect(frame.x(), first, frame.width(), second - first);
    }
  }
  return result;
}

}  // namespace salvent
