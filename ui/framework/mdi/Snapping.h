#pragma once

#include <functional>
#include <span>
#include <vector>

#include <QRect>

#include "foundation/xml/XmlObjects.h"
#include "platform/FlagSet.h"

namespace salvent {

enum class TSnapKey { skShift, skAlt, skCtrl };
using TSnapKeys = FlagSet<TSnapKey>;

/// What frames snap to while the user moves or sizes them.
class TSnapping {
public:
  bool KeepInside = true;
  /// To the sheet's edges.
  bool ParentSnap = true;
  /// To other frames.
  bool FriendSnap = true;
  bool SnapToGrid = true;
  /// Any key here keeps snapping from happening.
  TSnapKeys SnapKeys;
  /// `Enabled` changed.
  std::function<void()> OnSwitch;

  bool Enabled() const { return fEnabled; }
  /// Sets `Enabled` and returns what it was.
  bool Switch(bool enable);
  bool CanSnap() const { return fEnabled && SnapKeys.IsEmpty(); }

  /// The grid's spacing and the reach of a snap, each from 1 to 128 pixels along either axis.
  QPoint GridSize() const { return fGridSize; }
  void SetGridSize(QPoint size);
  QPoint SnapSize() const { return fSnapSize; }
  void SetSnapSize(QPoint size);

  /// For `SaveObject` and `LoadObject`.
  TPublished Published();

private:
  bool fEnabled = true;
  QPoint fGridSize{4, 4};
  QPoint fSnapSize{12, 12};
};

/// Switches snapping off for a scope. Switching it on again makes the sheets note which edges their frames touch.
class TSnappingPause {
public:
  explicit TSnappingPause(TSnapping& snapping) : fSnapping(snapping), fWasEnabled(snapping.Switch(false)) {}
  ~TSnappingPause() { fSnapping.Switch(fWasEnabled); }
  Q_DISABLE_COPY_MOVE(TSnappingPause)

private:
  TSnapping& fSnapping;
  bool fWasEnabled;
};

/// The bounds that a frame at `current` takes when the mouse proposes `proposed`. `partners` are the other frames.
QRect SnapBounds(const TSnapping& snapping, const QRect& current, const QRect& proposed, const QRect& sheet,
                 std::span<const QRect> partners);

/// The edges of its sheet that a frame touches, and so follows when the sheet is resized.
Qt::Edges TouchedEdges(const QRect& bounds, const QRect& sheet);
/// The bounds of a frame that touched these edges, on the resized sheet.
QRect RealignBounds(QRect bounds, Qt::Edges touched, const QRect& sheet);

/// A frame whose side lay against one that has just followed an edge of the sheet keeps lying against it, so that tiled
/// frames stay tiled: the one that the sheet moves up never covers the caption of the one above it, nor leaves a gap
/// when it moves down. The frame above gives way down to its least size `least`; the one that moved gives the rest, as
/// far as its own least size lets it.
/// `before` and `after` hold the bounds of the frames, in one order, before and after the sheet changed its size; a
/// null rectangle in `before` stands for a frame that takes no part.
void KeepTiles(std::span<const QRect> before, std::span<QRect> after, std::span<const QSize> least);

/// The bounds on `sheet` of frames drawn at `drawn` for a sheet of `drawing`: along the axes of `fitted` every side
/// keeps its share of the sheet, so that tiles that met still meet; along the others the frames keep their place from
/// the sheet's corner. A null rectangle stays null.
std::vector<QRect> FittedBounds(std::span<const QRect> drawn, const QRect& drawing, const QRect& sheet,
                                Qt::Orientations fitted);

/// The bounds on `sheet` of frames placed at `bounds` on the larger `drawing`, along the axes of `squeezed`: their
/// sides keep their order, so that tiles that met still meet and the far edge of the drawing becomes the sheet's. The
/// frames that reach that edge keep their size while the others give up to half of theirs; beyond that every frame
/// gives way in proportion, down to its least size in the first tier of `least`, one size per frame; and where those
/// don't fit either, down to those of each next tier in turn, each no larger than the one before. Frames whose least
/// sizes of the last tier don't fit keep them, and the last of them then reach past the sheet's far edge. Where the
/// first tier doesn't fit the whole sheet, the sizes that show the frames' `work`, one per frame, may still fit a band
/// of frames that lie across the axis clear of the others, such as a column of tables beside a column that can't give
/// way: the frames of that band then get those sizes, the others of the band giving way in proportion, and its sides
/// along the axis part from those of the other bands; unless that would take one of them beyond its size in `bounds`.
/// What a caption alone needs parts no band, so that the edges of rows stay in line where a caption has to be cut. A
/// null rectangle stays null.
std::vector<QRect> SqueezedBounds(std::span<const QRect> bounds, const QRect& drawing, const QRect& sheet,
                                  std::span<const std::vector<QSize>> least, std::span<const QSize> work,
                                  Qt::Orientations squeezed);

}  // namespace salvent
