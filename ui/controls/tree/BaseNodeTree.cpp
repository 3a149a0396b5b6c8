#include "ui/controls/tree/BaseNodeTree.h"

#include <utility>

#include <QScrollBar>

#include "platform/Exceptions.h"
#include "ui/toolkit/forms/Handlers.h"

namespace salvent {

using enum TChangeReason;
using enum TTreeOption;

TBaseNodeTree::TUpdate::~TUpdate() {
  Guarded([this] { fTree->EndUpdate(); });
}

TBaseNodeTree::TBaseNodeTree(QWidget* owner) : QTreeWidget(owner), fHeader(new TNodeTreeHeader(this)) {
  // Qt's own toggling can't be refused, so every toggle goes through SetExpanded.
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setUniformRowHeights(true);
  setSelectionBehavior(SelectRows);
  SetTreeOptions(toShowRoot);
  Connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { Change(); });
  Connect(fHeader, &TNodeTreeHeader::SortChanged, this, [this] { AutoSort(); });
}

void TBaseNodeTree::SetTreeOptions(TTreeOptions options) {
  if (options.Has(toMultiSelect) != Has(toMultiSelect)) ClearSelection();
  fOptions = options;
  setSelectionMode(Has(toMultiSelect) ? ExtendedSelection : SingleSelection);
  setRootIsDecorated(Has(toShowRoot));
  Invalidate();
}

void TBaseNodeTree::EndUpdate() {
  if (fUpdateCount == 0 || --fUpdateCount > 0) return;
  const auto change = std::exchange(fPendingStructureChange, std::nullopt);
  if (change && OnStructureChange) OnStructureChange(change->node, change->reason);
  if (std::exchange(fChangePending, false) && OnChange) OnChange();
  AutoSort();
  Invalidate();
}

int TBaseNodeTree::ChildCount(const TTreeNode* parent) const {
  return Item(parent)->childCount();
}

void TBaseNodeTree::SetChildCount(TTreeNode* parent, int count) {
  const int before = ChildCount(parent);
  if (Has(toReadOnly) || count == before) return;
  if (count <= 0) return DeleteChildren(parent);

  const TUpdate update(this);
  QList<QTreeWidgetItem*> added;
  for (int index = before; index < count; ++index) added.append(CreateNode().release());
  Item(parent)->addChildren(added);
  Renumber(parent, before);
  while (ChildCount(parent) > count) DeleteNode(Child(parent, ChildCount(parent) - 1));
  StructureChange(parent, crChildAdded);
}

TTreeNode* TBaseNodeTree::Attach(std::unique_ptr<TTreeNode> node, TTreeNode* target, TNodeTreeNodeAttachMode mode) {
  using enum TNodeTreeNodeAttachMode;
  if (Has(toReadOnly)) return nullptr;
  CancelEditNode();

  const bool beside = target && (mode == amInsertBefore || mode == amInsertAfter);
  const bool first = mode == amInsertBefore || mode == amAddChildFirst;
  TTreeNode* parent = beside ? target->Parent() : Initialized(target);
  const int index = beside ? target->Index() + (first ? 0 : 1) : (first ? 0 : ChildCount(parent));

  const TUpdate update(this);
  TTreeNode* added = node.release();
  Item(parent)->insertChild(index, added);
  Renumber(parent, index);
  mode == amAddChildLast ? StructureChange(parent, crChildAdded) : StructureChange(added, crNodeAdded);
  return added;
}

void TBaseNodeTree::DeleteNode(TTreeNode* node) {
  if (!node || Has(toReadOnly)) return;
  const TUpdate update(this);
  TTreeNode* parent = node->Parent();
  Forget(node);
  const int index = node->Index();
  delete Item(parent)->takeChild(index);
  Renumber(parent, index);
  ChildrenRemoved(parent);
}

void TBaseNodeTree::DeleteChildren(TTreeNode* parent) {
  if (ChildCount(parent) == 0 || Has(toReadOnly)) return;
  const TUpdate update(this);
  for (int index = ChildCount(parent) - 1; index >= 0; --index) Forget(Child(parent, index));
  qDeleteAll(Item(parent)->takeChildren());
  ChildrenRemoved(parent);
}

void TBaseNodeTree::DeleteSelectedNodes() {
  const TUpdate update(this);
  for (auto nodes = GetSortedSelection(true); !nodes.empty(); nodes.pop_back()) DeleteNode(nodes.back());
}

void TBaseNodeTree::Clear() {
  DeleteChildren(nullptr);
  horizontalScrollBar()->setValue(0);
}

/// Drops every reference to a node and its descendants. Left alone, Qt would focus and select a neighbour.
void TBaseNodeTree::Forget(TTreeNode* node) {
  for (int index = ChildCount(node) - 1; index >= 0; --index) Forget(Child(node, index));
  if (node == FocusedNode()) {
    CancelEditNode();
    selectionModel()->clearCurrentIndex();
  }
  if (node->isSelected()) node->setSelected(false);
  if (fPendingStructureChange && fPendingStructureChange->node == node) fPendingStructureChange->node = nullptr;
  if (node->fInitialized && OnFreeNode) OnFreeNode(node);
}

