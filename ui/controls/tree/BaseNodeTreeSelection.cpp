#include <utility>

#include <QScopedValueRollback>

#include "platform/Exceptions.h"
#include "ui/controls/tree/BaseNodeTree.h"

namespace salvent {

using enum TTreeOption;

void TBaseNodeTree::SetSelected(TTreeNode* node, bool selected) {
  if (!node || Selected(node) == selected || (selected && Initialized(node)->IsDisabled())) return;
  const auto add = Has(toMultiSelect) ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
  selectionModel()->select(indexFromItem(node),
                           (selected ? add : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

std::vector<TTreeNode*> TBaseNodeTree::GetSortedSelection(bool topLevelOnly) {
  std::vector<TTreeNode*> nodes;
  Walk(nullptr, [&](TTreeNode* node) {
    if (!node->isSelected()) return true;
    nodes.push_back(Initialized(node));
    return !topLevelOnly;
  });
  return nodes;
}

TTreeNode* TBaseNodeTree::GetFirstSelected() {
  const std::vector<TTreeNode*> nodes = GetSortedSelection(true);
  return nodes.empty() ? nullptr : nodes.front();
}

TTreeNode* TBaseNodeTree::GetNextSelected(const TTreeNode* node) {
  for (TTreeNode* selected : GetSortedSelection()) {
    if (CompareNodePositions(selected, node) > 0) return selected;
  }
  return nullptr;
}

void TBaseNodeTree::SelectAll(bool visibleOnly) {
  if (!Has(toMultiSelect)) return;
  QItemSelection all;
  for (TTreeNode* node = GetFirst(); node; node = GetNext(node)) {
    if (node->IsDisabled() || (visibleOnly && VisibleIndex(node) < 0)) continue;
    all.select(indexFromItem(node), indexFromItem(node, columnCount() - 1));
  }
  selectionModel()->select(all, QItemSelectionModel::Select);
}

void TBaseNodeTree::Change() {
  if (fUpdateCount > 0) {
    fChangePending = true;
  } else if (OnChange) {
    OnChange();
  }
}

bool TBaseNodeTree::SetFocusedNodeAndColumn(TTreeNode* node, int column) {
  return MoveFocus(node, column, [&] {
    selectionModel()->setCurrentIndex(indexFromItem(node, FocusedColumn()), QItemSelectionModel::NoUpdate);
    if (fUpdateCount == 0) ScrollIntoView(node);
  });
}

void TBaseNodeTree::FocusAndSelect(TTreeNode* node) {
  MoveFocus(node, FocusedColumn(), [&] {
    selectionModel()->setCurrentIndex(indexFromItem(node, FocusedColumn()),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ScrollIntoView(node);
  });
}

bool TBaseNodeTree::MoveFocus(TTreeNode* node, int column, const std::function<void()>& move) {
  if (!Has(toExtendedFocus) || !fHeader->AllowFocus(column)) column = FocusedColumn();
  if (Initialized(node) != FocusedNode() || column != FocusedColumn()) {
    if (OnFocusChanging && !OnFocusChanging(node, column)) return false;
    EndEditNode();
  }
  fFocusedColumn = column;
  {
    const QScopedValueRollback moving(fMovingFocus, true);
    move();
  }
  ReportFocus();
  return true;
}

void TBaseNodeTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeWidget::currentChanged(current, previous);
  Guarded([this] { ReportFocus(); });
}

void TBaseNodeTree::ReportFocus() {
  TTreeNode* node = FocusedNode();
  if (fMovingFocus || (node == fReportedNode && FocusedColumn() == fReportedColumn)) return;
  TTreeNode* before = std::exchange(fReportedNode, node);
  fReportedColumn = FocusedColumn();
  if (Has(toAutoExpand) && node && node != before) {
    if (before && before->Parent() == node->Parent()) SetExpanded(before, false);
    SetExpanded(node, true);
  }
  Invalidate();
  if (OnFocusChanged) OnFocusChanged(node, fReportedColumn);
}

}  // namespace salvent
