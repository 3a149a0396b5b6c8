#include <algorithm>
#include <utility>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>

#include "platform/Exceptions.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/grid/GridHeaderMouse.h"
#include "ui/controls/grid/GridPainter.h"

namespace salvent {
namespace {

/// After a longer pause, typing starts a new search.
constexpr std::chrono::milliseconds SearchPause{2000};

/// `ctrlAlone` is what Ctrl without Shift means, in which the keys and the mouse differ.
TSelectionModes ModesFor(Qt::KeyboardModifiers modifiers, TSelectionModes ctrlAlone) {
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  if (modifiers.testFlag(Qt::ShiftModifier)) return {ctrl ? smAppend : smClear, smSelect};
  return ctrl ? ctrlAlone : SelectAlone;
}

bool TriggerShortcut(QMenu* menu, const QKeyEvent& event) {
  if (!menu) return false;
  for (QAction* action : menu->actions()) {
    if (!action->isEnabled() || !action->shortcuts().contains(QKeySequence(event.keyCombination()))) continue;
    action->trigger();
    return true;
  }
  return false;
}

}  // namespace

void TTavroGrid::keyPressEvent(QKeyEvent* event) {
  const TKeyStroke key = TKeyStroke::From(*event);
  Guarded([&] {
    event->setAccepted(key.key != Qt::Key_Return && (HandleKey(key) || TriggerShortcut(fHeaderPopupMenu, *event)));
  });
}

bool TTavroGrid::HandleKey(const TKeyStroke& key) {
  if (IsCellValid(fCurrent)) {
    if (HandleMarkKey(key)) return true;
    if (fOptions.Has(tgoSearchable)) TypeAhead(key);
  }
  return (OnKeyDown && OnKeyDown(key)) || Navigate(key);
}

bool TTavroGrid::HandleMarkKey(const TKeyStroke& key) {
  const int row = fCurrent.y();
  if (key.character == u' ' && fOptions.Has(tgoCheckboxes)) {
    ScrollIntoView(fCurrent);
    if (fOptions.Has(tgoMultiSelect) && !Selected(row)) FocusRow(row);
    CheckSelectedRows(row, !Checked(row));
    return true;
  }
  if (CtrlAPressed(key.key, key.modifiers)) {
    SelectAll();
    return true;
  }
  const auto commands = key.modifiers & (Qt::ControlModifier | Qt::AltModifier);
  if (key.key == Qt::Key_Space && commands == Qt::ControlModifier && fOptions.Has(tgoMultiSelect)) {
    MoveSelection(fCurrent, {smAnchor, smToggle});
    return true;
  }
  return false;
}

void TTavroGrid::TypeAhead(const TKeyStroke& key) {
  if (key.key == Qt::Key_Backspace || key.key == Qt::Key_Escape) fSearchText.clear();
  if (!key.character.isPrint()) return;

  ScrollIntoView(fCurrent);
  if (fSearchExpiry.hasExpired()) fSearchText.clear();
  fSearchExpiry.setRemainingTime(SearchPause);
  const QString candidate = fSearchText + key.character;
  if (const int row = HandleSearch(fCurrent.x(), candidate); row >= 0) {
    FocusRow(row);
    fSearchText = candidate;
  }
}

bool TTavroGrid::Navigate(const TKeyStroke& key) {
  if (key.modifiers.testFlag(Qt::AltModifier)) return false;
  const bool ctrl = key.modifiers.testFlag(Qt::ControlModifier);
  int col = fCurrent.x();
  int row = fCurrent.y();
  switch (key.key) {
    case Qt::Key_Left: col = NextVisibleCol(col - 1, -1); break;
    case Qt::Key_Right: col = NextVisibleCol(col + 1, 1); break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp: row -= VisibleRowCount(); break;
    case Qt::Key_PageDown: row += VisibleRowCount(); break;
    case Qt::Key_Home:
      row = 0;
      if (ctrl) col = NextVisibleCol(0, 1);
      break;
    case Qt::Key_End:
      row = fRowCount - 1;
      if (ctrl) col = NextVisibleCol(ColCount() - 1, -1);
      break;
    default: return false;
  }
  MoveFocusTo({col, std::min(std::max(row, 0), fRowCount - 1)}, true, ModesFor(key.modifiers, {}));
  return true;
}

bool TTavroGrid::viewportEvent(QEvent* event) {
  bool handled = true;
  Guarded([&] {
    TrackMouse(*event);
    if (event->type() == QEvent::ToolTip) {
      ShowHint(*static_cast<QHelpEvent*>(event));
    } else if (!fHeaderMouse->Handle(*event)) {
      handled = QAbstractScrollArea::viewportEvent(event);
    }
  });
  return handled;
}

/// The row under the mouse is the one that keeps its place as rows come and go.
void TTavroGrid::TrackMouse(const QEvent& event) {
  int y = fMouseY;
  switch (event.type()) {
    case QEvent::Enter: y = static_cast<const QEnterEvent&>(event).position().toPoint().y(); break;
    case QEvent::MouseMove: y = static_cast<const QMouseEvent&>(event).position().toPoint().y(); break;
    case QEvent::Leave: y = -1; break;
    default: return;
  }
  const bool otherRow = y < 0 || fMouseY < 0 || GetRowAtPoint(y) != GetRowAtPoint(fMouseY);
  fMouseY = y;
  if (otherRow) PinView();
  if (y < 0) ReleaseRowsHeldAbove();
}

void TTavroGrid::mousePressEvent(QMouseEvent* event) {
  QPoint cell = GetCellAtPoint(event->pos());
  if (cell.x() == -1) cell.setX(fCurrent.x());
  fClickedCell = NoCell;
  if (!IsCellValid(cell)) return;

  const bool left = event->button() == Qt::LeftButton;
  TSelectionModes modes = left ? ModesFor(event->modifiers(), {smAnchor, smToggle}) : SelectAlone;
  const bool onCheckBox = IsOnCheckBox(cell, event->pos());
  if (modes == SelectAlone && Selected(cell.y()) && (!left || onCheckBox)) modes = {};
  if (left) {
    fClickedCell = cell;
    fClickedCheckBox = onCheckBox;
  }
  // A cell that is partly hidden scrolls into view only at the release, or the release would hit another.
  MoveFocusTo(cell, false, modes);
}

void TTavroGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint cell = std::exchange(fClickedCell, NoCell);
  // When the rows have moved since the press, the focus has gone along and another record lies under the mouse.
  if (!IsCellValid(cell) || cell != fCurrent || cell != GetCellAtPoint(event->pos())) return;

