#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QTreeWidget>

#include "ui/controls/tree/NodeTreeHeader.h"
#include "ui/controls/tree/TreeNode.h"
#include "ui/controls/tree/TreeOptions.h"

namespace salvent {

enum class TChangeReason { crAccumulated, crChildAdded, crChildDeleted, crNodeAdded };
enum class TNodeTreeNodeAttachMode { amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };

/// The nodes of a tree with their rows, selection, focus, checks and order. Nodes are made in bulk by counts and
/// initialised when first shown or handed out. A null parent stands for the top level.
/// No event is raised while the tree is being destroyed.
class TBaseNodeTree : public QTreeWidget {
  Q_OBJECT

public:
  /// Holds an update open for a scope.
  class TUpdate {
  public:
    explicit TUpdate(TBaseNodeTree* tree) : fTree(tree) { fTree->BeginUpdate(); }
    ~TUpdate();
    Q_DISABLE_COPY_MOVE(TUpdate)

  private:
    TBaseNodeTree* fTree;
  };

  std::function<void(TTreeNode*, TTreeNodeInitStates&)> OnInitNode;
  /// Answers the number of children of a node that asked for `ivsHasChildren`.
  std::function<int(TTreeNode*)> OnInitChildren;
  /// An initialised node is about to be deleted.
  std::function<void(TTreeNode*)> OnFreeNode;
  std::function<void(TTreeNode*, TChangeReason)> OnStructureChange;
  /// The selection changed.
  std::function<void()> OnChange;
  std::function<void(TTreeNode*, int column)> OnFocusChanged;
  std::function<void(TTreeNode*)> OnExpanded, OnCollapsed, OnChecked;
  /// Below 0 when the first node comes first in ascending order. The column may be NoColumn.
  std::function<int(const TTreeNode*, const TTreeNode*, int column)> OnCompareNodes;

  // Vetoes: false refuses the change.
  std::function<bool(TTreeNode*)> OnExpanding, OnCollapsing;
  std::function<bool(TTreeNode*, TCheckState& newState)> OnChecking;
  std::function<bool(TTreeNode* newNode, int newColumn)> OnFocusChanging;

  TNodeTreeHeader& Header() const { return *fHeader; }
  TTreeOptions TreeOptions() const { return fOptions; }
  void SetTreeOptions(TTreeOptions options);
  bool Has(TTreeOption option) const { return fOptions.Has(option); }

  /// Updates nest. Change events and automatic sorting wait for the end of the outermost one.
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate();
  /// Asks for the texts, images and colours again.
  void Invalidate() { viewport()->update(); }
  /// Asks for one row's texts, images and colours again.
  void InvalidateNode(const TTreeNode* node);

  int RootNodeCount() const { return ChildCount(nullptr); }
  void SetRootNodeCount(int count) { SetChildCount(nullptr, count); }
  int ChildCount(const TTreeNode* parent) const;
  void SetChildCount(TTreeNode* parent, int count);
  /// Null in a read-only tree.
  TTreeNode* AddChild(TTreeNode* parent) { return Attach(CreateNode(), parent); }
  TTreeNode* InsertNode(TTreeNode* node, TNodeTreeNodeAttachMode mode) { return Attach(CreateNode(), node, mode); }
  void DeleteNode(TTreeNode* node);
  void DeleteChildren(TTreeNode* parent);
  void DeleteSelectedNodes();
  void Clear();
  void ReinitNode(TTreeNode* node, bool recursive);
  void ReinitChildren(TTreeNode* parent, bool recursive);