void TBaseNodeTree::ChildrenRemoved(TTreeNode* parent) {
  if (parent && parent->childCount() == 0) {
    parent->setExpanded(false);
    parent->SetHasChildren(false);
  }
  StructureChange(parent, crChildDeleted);
}

/// Called inside an update, whose end delivers the change.
void TBaseNodeTree::StructureChange(TTreeNode* node, TChangeReason reason) {
  fRows.reset();
  fPendingStructureChange = {node, fPendingStructureChange ? crAccumulated : reason};
}

void TBaseNodeTree::Renumber(const TTreeNode* parent, int from) {
  for (int index = from; index < ChildCount(parent); ++index) Child(parent, index)->fIndex = index;
  fRows.reset();
}

TTreeNode* TBaseNodeTree::Initialized(TTreeNode* node) {
  if (node && !node->fInitialized) InitNode(node);
  return node;
}

void TBaseNodeTree::InitNode(TTreeNode* node) {
  using enum TTreeNodeInitState;
  node->fInitialized = true;
  TTreeNodeInitStates states;
  if (OnInitNode) OnInitNode(node, states);

  if (states.Has(ivsDisabled)) node->setFlags(node->flags() & ~Qt::ItemIsSelectable);
  if (states.Has(ivsHasChildren)) node->SetHasChildren(true);
  if (states.Has(ivsSelected)) SetSelected(node, true);
  if (Expanded(node)) {
    InitChildren(node);
  } else if (states.Has(ivsExpanded)) {
    SetExpanded(node, true);
  }
}

void TBaseNodeTree::InitChildren(TTreeNode* node) {
  if (!node || !node->HasChildren()) return;
  const int count = OnInitChildren ? OnInitChildren(node) : node->childCount();
  SetChildCount(node, count);
  if (count <= 0) node->SetHasChildren(false);
}

void TBaseNodeTree::NeedChildren(TTreeNode* node) {
  if (Initialized(node) && node->childCount() == 0) InitChildren(node);
}

void TBaseNodeTree::ReinitNode(TTreeNode* node, bool recursive) {
  if (node) InitNode(node);
  if (recursive) ReinitChildren(node, true);
  Invalidate();
}

void TBaseNodeTree::ReinitChildren(TTreeNode* parent, bool recursive) {
  const TUpdate update(this);
  InitChildren(parent);
  for (int index = 0; index < ChildCount(parent); ++index) ReinitNode(Child(parent, index), recursive);
}

TTreeNode* TBaseNodeTree::GetChild(TTreeNode* parent, int index) {
  NeedChildren(parent);
  return Initialized(Child(parent, index));
}

TTreeNode* TBaseNodeTree::GetLast(TTreeNode* parent) {
  NeedChildren(parent);
  TTreeNode* last = Child(parent, ChildCount(parent) - 1);
  if (!last) return nullptr;
  TTreeNode* below = GetLast(last);
  return below ? below : last;
}

TTreeNode* TBaseNodeTree::GetLastChild(TTreeNode* parent) {
  NeedChildren(parent);
  return Initialized(Child(parent, ChildCount(parent) - 1));
}

int TBaseNodeTree::TotalCount() const {
  int count = 0;
  Walk(nullptr, [&](TTreeNode*) {
    ++count;
    return true;
  });
  return count;
}

int TBaseNodeTree::CompareNodePositions(const TTreeNode* first, const TTreeNode* second) {
  if (first == second) return 0;
  if (first->HasAsParent(second)) return 1;
  if (second->HasAsParent(first)) return -1;
  int firstLevel = first->Level(), secondLevel = second->Level();
  for (; firstLevel > secondLevel; --firstLevel) first = first->Parent();
  for (; secondLevel > firstLevel; --secondLevel) second = second->Parent();
  while (first->Parent() != second->Parent()) {
    first = first->Parent();
    second = second->Parent();
  }
  return first->Index() - second->Index();
}

TTreeNode* TBaseNodeTree::GetNext(TTreeNode* node) {
  if (TTreeNode* child = GetChild(node, 0)) return child;
  for (; node; node = node->Parent()) {
    if (TTreeNode* sibling = GetNextSibling(node)) return sibling;
  }
  return nullptr;
}

QTreeWidgetItem* TBaseNodeTree::Item(const TTreeNode* node) const {
  return node ? const_cast<TTreeNode*>(node) : invisibleRootItem();
}

TTreeNode* TBaseNodeTree::Child(const TTreeNode* parent, int index) const {
  return static_cast<TTreeNode*>(Item(parent)->child(index));
}

void TBaseNodeTree::Walk(const TTreeNode* parent, const std::function<bool(TTreeNode*)>& visit) const {
  for (int index = 0; index < ChildCount(parent); ++index) {
    TTreeNode* node = Child(parent, index);
    if (visit(node)) Walk(node, visit);
  }
}

}  // namespace salvent
