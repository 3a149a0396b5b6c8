#pragma once

#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {

class TVynLookupCombo;

/// The drop-down list of a lookup combo: a pop-up window that hands the keyboard back to its combo.
class TVynPopupGrid : public TVynGrid {
public:
  explicit TVynPopupGrid(TVynLookupCombo& combo);

  /// Shows the combo's list columns under its labels.
  void RebuildColumns();
  /// Lets the grid act on a key that was pressed in the combo.
  void TakeKey(const QKeyEvent& event);

  bool FormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

private:
  TVynLookupCombo& fCombo;
};

}  // namespace salvent
