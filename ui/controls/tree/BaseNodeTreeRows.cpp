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

bool TBaseNodeTree::VisiblePath(const TTreeNode* node) const {
  const TTreeNode* parent = node ? node->Parent() : nullptr;
  return !parent || (Expanded(parent) && FullyVisible(parent));
}

int TBaseNodeTree::CountVisibleChildren(const TTreeNode* node) const {
  if (!node) return VisibleCount();
  if (!Expanded(node)) return 0;
  int count = 0;
  for (int index = 0; index < ChildCount(node); ++index) {
    const TTreeNode* child = Child(node, index);
    if (IsVisible(child)) count += 1 + CountVisibleChildren(child);
  }
  return count;
}

TTreeNode* TBaseNodeTree::NextPastChildren(const TTreeNode* node) {
  for (; node; node = node->Parent()) {
    if (TTreeNode* sibling = node->NextSibling()) return sibling;
  }
  return nullptr;
}

TTreeNode* TBaseNodeTree::GetFirstVisible(TTreeNode* parent) {
  if (!parent) return GetNode(0);
  for (TTreeNode* child = GetFirstChild(parent); child; child = GetNextSibling(child)) {
    if (FullyVisible(child)) return child;
  }
  return nullptr;
}

TTreeNode* TBaseNodeTree::GetLastVisible(TTreeNode* parent) {
  if (!parent) return GetNode(VisibleCount() - 1);
  for (TTreeNode* child = GetLastChild(parent); child; child = GetPreviousSibling(child)) {
    if (!FullyVisible(child)) continue;
    TTreeNode* below = GetLastVisible(child);
    return below ? below : child;
  }
  return nullptr;
}

TTreeNode* TBaseNodeTree::GetNextVisible(TTreeNode* node) {
  if (!node) return nullptr;
  if (const int row = VisibleIndex(node); row >= 0) return GetNode(row + 1);
  // Nothing below a node that is no row is a row either.
  for (TTreeNode* next = NextPastChildren(node); next; next = NextPastChildren(next)) {
    if (FullyVisible(next)) return Initialized(next);
  }
  return nullptr;
}

TTreeNode* TBaseNodeTree::GetPreviousVisible(TTreeNode* node) {
  if (!node) return nullptr;
  if (const int row = VisibleIndex(node); row >= 0) return GetNode(row - 1);
  for (; node; node = node->Parent()) {
    for (TTreeNode* sibling = node->PrevSibling(); sibling; sibling = sibling->PrevSibling()) {
      if (!FullyVisible(sibling)) continue;
      const int last = VisibleIndex(sibling) + CountVisibleChildren(sibling);
      return GetNode(last);
    }
    if (FullyVisible(node->Parent())) return Initialized(node->Parent());
  }
  return nullptr;
}

TTreeNode* TBaseNodeTree::GetNextVisibleSibling(TTreeNode* node) {
  do node = GetNextSibling(node);
  while (node && !IsVisible(node));
  return node;
}

TTreeNode* TBaseNodeTree::GetPreviousVisibleSibling(TTreeNode* node) {
  do node = GetPreviousSibling(node);
  while (node && !IsVisible(node));
  return node;
}

TTreeNode* TBaseNodeTree::GetVisibleParent(const TTreeNode* node) const {
  TTreeNode* parent = node ? node->Parent() : nullptr;
  while (parent && !FullyVisible(parent)) parent = parent->Parent();
  return parent;
}

void TBaseNodeTree::InvalidateNode(const TTreeNode* node) {
  if (FullyVisible(node)) viewport()->update(visualItemRect(node));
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
