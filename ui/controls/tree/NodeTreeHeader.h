#pragma once

#include <vector>

#include <QHeaderView>

#include "platform/FlagSet.h"

class QTreeWidget;

namespace salvent {

constexpr int NoColumn = -1;

enum class TSortDirection { sdAscending, sdDescending };

enum class TNodeTreeHeaderOption {
  hoAutoResize,  ///< The column `AutoSizeIndex` takes the width that the others leave.
  hoColumnResize,
  hoDrag,
  hoShowSortGlyphs,
  hoVisible,
};
using TNodeTreeHeaderOptions = FlagSet<TNodeTreeHeaderOption>;

/// The declaration of a node tree's column.
struct TNodeTreeColumn {
  QString text = {};
  int width = 50;
  Qt::Alignment alignment = Qt::AlignLeft;
  /// Empty for the alignment of the cells.
  Qt::Alignment captionAlignment = {};
  bool resizable = true;
  bool allowFocus = true;
};

/// The columns of a node tree and its sort order. Columns are named by their index, wherever the user has dragged them.
/// Without declared columns the tree has one, as wide as itself.
class TNodeTreeHeader : public QHeaderView {
  Q_OBJECT

public:
  explicit TNodeTreeHeader(QTreeWidget* tree);

  const std::vector<TNodeTreeColumn>& Columns() const { return fColumns; }
  void SetColumns(std::vector<TNodeTreeColumn> columns);
  void SetColumnText(int column, const QString& text);
  bool IsValidColumn(int column) const { return column >= 0 && column < std::ssize(fColumns); }
  bool AllowFocus(int column) const;
  /// The next shown column that takes the focus, `step` being +1 or -1; from NoColumn, the first or the last one.
  int NextFocusColumn(int column, int step) const;

  TNodeTreeHeaderOptions Options() const { return fOptions; }
  void SetOptions(TNodeTreeHeaderOptions options);
  void SetAutoSizeIndex(int column);

  /// The column with the indentation, expand buttons and check boxes.
  int MainColumn() const;
  void SetMainColumn(int column);

  int SortColumn() const { return fSortColumn; }
  TSortDirection SortDirection() const { return fSortDirection; }
  void SetSort(int column, TSortDirection direction = TSortDirection::sdAscending);

Q_SIGNALS:
  void SortChanged();

private:
  void Apply();

  QTreeWidget* fTree;
  std::vector<TNodeTreeColumn> fColumns;
  TNodeTreeHeaderOptions fOptions;
  int fAutoSizeIndex = 0;
  int fSortColumn = NoColumn;
  TSortDirection fSortDirection = TSortDirection::sdAscending;
};

}  // namespace salvent
