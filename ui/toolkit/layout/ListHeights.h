#pragma once

class QWidget;

// A form too tall for its screen takes height from its lists, grids and memos first, down to a few lines each, before
// what lies above its button row has to scroll.

namespace salvent {

/// Lets the control give up the least height that it has, down to `fewest`, when its form is too tall for its screen.
void LetGiveUpHeight(QWidget& control, int fewest);

/// Sets the least height of each control within `form` that may give up height at `share` of the way from the fewest,
/// at 0, to the height that it asked for, at 1. Whether any of them can give up height.
bool ShareListHeights(QWidget& form, double share);

}  // namespace salvent
