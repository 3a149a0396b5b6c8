#include "ui/controls/tree/TreeNode.h"

#include "platform/Exceptions.h"
#include "ui/controls/tree/BaseNodeTree.h"

namespace salvent {

TTreeNode::TTreeNode() : QTreeWidgetItem(UserType) {
  setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

int TTreeNode::Level() const {
  return Parent() ? Parent()->Level() + 1 : 0;
}

bool TTreeNode::HasAsParent(const TTreeNode* ancestor) const {
  return Parent() && (Parent() == ancestor || Parent()->HasAsParent(ancestor));
}

void TTreeNode::InitCheck(TCheckType type, TCheckState state) {
  fCheckType = type;
  fCheckState = state;
}

QVariant TTreeNode::data(int column, int role) const {
  // The view asks in the middle of laying out, when the structure must not change: so no initialising here.
  QVariant value;
  if (fInitialized && Tree()) Guarded([&] { value = Tree()->CellData(const_cast<TTreeNode*>(this), column, role); });
  return value;
}

void TTreeNode::setData(int /*column*/, int role, const QVariant& value) {
  if (role != Qt::CheckStateRole || fCheckState == TCheckState::csMixedNormal) return;
  const auto state = value.toInt() == Qt::Checked ? TCheckState::csCheckedNormal : TCheckState::csUncheckedNormal;
  Guarded([&] { Tree()->SetCheckState(this, state); });
}

bool TTreeNode::operator<(const QTreeWidgetItem& other) const {
  int order = 0;
  Guarded([&] { order = Tree()->OnCompareNodes(this, static_cast<const TTreeNode*>(&other), Tree()->fCompareColumn); });
  return order < 0;
}

TBaseNodeTree* TTreeNode::Tree() const {
  return static_cast<TBaseNodeTree*>(treeWidget());
}

TTreeNode* TTreeNode::Sibling(int step) const {
  return Tree()->Child(Parent(), fIndex + step);
}

}  // namespace salvent
