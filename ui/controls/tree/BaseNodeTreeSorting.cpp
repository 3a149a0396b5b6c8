#include <QScopedValueRollback>

#include "ui/controls/tree/BaseNodeTree.h"

namespace salvent {

void TBaseNodeTree::Sort(TTreeNode* parent, int column, TSortDirection direction) {
  if (!OnCompareNodes) return;
  EndEditNode();
  // Initialising may add nodes, which must not start an automatic sort inside this one.
  const QScopedValueRollback sorting(fSorting, true);
  for (int index = 0; GetChild(parent, index);) ++index;
  if (ChildCount(parent) < 2) return;

  fCompareColumn = column;
  Item(parent)->sortChildren(0, direction == TSortDirection::sdAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  Renumber(parent, 0);
}

void TBaseNodeTree::SortTree(int column, TSortDirection direction) {
  if (column < NoColumn) return;
  Sort(nullptr, column, direction);
  Walk(nullptr, [&](TTreeNode* node) {
    if (node->HasChildren()) Sort(node, column, direction);
    return true;
  });
}

void TBaseNodeTree::AutoSort() {
  if (Has(TTreeOption::toAutoSort) && fUpdateCount == 0 && !fSorting) {
    SortTree(fHeader->SortColumn(), fHeader->SortDirection());
  }
}

}  // namespace salvent
