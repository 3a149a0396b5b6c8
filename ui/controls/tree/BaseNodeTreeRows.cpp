#include <QScopedValueRollback>

#include "ui/controls/tree/BaseNodeTree.h"

namespace salvent {

const std::vector<TTreeNode*>& TBaseNodeTree::Rows() const {
  if (fRows) return *fRows;
  std::vector<TTreeNode*>& rows = fRows.emplace();
  Walk(nullptr, [&](TTreeNode* node) {
    if (node->isHidden()) return false;
    node->fRow = static_cast<int>(rows.size());
    rows.push_back(node);
    return node->childCount() > 0 && node->isExpanded();
  });
  return rows;
}

int TBaseNodeTree::VisibleIndex(const TTreeNode* node) const {
  const std::vector<TTreeNode*>& rows = Rows();
  return node && node->fRow < std::ssize(rows) && rows[node->fRow] == node ? node->fRow : -1;
}

TTreeNode* TBaseNodeTree::GetNode(int row) {
  return row >= 0 && row < VisibleCount() ? Initialized(Rows()[row]) : nullptr;
}

void TBaseNodeTree::ScrollIntoView(TTreeNode* node, bool center) {
  if (!node) return;
  for (TTreeNode* parent = node->Parent(); parent; parent = parent->Parent()) SetExpanded(parent, true);
  if (VisibleIndex(node) >= 0)
    scrollTo(indexFromItem(node, FocusedColumn()), center ? PositionAtCenter : EnsureVisible);
}

void TBaseNodeTree::SetExpanded(TTreeNode* node, bool expanded) {
  if (!Initialized(node) || node->fToggling || Expanded(node) == expanded) return;
  const QScopedValueRollback toggling(node->fToggling, true);
  expanded ? Expand(node) : Collapse(node);
}

void TBaseNodeTree::Expand(TTreeNode* node) {
  if (OnExpanding && !OnExpanding(node)) return;
  NeedChildren(node);
  if (node->childCount() == 0) return;
  node->setExpanded(true);
  fRows.reset();
  if (OnExpanded) OnExpanded(node);
}

void TBaseNodeTree::Collapse(TTreeNode* node) {
  if (OnCollapsing && !OnCollapsing(node)) return;
  node->setExpanded(false);
  fRows.reset();
  if (OnCollapsed) OnCollapsed(node);
  if (Has(TTreeOption::toAutoFreeOnCollapse)) {
    DeleteChildren(node);
    node->SetHasChildren(true);
  }
}

void TBaseNodeTree::FullExpand(TTreeNode* node) {
  const TUpdate update(this);
  SetExpanded(node, true);
  Walk(node, [this](TTreeNode* below) {
    if (Initialized(below)->HasChildren()) SetExpanded(below, true);
    return true;
  });
}

void TBaseNodeTree::FullCollapse(TTreeNode* node) {
  const TUpdate update(this);
  for (int index = ChildCount(node) - 1; index >= 0; --index) FullCollapse(Child(node, index));
  if (Expanded(node)) SetExpanded(node, false);
}

void TBaseNodeTree::SetVisible(TTreeNode* node, bool visible) {
  if (!node || IsVisible(node) == visible) return;
  if (!visible) SetSelected(node, false);
  node->setHidden(!visible);
  fRows.reset();
}

void TBaseNodeTree::SetFullyVisible(TTreeNode* node) {
  for (; node; node = node->Parent()) {
    SetVisible(node, true);
    SetExpanded(node->Parent(), true);
  }
}

}  // namespace salvent
