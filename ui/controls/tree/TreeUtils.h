#pragma once

namespace salvent {

class TBaseNodeTree;
class TTreeNode;

// A tree used as a flat list, whose nodes are addressed by index.

/// Null when the index is out of range.
TTreeNode* NodeByIndex(TBaseNodeTree* tree, int index);
/// The index of the first selected node; -1 without a selection.
int FirstSelected(TBaseNodeTree* tree);
/// The index of the last selected node; the number of nodes without a selection.
int FinalSelected(TBaseNodeTree* tree);
/// Deletes the selected nodes, then focuses and selects the node that took the first one's place, or the last node.
void ClearSelectionAndFocus(TBaseNodeTree* tree);
/// Selects the nodes from `first` up to, and without, `last`, and scrolls to them.
void SelectRange(TBaseNodeTree* tree, int first, int last);

}  // namespace salvent
