#pragma once

#include <functional>

#include <Qt>

class QWidget;

// A form too tall for its screen takes height from its lists, grids and memos first, down to a few lines each, before
// what lies above its button row has to scroll; one too wide takes width from them, down to a few words each, which
// they then scroll across by themselves.

namespace salvent {

/// Lets the control give up the least height that it has, down to `fewest`, when its form is too tall for its screen.
void LetGiveUpHeight(QWidget& control, int fewest);
/// Lets the control give up the least width that it has, down to `fewest`, when its form is too wide for its screen.
void LetGiveUpWidth(QWidget& control, int fewest);

/// Sets the least height, or width, of each control within `form` that may give it up at `share` of the way from the
/// fewest, at 0, to the one that it asked for, at 1. Whether any of them can give some up.
bool ShareListSizes(QWidget& form, Qt::Orientation orientation, double share);

/// Gives back, one control after the other, the whole width that each control within `form` gave up, where the form
/// stays no wider than `room` with it, as `neededWidth` measures the form: a switch in a row with room to spare beside
/// it keeps its line while a wide list beside it gives up what the form lacks.
void TakeBackSpareWidth(QWidget& form, int room, const std::function<int()>& neededWidth);

/// Has the layouts within the container find their sizes again. Before a form first shows, its controls count as
/// hidden, and a change of a control's least size, or of a layout's direction, reaches no layout by itself.
void Relayout(QWidget& container);

/// Whether the form has taken from the control some of the width that it asked for.
bool GaveUpWidth(const QWidget& control);

inline bool ShareListHeights(QWidget& form, double share) {
  return ShareListSizes(form, Qt::Vertical, share);
}
inline bool ShareListWidths(QWidget& form, double share) {
  return ShareListSizes(form, Qt::Horizontal, share);
}

}  // namespace salvent
