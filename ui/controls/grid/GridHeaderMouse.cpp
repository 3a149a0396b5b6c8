#include "ui/controls/grid/GridHeaderMouse.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "ui/controls/grid/Grid.h"

namespace salvent {
namespace {

constexpr int SplitterReach = 3;
constexpr int ButtonSize = 15;
constexpr int ButtonInset = 18;

bool Ask(const TKelmaGridMarkedEvent& question, int col, bool answer) {
  if (question) question(col, answer);
  return answer;
}

}  // namespace

bool TGridHeaderMouse::Handle(QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return Press(static_cast<QMouseEvent&>(event));
    case QEvent::MouseMove: return Move(static_cast<QMouseEvent&>(event));
    case QEvent::MouseButtonRelease: return Release(static_cast<QMouseEvent&>(event));
    case QEvent::Leave: Hover({-1, -1}); return false;
    case QEvent::ContextMenu: {
      const auto& request = static_cast<QContextMenuEvent&>(event);
      if (!fGrid.fHeaderPopupMenu || fGrid.GetRowAtPoint(request.y()) != -1) return false;
      fGrid.fHeaderPopupMenu->popup(request.globalPos());
      return true;
    }
    default: return false;
  }
}

bool TGridHeaderMouse::Press(const QMouseEvent& event) {
  fGesture = TGesture::None;
  if (event.button() != Qt::LeftButton || fGrid.GetRowAtPoint(event.pos().y()) != -1) return false;
  Hover(event.pos());
  fPressPos = event.pos();
  const int splitter = SplitterAt(fPressPos);
  fCol = splitter >= 0 ? splitter : fHotCol;
  TTavroGridColumn* column = fGrid.ColumnByCell(fCol);
  if (!column) return true;

  if (splitter < 0) {
    fGesture = ButtonRect(fCol).contains(fPressPos) ? TGesture::Button : TGesture::Click;
  } else if (event.type() == QEvent::MouseButtonDblClick) {
    column->SetWidth(column->OptimalWidth(0));
  } else {
    fGesture = TGesture::Size;
    fPressWidth = column->Width();
  }
  return true;
}

bool TGridHeaderMouse::Move(const QMouseEvent& event) {
  TTavroGridColumn* column = fGrid.ColumnByCell(fCol);
  if (fGesture == TGesture::None || !column) {
    Hover(event.pos());
    return false;
  }

  const int distance = event.pos().x() - fPressPos.x();
  if (fGesture == TGesture::Click && column->Options().Has(tcoDraggable) &&
      std::abs(distance) >= QApplication::startDragDistance()) {
    fGesture = TGesture::Move;
  }
  if (fGesture == TGesture::Size) column->SetWidth(column->CheckWidth(fPressWidth + distance));
  if (fGesture == TGesture::Move) {
    const int col = fGrid.GetColAtPoint(std::max(event.pos().x(), fGrid.BodyOffset()));
    fDropCol = col >= 0 ? col : fGrid.NextVisibleCol(fGrid.ColCount() - 1, -1);
    fGrid.ScrollColumnIntoView(fDropCol, false);
    fGrid.Invalidate();
  }
  return true;
}

bool TGridHeaderMouse::Release(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton || fGesture == TGesture::None) return false;
  const TGesture gesture = std::exchange(fGesture, TGesture::None);
  fGrid.Invalidate();
  Hover(event.pos());
  TTavroGridColumn* column = fGrid.ColumnByCell(fCol);
  if (!column) return true;

  if (gesture == TGesture::Move) {
    column->SetIndex(fDropCol);
  } else if (gesture == TGesture::Button && ButtonRect(fCol).contains(event.pos())) {
    Q_EMIT fGrid.OnColumnCombo(fCol);
  } else if (gesture == TGesture::Click && fHotCol == fCol && !fGrid.Options().Has(tgoHideSort)) {
    fGrid.DoClickCell({fCol, -1}, event.modifiers());
  }
  return true;
}

void TGridHeaderMouse::Hover(QPoint point) {
  const QPoint cell = fGrid.GetCellAtPoint(point);
  const int col = cell.y() == -1 ? cell.x() : -1;
  if (std::exchange(fHotCol, col) != col) fGrid.InvalidateRow(-1);
  if (SplitterAt(point) >= 0) {
    fGrid.viewport()->setCursor(Qt::SplitHCursor);
  } else {
    fGrid.viewport()->unsetCursor();
  }
}

/// The resizable column whose right edge is at the point, or -1.
int TGridHeaderMouse::SplitterAt(QPoint point) const {
  if (fGrid.GetRowAtPoint(point.y()) != -1) return -1;
  const int col = fGrid.GetColAtPoint(point.x() - SplitterReach - 1);
  const TTavroGridColumn* column = fGrid.ColumnByCell(col);
  if (!column || !column->Options().Has(tcoResizable)) return -1;
  return point.x() > fGrid.GetActualColBounds(col).right() - SplitterReach ? col : -1;
}

std::optional<int> TGridHeaderMouse::DropX() const {
  if (fGesture != TGesture::Move || fDropCol == fCol) return std::nullopt;
  const QRect bounds = fGrid.GetActualColBounds(fDropCol);
  return fDropCol < fCol ? bounds.left() : bounds.right() + 1;
}

QRect TGridHeaderMouse::ButtonRect(int col) const {
  if (fGrid.Header().Options * TTavroHeaderOptions{thoCombobox, thoTinySize} != thoCombobox) return {};
  if (!Ask(fGrid.OnCanColCombo, col, true) || (col != fHotCol && !Ask(fGrid.OnColComboActive, col, false))) return {};
  const QRect cell = fGrid.GetActualCellBounds({col, -1});
  return QRect(cell.right() + 1 - ButtonInset, (cell.height() - ButtonSize) / 2, ButtonSize, ButtonSize) & cell;
}

}  // namespace salvent
