#include "ui/controls/tree/TreeUtils.h"

#include <algorithm>

#include "ui/controls/tree/BaseNodeTree.h"

namespace salvent {

TTreeNode* NodeByIndex(TBaseNodeTree* tree, int index) {
  return tree->GetChild(nullptr, index);
}

int FirstSelected(TBaseNodeTree* tree) {
  const TTreeNode* node = tree->GetFirstSelected();
  return node ? node->Index() : -1;
}

int FinalSelected(TBaseNodeTree* tree) {
  const std::vector<TTreeNode*> nodes = tree->GetSortedSelection();
  return nodes.empty() ? tree->RootNodeCount() : nodes.back()->Index();
}

void ClearSelectionAndFocus(TBaseNodeTree* tree) {
  const int first = FirstSelected(tree);
  tree->DeleteSelectedNodes();
  const int last = tree->RootNodeCount() - 1;
  tree->FocusAndSelect(NodeByIndex(tree, first < 0 ? last : std::min(first, last)));
}

void SelectRange(TBaseNodeTree* tree, int first, int last) {
  tree->ClearSelection();
  for (int index = first; index < last; ++index) tree->SetSelected(NodeByIndex(tree, index), true);
  tree->ScrollIntoView(NodeByIndex(tree, last));
  tree->ScrollIntoView(NodeByIndex(tree, first));
}

}  // namespace salvent
