#include <utility>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/Exceptions.h"
#include "ui/controls/tree/TextNodeTree.h"

namespace salvent {

using enum TTreeOption;

void TTextNodeTree::mousePressEvent(QMouseEvent* event) {
  Guarded([&] { MouseDown(event); });
}

void TTextNodeTree::MouseDown(QMouseEvent* event) {
  EndEditNode();
  EndDrag();
  const bool left = event->button() == Qt::LeftButton;
  TTreeNode* node = indexAt(event->pos()).isValid() ? GetNodeAt(event->pos()) : nullptr;
  if (!node) {
    if (left && Has(toMultiSelect) && !event->modifiers()) ClearSelection();
    return;
  }
  if (IsOnExpandButton(node, event->pos())) {
    if (left) ToggleNode(node);
    return;
  }

  const bool moved = MoveFocus(node, columnAt(event->pos().x()), [&] {
    // Past the tree view, which takes any press on the indentation for one on a button.
    QAbstractItemView::mousePressEvent(event);
    // A press on a check box is eaten by the box.
    if (FocusedNode() != node) setCurrentItem(node);
  });
  if (moved && left) fPressedAt = event->pos();
}

/// A click with Shift makes the rows from the anchor the whole selection; with Ctrl as well, it adds them to it.
QItemSelectionModel::SelectionFlags TTextNodeTree::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
  using enum QItemSelectionModel::SelectionFlag;
  const QItemSelectionModel::SelectionFlags flags = TBaseNodeTree::selectionCommand(index, event);
  if (!event || event->type() != QEvent::MouseButtonPress || selectionMode() != ExtendedSelection) return flags;
  const Qt::KeyboardModifiers keys = static_cast<const QMouseEvent*>(event)->modifiers();
  if (!keys.testFlag(Qt::ShiftModifier)) return flags;
  const QItemSelectionModel::SelectionFlags cells = flags & (Rows | Columns);
  if (!keys.testFlag(Qt::ControlModifier)) return ClearAndSelect | Current | cells;
  // Qt would let the range replace the one that the last Shift made: what is selected now is made to stay.
  selectionModel()->select(QItemSelection(), Select);
  return SelectCurrent | cells;
}

bool TTextNodeTree::IsOnExpandButton(const TTreeNode* node, QPoint point) const {
  const int column = Header().MainColumn();
  const int contentLeft = visualRect(indexFromItem(node, column)).left();
  return node->HasChildren() && columnAt(point.x()) == column && point.x() < contentLeft &&
         point.x() >= contentLeft - indentation();
}

void TTextNodeTree::mouseMoveEvent(QMouseEvent* event) {
  if (!fPressedAt || !Has(toAutoDrag)) return;
  if ((event->pos() - *fPressedAt).manhattanLength() >= QApplication::startDragDistance()) fDragging = true;
  if (fDragging) Guarded([&] { DragTo(event->globalPosition().toPoint()); });
}

void TTextNodeTree::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !fPressedAt) return;
  const bool clicked = !fDragging && indexAt(event->pos()) == indexAt(*fPressedAt);
  TTextNodeTree* dropTree = fDropTree;
  TTreeNode* dropNode = dropTree ? dropTree->NodeOf(dropTree->fDropRow) : nullptr;
  EndDrag();

  Guarded([&] {
    if (dropNode && dropTree->OnDragDrop) dropTree->OnDragDrop(this, dropNode);
    if (!clicked) return;
    QAbstractItemView::mouseReleaseEvent(event);
    const int column = columnAt(event->pos().x());
    if (OnColumnClick) OnColumnClick(column, event->modifiers());
    if (Has(toEditOnClick)) EditNode(FocusedNode(), column);
  });
}

void TTextNodeTree::mouseDoubleClickEvent(QMouseEvent* event) {
  Guarded([&] {
    MouseDown(event);
    if (!std::exchange(fPressedAt, std::nullopt)) return;
    const int column = columnAt(event->pos().x());
    if (OnColumnDblClick) OnColumnDblClick(column, event->modifiers());
    if (Has(toEditOnDblClick)) EditNode(FocusedNode(), column);
    if (OnDblClick) OnDblClick();
  });
}

void TTextNodeTree::DragTo(QPoint global) {
  QWidget* under = window()->childAt(window()->mapFromGlobal(global));
  auto* tree = under ? qobject_cast<TTextNodeTree*>(under->parentWidget()) : nullptr;
  if (tree && under == tree->viewport() && tree->OnDragOver) {
    const QPoint point = under->mapFromGlobal(global);
    TTreeNode* node = tree->GetNodeAt(point);
    const bool accepted = node && tree->OnDragOver(this, node);
    SetDropTarget(accepted ? tree : nullptr, node);
    tree->ScrollAtEdge(point);
  } else {
    SetDropTarget(nullptr, nullptr);
  }
  viewport()->setCursor(fDropTree ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

/// Brings in the next row when a drag touches the top or the bottom edge.
void TTextNodeTree::ScrollAtEdge(QPoint point) {
  const int edge = DefaultNodeHeight() / 2;
  if (point.y() < edge) verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepSub);
  if (point.y() >= viewport()->height() - edge) verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepAdd);
}

void TTextNodeTree::EndDrag() {
  fPressedAt.reset();
  fDragging = false;
  SetDropTarget(nullptr, nullptr);
  viewport()->unsetCursor();
}

void TTextNodeTree::SetDropTarget(TTextNodeTree* tree, TTreeNode* node) {
  if (fDropTree) {
    fDropTree->fDropRow = QModelIndex();
    fDropTree->Invalidate();
  }
  fDropTree = tree;
  if (tree) {
    tree->fDropRow = tree->indexFromItem(node);
    tree->Invalidate();
  }
}

}  // namespace salvent
