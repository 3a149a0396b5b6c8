#include "ui/framework/mdi/Retiling.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

namespace salvent {
namespace {

/// More cuts than this make too many ways to weigh, and no supplied sheet has them.
constexpr std::size_t MaxCuts = 12;

/// A frame, or a cut in two parts that lie side by side (`across`) or one above the other.
struct TPart {
  std::optional<std::size_t> frame;
  bool across = false;
  std::array<int, 2> parts{};
};

int Along(const QSize& size, bool across) {
  return across ? size.width() : size.height();
}

/// Where a rectangle starts along an axis, and where it ends, just past its last pixel.
int Start(const QRect& rect, bool across) {
  return across ? rect.left() : rect.top();
}

int End(const QRect& rect, bool across) {
  return across ? rect.right() + 1 : rect.bottom() + 1;
}

/// The frames laid out in the first part of a cut, which the second part starts beside (`across`) or below, at
/// `edge`.
struct TBeside {
  std::vector<std::size_t> frames;
  bool across = false;
  int edge = 0;
};

/// The drawing cut into parts. `cuts` holds the parts that are cuts, each of which a way may turn.
class TCuts {
public:
  TCuts(std::span<const QRect> drawn) : fDrawn(drawn) {
    std::vector<std::size_t> frames;
    for (std::size_t index = 0; index < drawn.size(); ++index) {
      if (!drawn[index].isNull()) frames.push_back(index);
    }
    if (!frames.empty()) fRoot = Cut(frames);
  }

  std::optional<int> Root() const { return fRoot; }
  const std::vector<TPart>& Parts() const { return fParts; }
  const std::vector<int>& Cuts() const { return fCuts; }

private:
  /// The frames in groups whose spans along the axis overlap in a chain, in their order along it.
  std::vector<std::vector<std::size_t>> Groups(std::vector<std::size_t> frames, bool across) const {
    const auto first = [&](std::size_t frame) { return across ? fDrawn[frame].left() : fDrawn[frame].top(); };
    const auto end = [&](std::size_t frame) { return across ? fDrawn[frame].right() + 1 : fDrawn[frame].bottom() + 1; };
    std::ranges::sort(frames, {}, first);
    std::vector<std::vector<std::size_t>> groups;
    int reach = 0;
    for (const std::size_t frame : frames) {
      if (groups.empty() || first(frame) >= reach) {
        groups.emplace_back();
        reach = end(frame);
      }
      groups.back().push_back(frame);
      reach = std::max(reach, end(frame));
    }
    return groups;
  }

  std::optional<int> Cut(const std::vector<std::size_t>& frames) {
    if (frames.size() == 1) {
      fParts.push_back({.frame = frames.front()});
      return int(fParts.size()) - 1;
    }
    for (const bool across : {true, false}) {
      const std::vector<std::vector<std::size_t>> groups = Groups(frames, across);
      if (groups.size() < 2) continue;
      // The groups in a chain of cuts: the first beside the rest, and so on.
      std::optional<int> rest = Cut(groups.back());
      for (auto group = groups.rbegin() + 1; rest && group != groups.rend(); ++group) {
        const std::optional<int> head = Cut(*group);
        if (!head) return std::nullopt;
        fParts.push_back({.across = across, .parts = {*head, *rest}});
        rest = int(fParts.size()) - 1;
        fCuts.push_back(*rest);
      }
      return rest;
    }
    return std::nullopt;
  }

  std::span<const QRect> fDrawn;
  std::vector<TPart> fParts;
  std::vector<int> fCuts;
  std::optional<int> fRoot;
};

/// One way of laying out the cuts: which of them lie across.
class TWay {
public:
  TWay(const TCuts& cuts, std::span<const QRect> drawn, std::span<const QSize> least, const std::vector<bool>& fixed,
       bool fixedFirst, unsigned turned)
      : fCuts(cuts),
        fDrawn(drawn),
        fLeast(least),
        fFixed(fixed),
        fFixedFirst(fixedFirst),
        fAcross(cuts.Parts().size()) {
    for (std::size_t part = 0; part < fAcross.size(); ++part) fAcross[part] = cuts.Parts()[part].across;
    for (std::size_t cut = 0; cut < cuts.Cuts().size(); ++cut) {
      if (turned & (1U << cut)) fAcross[cuts.Cuts()[cut]] = !fAcross[cuts.Cuts()[cut]];
    }
    const std::size_t count = cuts.Parts().size();
    fLeastOf.resize(count);
    fDrawnOf.resize(count);
    fFixedOf.resize(count);
    fRigidDrawnOf.resize(count);
    Measure(*cuts.Root());
  }

  QSize Least() const { return fLeastOf[*fCuts.Root()]; }

