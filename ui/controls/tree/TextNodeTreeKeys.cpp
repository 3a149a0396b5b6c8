#include <algorithm>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/Exceptions.h"
#include "ui/controls/tree/TextNodeTree.h"

namespace salvent {

using enum TTreeOption;

namespace {

constexpr int SearchTimeoutMs = 1000;

bool TypesCharacter(const QKeyEvent& event) {
  return !event.text().isEmpty() && event.text().front().isPrint() &&
         !event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

void TTextNodeTree::focusInEvent(QFocusEvent* event) {
  // Skips the item view's handler, which would move the focus to the first row unasked.
  QAbstractScrollArea::focusInEvent(event);
  Invalidate();
}

void TTextNodeTree::keyPressEvent(QKeyEvent* event) {
  if (IsEditing()) return event->ignore();
  Guarded([&] { KeyDown(event); });
}

void TTextNodeTree::KeyDown(QKeyEvent* event) {
  if ((OnKeyDown && OnKeyDown(*event)) || StartEditByKey(*event)) {
    if (Editor() && (TypesCharacter(*event) || event->key() == Qt::Key_Backspace)) {
      QCoreApplication::sendEvent(Editor(), event);
    }
    return event->accept();
  }
  if (event->matches(QKeySequence::SelectAll)) return SelectAll(true);
  if (MoveSideways(*event)) return;
  if (OnIncrementalSearch && TypesCharacter(*event)) return keyboardSearch(event->text());

  if (!FocusedNode() && event->key() == Qt::Key_End) {
    // Qt would start at the first row, as it does for every other move.
    if (TTreeNode* last = GetLastVisible()) FocusAndSelect(last);
    return;
  }
  TTreeNode* target = NavigationTarget(*event);
  MoveFocus(target ? target : FocusedNode(), FocusedColumn(), [&] { TBaseNodeTree::keyPressEvent(event); });
}

/// The node that Qt's handling of the key would focus; null for other keys than the vertical moves.
TTreeNode* TTextNodeTree::NavigationTarget(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up: return NodeOf(moveCursor(MoveUp, event.modifiers()));
    case Qt::Key_Down: return NodeOf(moveCursor(MoveDown, event.modifiers()));
    case Qt::Key_PageUp: return NodeOf(moveCursor(MovePageUp, event.modifiers()));
    case Qt::Key_PageDown: return NodeOf(moveCursor(MovePageDown, event.modifiers()));
    case Qt::Key_Home: return NodeOf(moveCursor(MoveHome, event.modifiers()));
    case Qt::Key_End: return NodeOf(moveCursor(MoveEnd, event.modifiers()));
    default: return nullptr;
  }
}

/// Page Down and Page Up go as far as the rows from the focused one on, each whole, still fit in the view.
QModelIndex TTextNodeTree::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action != MovePageUp && action != MovePageDown) return TBaseNodeTree::moveCursor(action, modifiers);
  if (VisibleCount() == 0) return {};
  const int step = action == MovePageDown ? +1 : -1;
  int row = FocusedNode() ? VisibleIndex(FocusedNode()) : (step > 0 ? VisibleCount() - 1 : 0);
  for (int height = 0; GetNode(row + step);) {
    height += rowHeight(indexFromItem(GetNode(row)));
    if (height >= viewport()->height()) break;
    row += step;
  }
  return indexFromItem(GetNode(row), std::max(currentIndex().column(), 0));
}

bool TTextNodeTree::StartEditByKey(const QKeyEvent& event) {
  const bool types = TypesCharacter(event) && event.key() != Qt::Key_Space && !OnIncrementalSearch;
  return Has(toEditable) && (types || event.key() == Qt::Key_F2) && EditNode(FocusedNode(), FocusedColumn());
}

/// Moves along the row when cells take the focus; otherwise opens, closes, enters and leaves nodes.
bool TTextNodeTree::MoveSideways(const QKeyEvent& event) {
  const int key = event.key();
  TTreeNode* node = FocusedNode();
  if (!node || event.modifiers().testFlag(Qt::ControlModifier)) return false;

  if (Has(toExtendedFocus) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    SetFocusedColumn(Header().NextFocusColumn(FocusedColumn(), key == Qt::Key_Right ? +1 : -1));
  } else if (Has(toExtendedFocus) && !Has(toFullRowSelect) && (key == Qt::Key_Home || key == Qt::Key_End)) {
    SetFocusedColumn(Header().NextFocusColumn(NoColumn, key == Qt::Key_Home ? +1 : -1));
  } else if ((key == Qt::Key_Left && Expanded(node)) || (key == Qt::Key_Right && !Expanded(node))) {
    if (node->HasChildren()) ToggleNode(node);
  } else if (key == Qt::Key_Right) {
    if (TTreeNode* below = GetFirstVisible(node)) FocusAndSelect(below);
  } else if (key == Qt::Key_Left || key == Qt::Key_Backspace) {
    if (node->Parent()) FocusAndSelect(node->Parent());
  } else {
    return false;
  }
  return true;
}

/// Moves to the next or previous cell that takes the focus, across rows. False past the last one.
bool TTextNodeTree::MoveToNextCell(int step) {
  if (!Has(toExtendedFocus) || !FocusedNode()) return false;
  int column = FocusedColumn();
  for (int row = VisibleIndex(FocusedNode()); TTreeNode* node = GetNode(row); row += step) {
    while ((column = Header().NextFocusColumn(column, step)) != NoColumn) {
      if (!SetFocusedNodeAndColumn(node, column)) continue;
      FocusAndSelect(node);
      return true;
    }
  }
  return false;
}

void TTextNodeTree::keyboardSearch(const QString& typed) {
  if (!OnIncrementalSearch || typed.isEmpty() || !typed.front().isPrint()) return;
  if (!fSearchAge.isValid() || fSearchAge.hasExpired(SearchTimeoutMs)) fSearch.clear();
  fSearchAge.start();

  // A first character looks past the focused row, a further one lets that row match again.
  const int start = std::max(VisibleIndex(FocusedNode()) + (fSearch.isEmpty() ? 1 : 0), 0);
  fSearch += typed;
  for (int offset = 0; offset < VisibleCount(); ++offset) {
    TTreeNode* node = GetNode((start + offset) % VisibleCount());
    if (OnIncrementalSearch(node, fSearch)) return FocusAndSelect(node);
  }
}

}  // namespace salvent
