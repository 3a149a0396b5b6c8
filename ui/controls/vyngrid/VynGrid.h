#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QSet>

#include "store/views/VynBookmarks.h"
#include "store/views/VynViewLink.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"

namespace salvent {

enum class TVynGridOption {
  egoShowHiddenFields,  ///< For the grid's owner.
  egoSkipRendering,     ///< Only columns with caAlwaysRender use their renderers.
};
using enum TVynGridOption;
using TVynGridOptions = FlagSet<TVynGridOption>;

/// Where typing searches: in the cells' texts from the focused row on, or in the view's values.
enum class TVynSearchMode { vsmGrid, vsmView };
using enum TVynSearchMode;

using TVynGridTextEvent = std::function<void(TVynGridColumn* column, TVynRecord* row, QString& text)>;
using TVynGridSizeEvent = std::function<void(const TVynGridColumn* column, int& width)>;

/// A grid that shows a live view of the store. The focus, the selection and the check marks stay on their records.
class TVynGrid : public TTavroGrid, private IVynSexton {
  Q_OBJECT

public:
  explicit TVynGrid(QWidget* parent = nullptr);
  ~TVynGrid() override;

  TVynView* View() const { return fLink.View(); }
  /// The view isn't owned, and may be destroyed first. A grid without columns gets one for each visible store column.
  void SetView(TVynView* view) { fLink.SetView(view); }
  TVynGridOptions OptionsEx() const { return fOptionsEx; }
  void SetOptionsEx(TVynGridOptions options);

  TVynGridColumns Columns() { return TVynGridColumns(TTavroGrid::Columns()); }
  TVynGridColumn* ColumnByCell(int index) const {
    return static_cast<TVynGridColumn*>(TTavroGrid::ColumnByCell(index));
  }
  /// Null when there is no such row.
  TVynRecord* RecordAt(int row) const;
  /// The record under the focus, or null.
  TVynRecord* FocusedRow() const { return RowCount() > 0 ? fFocused.Record : nullptr; }
  /// Null without tgoMultiSelect and tgoCheckboxes. Call Invalidate() after changing them directly.
  TVynGridBookmarks* VynSelection() const { return fSelection.get(); }
  TVynGridBookmarks* VynCheckList() const { return fCheckList.get(); }

  QString GetCellText(QPoint cell) const;
  /// Copies every row under a line of names or captions, or only the focused cell. Numbers come without grouping.
  void CopyToClipboard(bool prettyNames, bool whole);
  /// Gives each visible column the width of its contents. `sampled` measures the rows out of sight from a sample of
  /// them, as a grid that grows to fit can afford: a cell that shows cut when it is scrolled to widens its column.
  void OptimizeColumns(bool sampled = false);
  /// Widens each visible column that its contents need wider, and narrows none; a column that doesn't grow to fit
  /// stays.
  void WidenColumns();
  /// Where the grid is too narrow for its columns, as on a small screen, gives each visible column the least width that
  /// shows its caption and its texts whole, without the room that OptimizeColumns() keeps beside them; from then on
  /// the columns fit and grow to that least width, until the grid, widened again, has room for them as
  /// OptimizeColumns() fits them. Whether the columns are so tight.
  bool TightenColumns();
  bool Tight() const { return fTight; }

  bool FormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) override;
  void RenderCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) override;

  TVynSearchMode SearchMode = vsmGrid;
  /// Set, a column widens to the rows in sight whenever one of its cells shows a text shortened, unless the column's
  /// own GrowToFit is cleared.
  bool GrowToFit = false;
  /// The last word on every cell text.
  TVynGridTextEvent OnGetText;
  /// The last word on an optimal width.
  TVynGridSizeEvent OnOptimize;
  /// For a view whose records a refresh fills with what other rows showed, as a book writes its levels into the rows
  /// that it has: the key of what the row shows. While the user works in the grid, the focus and the row that keeps its
  /// place on screen follow their keys; otherwise their records. The marks follow their keys through every refresh.
  /// Unset, a record that a refill of its table has replaced is found again by the table's primary key: the focus
  /// while the user works in the grid, the marks always.
  TVynRowKeyEvent RowKey;

protected:
  std::unique_ptr<TTavroGridColumn> CreateColumn() override;
  void UpdateMarkSets() override;
  IKelmaBookmarks* GetSelection() const override;
  IKelmaBookmarks* GetCheckList() const override;
  int HandleSearch(int col, const QString& text) const override;
  QString GetCellHint(QPoint cell) const override;
  void DoFocusCell(QPoint cell) override;
  void DoClickCell(QPoint cell, Qt::KeyboardModifiers modifiers) override;
  void UpdateFocus() override;
  bool FocusedRowSelected() const override;
  void PinRow(int row) override;
  void resizeEvent(QResizeEvent* event) override;
  int PinnedRowNow() const override;

private:
  friend TVynGridColumn;

  void HandleEvent(const TVynEvent& event);
  void SourceChanged();
  void StatusChanged(const TVynEvent& event);
  void RecordMoved(const TVynEvent& event);
  void GrowColumns();
  /// The width that fitting gives the column: its optimal one, or its least whole one while the columns are tight.
  int FittedWidth(const TVynGridColumn& column, int milliseconds) const;
  void RebindColumns();
  void SetTable(TVynTable* table);
  void SubjectDestroyed(TVynItem* subject) override;
  int ViewRowCount() const;

  TVynColumn* BindingAt(int col) const;
  IVynRender* AllowedRenderer(const TVynColumn* column) const;
  QString GetRecordText(TVynGridColumn* column, TVynRecord* row) const;
  void SortBy(int col, bool addKey);

  /// A row that the grid finds again: by its record while that lasts and the user doesn't work in the grid, otherwise
  /// by its key where it has one.
  struct TKeptRow {
    TVynRecord* Record = nullptr;
    TVynRowKey Key;
  };
  TKeptRow KeepRow(int row) const;
  /// Where the row lies now; -1 where it can't tell.
  int FindRow(const TKeptRow& kept) const;
  /// The row whose RowKey is the key, or whose record has it as its table's primary key; -1 for none.
  int FindKey(const TVynRowKey& key) const;
  /// The record is going with its table's refill.
  void Forget(TKeptRow& kept) const;

  TVynGridOptions fOptionsEx;
  TVynViewHandler fLink;
  TVynPointer<TVynTable> fTable;
  TKeptRow fFocused;
  /// The row that keeps its place on screen.
  TKeptRow fPinned;
  std::unique_ptr<TVynGridBookmarks> fSelection;
  std::unique_ptr<TVynGridBookmarks> fCheckList;
  /// The cell indexes of the columns to widen, once painting is over.
  QSet<int> fGrowing;
  /// Set while a sampled fit measures the columns.
  bool fSampledFit = false;
  bool fTight = false;
  /// Whether the columns fitted the grid's width before they were tightened.
  bool fLooseFitWidth = false;
};

}  // namespace salvent
