#include "ui/controls/tree/NodeTreeHeader.h"

#include <algorithm>

#include <QTreeWidget>

namespace salvent {

using enum TNodeTreeHeaderOption;

TNodeTreeHeader::TNodeTreeHeader(QTreeWidget* tree)
    : QHeaderView(Qt::Horizontal, tree), fTree(tree), fOptions{hoColumnResize, hoDrag, hoShowSortGlyphs} {
  tree->setHeader(this);
  tree->setTreePosition(0);
  setMinimumSectionSize(10);
  setSectionsClickable(true);
  Apply();
}

void TNodeTreeHeader::SetColumns(std::vector<TNodeTreeColumn> columns) {
  fColumns = std::move(columns);
  fTree->setColumnCount(std::max<int>(std::ssize(fColumns), 1));
  Apply();
  for (int index = 0; const TNodeTreeColumn& column : fColumns) {
    const Qt::Alignment alignment = column.captionAlignment ? column.captionAlignment : column.alignment;
    fTree->headerItem()->setText(index, column.text);
    fTree->headerItem()->setTextAlignment(index, alignment | Qt::AlignVCenter);
    resizeSection(index++, column.width);
  }
  SetMainColumn(MainColumn());
  if (!IsValidColumn(fSortColumn)) SetSort(NoColumn, fSortDirection);
}

void TNodeTreeHeader::SetColumnText(int column, const QString& text) {
  if (!IsValidColumn(column)) return;
  fColumns[column].text = text;
  fTree->headerItem()->setText(column, text);
}

bool TNodeTreeHeader::AllowFocus(int column) const {
  return IsValidColumn(column) && fColumns[column].allowFocus;
}

int TNodeTreeHeader::NextFocusColumn(int column, int step) const {
  const int edge = step > 0 ? 0 : count() - 1;
  for (int place = column == NoColumn ? edge : visualIndex(column) + step; place >= 0 && place < count();
       place += step) {
    const int candidate = logicalIndex(place);
    if (AllowFocus(candidate) && !isSectionHidden(candidate)) return candidate;
  }
  return NoColumn;
}

void TNodeTreeHeader::SetOptions(TNodeTreeHeaderOptions options) {
  fOptions = options;
  Apply();
}

void TNodeTreeHeader::SetAutoSizeIndex(int column) {
  fAutoSizeIndex = column;
  Apply();
}

int TNodeTreeHeader::MainColumn() const {
  return fTree->treePosition();
}

void TNodeTreeHeader::SetMainColumn(int column) {
  fTree->setTreePosition(std::clamp(column, 0, count() - 1));
}

void TNodeTreeHeader::SetSort(int column, TSortDirection direction) {
  column = std::clamp<int>(column, NoColumn, std::ssize(fColumns) - 1);
  const bool changed = column != fSortColumn || direction != fSortDirection;
  fSortColumn = column;
  fSortDirection = direction;
  Apply();
  if (changed) Q_EMIT SortChanged();
}

void TNodeTreeHeader::Apply() {
  setHidden(!fOptions.Has(hoVisible) || fColumns.empty());
  setSectionsMovable(fOptions.Has(hoDrag));
  setStretchLastSection(fColumns.empty());
  setSortIndicatorShown(fOptions.Has(hoShowSortGlyphs));
  setSortIndicator(fSortColumn,
                   fSortDirection == TSortDirection::sdAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  for (int index = 0; IsValidColumn(index); ++index) {
    const ResizeMode byUser = fOptions.Has(hoColumnResize) && fColumns[index].resizable ? Interactive : Fixed;
    setSectionResizeMode(index, fOptions.Has(hoAutoResize) && index == fAutoSizeIndex ? Stretch : byUser);
  }
}

}  // namespace salvent
