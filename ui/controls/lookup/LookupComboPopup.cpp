#include <algorithm>

#include <QScreen>
#include <QScrollBar>

#include "store/VynData.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/lookup/PopupGrid.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

/// The height of a list of many rows; a list of few is as high as its rows.
constexpr int GreatestPopupHeight = 300;

}  // namespace

TVynGrid* TVynLookupCombo::PopupGrid() const {
  return fPopupGrid;
}

bool TVynLookupCombo::ColumnsHeader() const {
  return fPopupGrid->Header().Options.Has(thoVisible);
}

void TVynLookupCombo::SetColumnsHeader(bool visible) {
  TTavroHeaderOptions options = fPopupGrid->Header().Options;
  options.Set(thoVisible, visible);
  fPopupGrid->SetHeaderOptions(options);
}

bool TVynLookupCombo::Sortable() const {
  return !fPopupGrid->Options().Has(tgoHideSort);
}

void TVynLookupCombo::SetSortable(bool sortable) {
  fPopupGrid->SetOption(tgoHideSort, !sortable);
  fPopupGrid->RebuildColumns();
}

int TVynLookupCombo::DropDownCount() const {
  return AutoDropDownCount ? std::max(ListCount(), fDropDownCount) : fDropDownCount;
}

void TVynLookupCombo::SetDropDownCount(int count) {
  fDropDownCount = std::max(count, 1);
}

void TVynLookupCombo::DropDown() {
  if (!ListActive() || isReadOnly() || fIsDropped || !CanFocus(this)) return;
  setFocus();
  Q_EMIT OnDropDown();
  if (!ListActive()) return;

  fPopupGrid->BatchLayout([this] {
    fPopupGrid->SetOption(tgoFitWidth, false);
    for (TVynGridColumn* column : fPopupGrid->Columns().Items()) column->ResetWidth();
    fPopupGrid->setFont(font());
  });
  // A column's default width is that of its field, and a code's field may show a long name, as a type's does.
  fPopupGrid->WidenColumns();
  fPopupGrid->setGeometry(PopupBounds());
  fPopupGrid->SetOption(tgoFitWidth, true);
  fPopupGrid->FocusRow(FirstPopupRow());
  fIsDropped = true;
  fPopupGrid->show();
}

/// Below the combo, or above it where the screen has no room.
QRect TVynLookupCombo::PopupBounds() const {
  const QRect combo(mapToGlobal(QPoint()), size());
  const QRect screenArea = screen()->availableGeometry();

  const bool scrolls = fPopupGrid->GetDesiredHeight(ListCount()) > GreatestPopupHeight;
  const int scrollBar = scrolls ? fPopupGrid->verticalScrollBar()->sizeHint().width() : 0;
  const int needed = fPopupGrid->GetActualRowBounds(-1).width() + 2 * fPopupGrid->frameWidth() + scrollBar;
  const int wanted = DropDownWidth > 0 ? DropDownWidth : std::max(combo.width(), DropDownWidth < 0 ? needed : 0);
  const int width = std::min(wanted, screenArea.width());
  // The columns fit the width once shown, so that the list never scrolls across.
  const int height = std::min(fPopupGrid->GetDesiredHeight(std::max(ListCount(), 1)), GreatestPopupHeight);
  const int spare = combo.width() - width;
  const int left = combo.left() + (DropDownAlign == daRight ? spare : DropDownAlign == daCenter ? spare / 2 : 0);

  const bool above = combo.bottom() + height > screenArea.bottom() && combo.top() - height >= screenArea.top();
  return {std::clamp(left, screenArea.left(), screenArea.right() + 1 - width),
          above ? combo.top() - height : combo.bottom() + 1, width, height};
}

/// The chosen row, or else the first checked one; with neither, the row that the next search would try first.
int TVynLookupCombo::FirstPopupRow() const {
  if (fRowIndex >= 0) return fRowIndex;
  if (CheckBoxes() && CheckList()->Count() > 0) {
    for (int row = 0; row < ListCount(); ++row) {
      if (CheckList()->Contains(row)) return row;
    }
    return -1;
  }
  return std::min(std::max(fRowIndexHint, 0), ListCount() - 1);
}

void TVynLookupCombo::CloseUp(bool accept) {
  if (!std::exchange(fIsDropped, false)) return;
  fPopupGrid->hide();
  const int row = fPopupGrid->Current().y();
  BatchChanges([&] {
    if (CheckBoxes()) {
      UpdateEditText();
    } else if (accept && row >= 0 && row < ListCount()) {
      fChanged = fExactRow = true;
      SelectRow(row);
    } else {
      return;
    }
    SelectWholeText();
  });
  Q_EMIT OnCloseUp(accept);
}

void TVynLookupCombo::hideEvent(QHideEvent* event) {
  Guarded([this] { CloseUp(false); });
  QLineEdit::hideEvent(event);
}

}  // namespace salvent