  std::vector<QRect> Lay(const QRect& sheet) const {
    std::vector<QRect> bounds(fDrawn.size());
    Lay(*fCuts.Root(), sheet, bounds, {});
    return bounds;
  }

private:
  void Measure(int index) {
    const TPart& part = fCuts.Parts()[index];
    if (part.frame) {
      fLeastOf[index] = fLeast[*part.frame];
      fDrawnOf[index] = fDrawn[*part.frame].size();
      fFixedOf[index] = fFixed[*part.frame];
      fRigidDrawnOf[index] = fFixedOf[index] ? fDrawnOf[index] : QSize(0, 0);
      return;
    }
    for (const int inner : part.parts) Measure(inner);
    const auto [first, second] = part.parts;
    const auto join = [&](QSize one, QSize other) {
      return fAcross[index] ? QSize(one.width() + other.width(), std::max(one.height(), other.height()))
                            : QSize(std::max(one.width(), other.width()), one.height() + other.height());
    };
    fLeastOf[index] = join(fLeastOf[first], fLeastOf[second]);
    fDrawnOf[index] = join(fDrawnOf[first], fDrawnOf[second]);
    fFixedOf[index] = fFixedOf[first] && fFixedOf[second];
    fRigidDrawnOf[index] = join(fRigidDrawnOf[first], fRigidDrawnOf[second]);
  }

  /// The sizes of the two parts of a cut along it in `room` pixels: their drawn sizes shrunk in proportion down to
  /// their least ones, or grown in proportion where those that may grow have more room.
  std::array<double, 2> Share(int index, double room) const {
    const TPart& cut = fCuts.Parts()[index];
    const bool across = fAcross[index];
    std::array<double, 2> drawn{}, least{};
    std::array<bool, 2> grows{};
    for (int side = 0; side < 2; ++side) {
      drawn[side] = Along(fDrawnOf[cut.parts[side]], across);
      least[side] = Along(fLeastOf[cut.parts[side]], across);
      grows[side] = !fFixedOf[cut.parts[side]];
    }
    const double total = drawn[0] + drawn[1];
    if (total <= room) {
      // A row of frames that can't grow widens them all rather than leave the rest of the row bare.
      if (across && !grows[0] && !grows[1]) grows = {true, true};
      const double growing = (grows[0] ? drawn[0] : 0) + (grows[1] ? drawn[1] : 0);
      if (growing <= 0) return drawn;
      std::array<double, 2> grown = drawn;
      for (int side = 0; side < 2; ++side) {
        if (grows[side]) grown[side] += (room - total) * drawn[side] / growing;
      }
      return grown;
    }
    if (least[0] + least[1] >= room) return least;
    if (fFixedFirst) {
      // The frames that can't grow take the room that they are drawn with first, as far as the others keep their
      // least sizes, and the others share the rest of the room.
      std::array<double, 2> rigid{}, flexible{};
      for (int side = 0; side < 2; ++side) {
        rigid[side] = Along(fRigidDrawnOf[cut.parts[side]], across);
        flexible[side] = std::max(0.0, drawn[side] - rigid[side]);
      }
      const double rest = std::max(0.0, room - rigid[0] - rigid[1]);
      if (flexible[0] + flexible[1] > 0 && (rest > 0 || flexible[0] == 0 || flexible[1] == 0)) {
        const double first = flexible[0] == 0 && rest == 0 ? room - least[1]
                             : flexible[1] == 0 && rest == 0
                                 ? least[0]
                                 : rigid[0] + rest * flexible[0] / (flexible[0] + flexible[1]);
        const double kept = std::clamp(first, least[0], room - least[1]);
        return {kept, room - kept};
      }
    }
    const double scale = room / total;
    if (drawn[0] * scale < least[0]) return {least[0], room - least[0]};
    if (drawn[1] * scale < least[1]) return {room - least[1], least[1]};
    return {drawn[0] * scale, drawn[1] * scale};
  }

  /// The frames that lie in a part.
  void Frames(int index, std::vector<std::size_t>& frames) const {
    const TPart& part = fCuts.Parts()[index];
    if (part.frame) return frames.push_back(*part.frame);
    for (const int inner : part.parts) Frames(inner, frames);
  }

