#include <QScopedValueRollback>

#include "ui/controls/tree/BaseNodeTree.h"

namespace salvent {

using enum TCheckState;

void TBaseNodeTree::SetCheckState(TTreeNode* node, TCheckState state) {
  if (Initialized(node) && node->fCheckState != state && !node->IsDisabled()) RequestCheckState(node, state);
}

/// False when the node or one of its ancestors refused. In the second case the node keeps its new state.
bool TBaseNodeTree::RequestCheckState(TTreeNode* node, TCheckState state) {
  if (Has(TTreeOption::toReadOnly) || node->fChecking || (OnChecking && !OnChecking(node, state))) return false;
  {
    const QScopedValueRollback checking(node->fChecking, true);
    if (TracksChildren(node) && state != csMixedNormal) {
      Walk(node, [&](TTreeNode* child) {
        if (Initialized(child)->IsBox()) SetCheckState(child, state);
        return false;
      });
      state = StateOfChildren(node, state);
    }
    TTreeNode* parent = node->Parent();
    if (node->fCheckType == TCheckType::ctRadioButton && state == csCheckedNormal) {
      Walk(parent, [&](TTreeNode* sibling) {
        if (Initialized(sibling)->fCheckType == TCheckType::ctRadioButton) sibling->fCheckState = csUncheckedNormal;
        return false;
      });
    }
    node->fCheckState = state;
    Invalidate();

    const bool parentFollows = node->IsBox() && TracksChildren(parent) && !parent->fChecking && !parent->IsDisabled();
    if (parentFollows && !RequestCheckState(parent, StateOfChildren(parent, state))) return false;
  }
  if (OnChecked) OnChecked(node);
  return true;
}

bool TBaseNodeTree::TracksChildren(const TTreeNode* node) const {
  return Has(TTreeOption::toAutoTristateTracking) && node && node->fCheckType == TCheckType::ctTriStateCheckBox;
}

/// The state that all the node's check-box children share, or the mixed one.
TCheckState TBaseNodeTree::StateOfChildren(const TTreeNode* parent, TCheckState withoutBoxes) {
  std::optional<TCheckState> shared;
  Walk(parent, [&](TTreeNode* child) {
    if (Initialized(child)->IsBox())
      shared = !shared || shared == child->fCheckState ? child->fCheckState : csMixedNormal;
    return false;
  });
  return shared.value_or(withoutBoxes);
}

}  // namespace salvent