  if (fClickedCheckBox && IsOnCheckBox(cell, event->pos())) CheckSelectedRows(cell.y(), !Checked(cell.y()));
  ScrollColumnIntoView(cell.x(), false);
  DoClickCell(cell, event->modifiers());
}

void TTavroGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint cell = GetCellAtPoint(event->pos());
  if (IsOnCheckBox(cell, event->pos())) {
    mousePressEvent(event);
  } else if (event->button() == Qt::LeftButton && IsCellValid(cell) && cell.y() == fCurrent.y()) {
    // The second press of a double click moves no focus: when the rows have moved since the first, the focus has gone
    // along or to a newer row, and another record lies under the mouse.
    Q_EMIT OnDblClick();
  }
}

void TTavroGrid::DoClickCell(QPoint cell, Qt::KeyboardModifiers /*modifiers*/) {
  Q_EMIT OnClickCell(cell);
}

bool TTavroGrid::IsOnCheckBox(QPoint cell, QPoint point) const {
  return fOptions.Has(tgoCheckboxes) && cell.x() == 0 &&
         TTavroGridPainter::CheckBoxRect(GetActualCellBounds(cell)).contains(point);
}

void TTavroGrid::ShowHint(const QHelpEvent& event) {
  const QPoint cell = GetCellAtPoint(event.pos());
  QString hint;
  if (const TTavroGridColumn* column = ColumnByCell(cell.x())) {
    hint = cell.y() < 0 ? column->ActualHint() : GetCellHint(cell);
    if (OnShowHint) OnShowHint(cell, hint);
  }
  const QString plain = hint.isEmpty() ? hint : Qt::convertFromPlainText(hint, Qt::WhiteSpaceNormal);
  QToolTip::showText(event.globalPos(), plain, viewport(), GetActualCellBounds(cell));
}

}  // namespace salvent