  /// Where a cut that the way keeps as drawn parts its two parts in `room` to meet the nearest edge of a frame laid
  /// out beside them, as the split of a column meets the foot of the row beside it rather than lie a few pixels off
  /// it, where that leaves both parts their least sizes; none where no frame lies beside them so. `shared` is where
  /// the cut parts them by their drawn sizes.
  std::optional<int> Aligned(int index, const QRect& room, const std::vector<QRect>& bounds,
                             const std::vector<TBeside>& besides, int shared) const {
    const TPart& cut = fCuts.Parts()[index];
    const bool across = fAcross[index];
    if (across != cut.across || fFixedOf[cut.parts[0]] || fFixedOf[cut.parts[1]]) return std::nullopt;
    const int length = Along(room.size(), across);
    std::optional<int> aligned;
    for (const TBeside& beside : besides) {
      if (beside.across == across || beside.edge != Start(room, beside.across)) continue;
      for (const std::size_t frame : beside.frames) {
        if (End(bounds[frame], beside.across) != beside.edge) continue;
        for (const int edge : {Start(bounds[frame], across), End(bounds[frame], across)}) {
          const int first = edge - Start(room, across);
          if (first < Along(fLeastOf[cut.parts[0]], across) || length - first < Along(fLeastOf[cut.parts[1]], across))
            continue;
          if (!aligned || std::abs(first - shared) < std::abs(*aligned - shared)) aligned = first;
        }
      }
    }
    return aligned;
  }

  /// `widened` tells a frame that can't grow that it lies in a row of such frames, which share the row's width;
  /// `besides` holds the parts laid out before this one that it may lie beside or below.
  void Lay(int index, const QRect& room, std::vector<QRect>& bounds, std::vector<TBeside> besides,
           bool widened = false) const {
    const TPart& part = fCuts.Parts()[index];
    if (part.frame) {
      // A frame that can't grow keeps its drawn size, in the corner of its room.
      QSize size = room.size();
      if (fFixed[*part.frame]) {
        const QSize drawn = fDrawn[*part.frame].size();
        size = QSize(widened ? size.width() : std::min(size.width(), drawn.width()),
                     std::min(size.height(), drawn.height()));
      }
      bounds[*part.frame] = QRect(room.topLeft(), size);
      return;
    }
    const bool across = fAcross[index];
    widened = across && fFixedOf[index];
    const std::array<double, 2> share = Share(index, across ? room.width() : room.height());
    const int shared = static_cast<int>(std::lround(share[0]));
    const int first = Aligned(index, room, bounds, besides, shared).value_or(shared);
    const int second = static_cast<int>(std::lround(share[0] + share[1])) - first;
    const QRect firstRoom =
        across ? QRect(room.x(), room.y(), first, room.height()) : QRect(room.x(), room.y(), room.width(), first);
    Lay(part.parts[0], firstRoom, bounds, besides, widened);
    TBeside& beside = besides.emplace_back(TBeside{.across = across, .edge = End(firstRoom, across)});
    Frames(part.parts[0], beside.frames);
    Lay(part.parts[1],
        across ? QRect(room.x() + first, room.y(), second, room.height())
               : QRect(room.x(), room.y() + first, room.width(), second),
        bounds, std::move(besides), widened);
  }

  const TCuts& fCuts;
  std::span<const QRect> fDrawn;
  std::span<const QSize> fLeast;
  const std::vector<bool>& fFixed;
  bool fFixedFirst;
  std::vector<bool> fAcross;
  std::vector<QSize> fLeastOf;
  std::vector<QSize> fDrawnOf;
  std::vector<bool> fFixedOf;
  /// The drawn sizes of the frames that can't grow, as they lie in the part.
  std::vector<QSize> fRigidDrawnOf;
};

}  // namespace

std::vector<QRect> RetiledBounds(std::span<const QRect> drawn, std::span<const QSize> least,
                                 const std::vector<bool>& fixed, const QRect& sheet, bool fixedFirst) {
  const TCuts cuts(drawn);
  if (!cuts.Root() || cuts.Cuts().size() > MaxCuts) return {};
  std::optional<std::tuple<int, int, int, int>> best;
  std::vector<QRect> chosen;
  for (unsigned turned = 0; turned < (1U << cuts.Cuts().size()); ++turned) {
    const TWay way(cuts, drawn, least, fixed, fixedFirst, turned);
    if (way.Least().width() > sheet.width() || way.Least().height() > sheet.height()) continue;
    std::vector<QRect> bounds = way.Lay(sheet);
    int height = sheet.height();
    int width = sheet.width();
    qint64 covered = 0;
    for (std::size_t index = 0; index < bounds.size(); ++index) {
      if (bounds[index].isNull()) continue;
      covered += qint64(bounds[index].width()) * bounds[index].height();
      if (fixed[index]) continue;
      height = std::min(height, bounds[index].height() - least[index].height());
      width = std::min(width, bounds[index].width() - least[index].width());
    }
    // The least of the sheet left bare beside frames that can't grow, by hundredths of the sheet; then fewer turns,
    // then more room.
    const qint64 area = std::max<qint64>(qint64(sheet.width()) * sheet.height(), 1);
    const int bare = static_cast<int>((area - covered) * 100 / area);
    const std::tuple<int, int, int, int> rank(-bare, -std::popcount(turned), height, width);
    if (best && rank <= *best) continue;
    best = rank;
    chosen = std::move(bounds);
  }
  return chosen;
}

}  // namespace salvent
