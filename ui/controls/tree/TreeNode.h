#pragma once

#include <QTreeWidgetItem>

#include "platform/FlagSet.h"

namespace salvent {

class TBaseNodeTree;

enum class TCheckState { csUncheckedNormal, csCheckedNormal, csMixedNormal };
enum class TCheckType { ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton };

/// What `OnInitNode` may ask for a node.
enum class TTreeNodeInitState { ivsDisabled, ivsExpanded, ivsHasChildren, ivsSelected };
using TTreeNodeInitStates = FlagSet<TTreeNodeInitState>;

/// One node of a node tree. It stores no text: the tree asks its owner for that. A node is changed through its tree,
/// and its links lead to other nodes without initialising them.
class TTreeNode : public QTreeWidgetItem {
public:
  TTreeNode();

  /// The position among the siblings, hidden ones included.
  int Index() const { return fIndex; }
  /// The number of ancestors: 0 for a top-level node.
  int Level() const;
  bool HasAsParent(const TTreeNode* ancestor) const;

  /// Null for a top-level node.
  TTreeNode* Parent() const { return static_cast<TTreeNode*>(parent()); }
  TTreeNode* PrevSibling() const { return Sibling(-1); }
  TTreeNode* NextSibling() const { return Sibling(+1); }

  bool IsInitialized() const { return fInitialized; }
  bool IsDisabled() const { return !flags().testFlag(Qt::ItemIsSelectable); }
  /// Whether the node has children or will get them when it is first opened.
  bool HasChildren() const { return childCount() > 0 || childIndicatorPolicy() == ShowIndicator; }

  TCheckState CheckState() const { return fCheckState; }
  bool IsChecked() const { return fCheckState == TCheckState::csCheckedNormal; }
  TCheckType CheckType() const { return fCheckType; }
  /// For `OnInitNode`: sets the check up without events or propagation.
  void InitCheck(TCheckType type, TCheckState state = TCheckState::csUncheckedNormal);

  QVariant data(int column, int role) const override;
  void setData(int column, int role, const QVariant& value) override;
  bool operator<(const QTreeWidgetItem& other) const override;

private:
  friend class TBaseNodeTree;

  TBaseNodeTree* Tree() const;
  TTreeNode* Sibling(int step) const;
  bool IsBox() const { return fCheckType == TCheckType::ctCheckBox || fCheckType == TCheckType::ctTriStateCheckBox; }
  void SetHasChildren(bool value) { setChildIndicatorPolicy(value ? ShowIndicator : DontShowIndicatorWhenChildless); }

  int fIndex = 0;
  /// Meaningful only while the tree's row list has the node at this place.
  int fRow = 0;
  TCheckState fCheckState = TCheckState::csUncheckedNormal;
  TCheckType fCheckType = TCheckType::ctNone;
  bool fInitialized = false;
  bool fChecking = false;
  bool fToggling = false;
};

}  // namespace salvent