  // Walks in tree order. They initialise the node that they return, and give null past the end.
  TTreeNode* GetChild(TTreeNode* parent, int index);
  TTreeNode* GetFirst() { return GetChild(nullptr, 0); }
  TTreeNode* GetLast(TTreeNode* parent = nullptr);
  TTreeNode* GetNext(TTreeNode* node);
  TTreeNode* GetFirstChild(TTreeNode* parent) { return GetChild(parent, 0); }
  TTreeNode* GetLastChild(TTreeNode* parent);
  TTreeNode* GetNextSibling(TTreeNode* node) { return Initialized(node->NextSibling()); }
  TTreeNode* GetPreviousSibling(TTreeNode* node) { return Initialized(node->PrevSibling()); }
  /// The number of nodes that exist, at every level.
  int TotalCount() const;
  /// Below 0 when the first node comes first in tree order, 0 for the same node.
  static int CompareNodePositions(const TTreeNode* first, const TTreeNode* second);

  // Walk the rows as they are shown. From a node that is no row they give the nearest row after or before it in
  // tree order.
  /// The first row below `parent`, or null.
  TTreeNode* GetFirstVisible(TTreeNode* parent = nullptr);
  /// The last row below `parent`, or null.
  TTreeNode* GetLastVisible(TTreeNode* parent = nullptr);
  TTreeNode* GetNextVisible(TTreeNode* node);
  TTreeNode* GetPreviousVisible(TTreeNode* node);
  TTreeNode* GetNextVisibleSibling(TTreeNode* node);
  TTreeNode* GetPreviousVisibleSibling(TTreeNode* node);
  /// The nearest ancestor that is a row; null for the top level.
  TTreeNode* GetVisibleParent(const TTreeNode* node) const;

  /// The number of rows: nodes that are visible and whose ancestors are all visible and expanded.
  int VisibleCount() const { return static_cast<int>(Rows().size()); }
  /// The node's row, or -1 when it is not one.
  int VisibleIndex(const TTreeNode* node) const;
  /// Whether the node is a row.
  bool FullyVisible(const TTreeNode* node) const { return VisibleIndex(node) >= 0; }
  /// Whether all the node's ancestors are expanded rows, so that the node is a row whenever it is visible itself.
  bool VisiblePath(const TTreeNode* node) const;
  /// The rows below an expanded node; the whole tree's for null.
  int CountVisibleChildren(const TTreeNode* node) const;
  /// The node of a row, or null.
  TTreeNode* GetNode(int row);
  /// The node at a point of the viewport, or null.
  TTreeNode* GetNodeAt(QPoint point) { return Initialized(static_cast<TTreeNode*>(itemAt(point))); }
  /// Opens the node's ancestors and scrolls to it.
  void ScrollIntoView(TTreeNode* node, bool center = false);

  bool Expanded(const TTreeNode* node) const { return node && node->isExpanded(); }
  void SetExpanded(TTreeNode* node, bool expanded);
  void ToggleNode(TTreeNode* node) { SetExpanded(node, !Expanded(node)); }
  void FullExpand(TTreeNode* node = nullptr);
  void FullCollapse(TTreeNode* node = nullptr);
  bool IsVisible(const TTreeNode* node) const { return !node->isHidden(); }
  /// A hidden node leaves the selection, so that no command acts on what the user can't see.
  void SetVisible(TTreeNode* node, bool visible);
  /// Makes the node a row: shows it, and shows and opens its ancestors.
  void SetFullyVisible(TTreeNode* node);

  bool Selected(const TTreeNode* node) const { return node && node->isSelected(); }
  void SetSelected(TTreeNode* node, bool selected);
  int SelectionCount() const { return static_cast<int>(selectedItems().size()); }
  /// The selected nodes in tree order; with `topLevelOnly`, less those below another selected one.
  std::vector<TTreeNode*> GetSortedSelection(bool topLevelOnly = false);
  TTreeNode* GetFirstSelected();
  /// The selected node after `node` in tree order, or null.
  TTreeNode* GetNextSelected(const TTreeNode* node);
  void ToggleSelection(TTreeNode* node) { SetSelected(node, !Selected(node)); }
  void ClearSelection() { clearSelection(); }
  /// Only with `toMultiSelect`.
  void SelectAll(bool visibleOnly);

