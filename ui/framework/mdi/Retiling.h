#pragma once

#include <span>
#include <vector>

#include <QRect>

namespace salvent {

/// The bounds on `sheet` of frames drawn at `drawn` for a larger sheet, laid out anew where the drawing squeezed into
/// the sheet can't give each frame its `least` size. The drawing is cut, as a guillotine cuts it, into columns and
/// rows of frames, and the cuts are taken two parts at a time; a part may then lie beside the other rather than above
/// it, or the other way round. Of the ways that give every frame its least size, the sheet takes the one that leaves
/// the least of it bare beside frames that can't grow, then the one that turns the fewest cuts, and of those the one
/// that leaves the frames the most room beyond their least heights. Within a
/// way, the parts share the room in proportion to their drawn sizes, down to their least ones; a `fixed` frame grows
/// no larger than it is drawn, but for a row of such frames, which share the row's width. A cut that the way keeps,
/// between parts that may grow, beside frames laid out before it parts them at the nearest edge of those frames
/// where both keep their least sizes, so that a column's split meets the foot of a row beside it. Empty where no way
/// gives every frame its least size, or the drawing can't be cut so; a null rectangle stays null. With `fixedFirst`,
/// a cut whose parts have less room than they are drawn gives the frames that can't grow their least sizes first, and
/// the others share the rest in proportion to their drawn sizes, so that frames of fixed size drawn large leave the
/// tables beside them their share.
std::vector<QRect> RetiledBounds(std::span<const QRect> drawn, std::span<const QSize> least,
                                 const std::vector<bool>& fixed, const QRect& sheet, bool fixedFirst = false);

}  // namespace salvent