  TTreeNode* FocusedNode() const { return static_cast<TTreeNode*>(currentItem()); }
  int FocusedColumn() const { return Has(TTreeOption::toExtendedFocus) ? fFocusedColumn : fHeader->MainColumn(); }
  /// The focus moves without the selection. These return false when the move was refused.
  bool SetFocusedNode(TTreeNode* node) { return SetFocusedNodeAndColumn(node, FocusedColumn()); }
  bool SetFocusedColumn(int column) { return SetFocusedNodeAndColumn(FocusedNode(), column); }
  bool SetFocusedNodeAndColumn(TTreeNode* node, int column);
  /// Focuses the node and makes it the only selected one, as a click does.
  void FocusAndSelect(TTreeNode* node);

  void SetCheckState(TTreeNode* node, TCheckState state);

  /// Sorts a node's children by `OnCompareNodes`. Equal nodes keep their order in both directions.
  void Sort(TTreeNode* parent, int column, TSortDirection direction);
  void SortTree(int column, TSortDirection direction);

  /// Commits, or drops, an edit in progress.
  virtual void EndEditNode() = 0;
  virtual void CancelEditNode() = 0;

protected:
  explicit TBaseNodeTree(QWidget* owner);

  virtual std::unique_ptr<TTreeNode> CreateNode() { return std::make_unique<TTreeNode>(); }
  /// What a cell of an initialised node shows in one of Qt's item roles.
  virtual QVariant CellData(TTreeNode* node, int column, int role) = 0;

  TTreeNode* Attach(std::unique_ptr<TTreeNode> node, TTreeNode* target,
                    TNodeTreeNodeAttachMode mode = TNodeTreeNodeAttachMode::amAddChildLast);
  TTreeNode* Initialized(TTreeNode* node);
  TTreeNode* NodeOf(const QModelIndex& index) const { return static_cast<TTreeNode*>(itemFromIndex(index)); }

  /// Lets `move` carry the focus to the node, unless that is refused. The change is reported once `move` is done, so
  /// that handlers see the selection that goes with it.
  bool MoveFocus(TTreeNode* node, int column, const std::function<void()>& move);

  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
  friend class TTreeNode;

  struct TStructureChange {
    TTreeNode* node;
    TChangeReason reason;
  };

  QTreeWidgetItem* Item(const TTreeNode* node) const;
  TTreeNode* Child(const TTreeNode* parent, int index) const;
  /// Visits the existing nodes below `parent` in tree order; `visit` answers whether to go below the node.
  void Walk(const TTreeNode* parent, const std::function<bool(TTreeNode*)>& visit) const;
  void Renumber(const TTreeNode* parent, int from);
  void StructureChange(TTreeNode* node, TChangeReason reason);
  void Forget(TTreeNode* node);
  void ChildrenRemoved(TTreeNode* parent);
  void InitNode(TTreeNode* node);
  void InitChildren(TTreeNode* node);
  void NeedChildren(TTreeNode* node);

  const std::vector<TTreeNode*>& Rows() const;
  /// The first existing node after the node's subtree in tree order.
  static TTreeNode* NextPastChildren(const TTreeNode* node);
  void Expand(TTreeNode* node);
  void Collapse(TTreeNode* node);

  void Change();
  void ReportFocus();

  bool RequestCheckState(TTreeNode* node, TCheckState state);
  TCheckState StateOfChildren(const TTreeNode* parent, TCheckState withoutBoxes);
  bool TracksChildren(const TTreeNode* node) const;
  void AutoSort();

  TNodeTreeHeader* fHeader;
  TTreeOptions fOptions;
  mutable std::optional<std::vector<TTreeNode*>> fRows;

  int fUpdateCount = 0;
  std::optional<TStructureChange> fPendingStructureChange;
  bool fChangePending = false;

  int fFocusedColumn = 0;
  bool fMovingFocus = false;
  TTreeNode* fReportedNode = nullptr;
  int fReportedColumn = 0;

  int fCompareColumn = NoColumn;
  bool fSorting = false;
};

}  // namespace salvent
