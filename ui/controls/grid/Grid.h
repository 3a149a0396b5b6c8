#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <QAbstractScrollArea>
#include <QDeadlineTimer>
#include <QPointer>

#include "ui/controls/grid/GridColumn.h"
#include "ui/controls/grid/KelmaPaint.h"
#include "ui/toolkit/forms/KeyStroke.h"

class QHelpEvent;
class QMenu;

namespace salvent {

class IKelmaBookmarks;
class TCellTextWriter;
class TGridHeaderMouse;

/// Cells are points (column, row), where -1 is the indicator column or the header row.
inline constexpr QPoint NoCell{-2, -2};

using TKelmaGridMarkedEvent = std::function<void(int index, bool& allow)>;
using TKelmaCellRenderEvent = std::function<void(TCellCanvas&, QRect& rect, QPoint cell, TKelmaDrawStates states)>;

/// The table control. It keeps nothing per row: it knows how many there are, and asks its descendant or its events what
/// the cells on screen hold. Points and rectangles are those of the viewport, which includes the header.
class TTavroGrid : public QAbstractScrollArea {
  Q_OBJECT

public:
  static constexpr int CheckBoxSize = 17;
  /// Between the edges of a cell and its content.
  static constexpr QMargins CellPadding{3, 1, 3, 1};
  /// The strip at the top of a header cell that holds the sort marker, above the caption, in a grid that sorts.
  static constexpr int SortMarkerRoom = 4;

  explicit TTavroGrid(QWidget* parent = nullptr);
  ~TTavroGrid() override;

  TTavroGridOptions Options() const { return fOptions; }
  void SetOptions(TTavroGridOptions options);
  void SetOption(TTavroGridOptions options, bool on) { SetOptions(on ? fOptions + options : fOptions - options); }
  const TTavroGridHeader& Header() const { return fHeader; }
  void SetHeader(const TTavroGridHeader& header);
  void SetHeaderOptions(TTavroHeaderOptions options);
  /// The header's context menu, whose shortcuts also work in the grid. The cells' is the widget's own.
  void SetHeaderPopupMenu(QMenu* menu);
  /// The background of the cells.
  QRgb Color() const { return fColor; }
  void SetColor(QRgb color);
  const TTavroGridColors& Colors() const { return fColors; }
  void SetColors(const TTavroGridColors& colors);
  /// The number of plain rows before each banded one; 0 for no bands.
  int HiliteStep() const { return fHiliteStep; }
  void SetHiliteStep(int step);
  int LineWidth() const { return fLineWidth; }
  void SetLineWidth(int width);
  const std::shared_ptr<IKelmaPainter>& Painter() const { return fPainter; }
  /// Null brings back the default painter.
  void SetPainter(std::shared_ptr<IKelmaPainter> painter);

  TTavroGridColumns& Columns() { return fColumns; }
  const TTavroGridColumns& Columns() const { return fColumns; }
  /// Null when there is no such column.
  TTavroGridColumn* ColumnByCell(int index) const;
  int ColCount() const { return fColumns.Count(); }
  /// How many of the visible columns are sort keys.
  int SortedCount() const;
  int RowCount() const { return fRowCount; }
  /// Sets the number of rows and keeps the focus; `updateMarks` drops the marks of records that have left. Of the rows
  /// that stay in place, those from `firstChanged` to `lastChanged` alone are painted anew.
  void SetupRows(int count, bool updateMarks = false, int firstChanged = 0,
                 int lastChanged = std::numeric_limits<int>::max());
  void ClearRows();

  // Focus and marks.

  /// The focused cell; its row is -1 while there are none.
  QPoint Current() const { return fCurrent; }
  bool IsCellValid(QPoint cell) const;
  void MoveFocusTo(QPoint cell, bool scroll = true, TSelectionModes modes = SelectAlone);
  /// Focuses a row in the current column, selects it alone and scrolls to it.
  void FocusRow(int row);
  bool Selected(int row) const;
  void SetSelected(int row, bool selected);
  void SelectAll();
  bool Checked(int row) const;
  void SetChecked(int row, bool checked);
  /// Checks all selected rows when there are several, and otherwise this row.
  void CheckSelectedRows(int row, bool checked);

  // Layout and scrolling.

  /// Makes several changes of columns and settings with one layout pass, and without OnColumnSized and OnColumnMoved.
  void BatchLayout(const std::function<void()>& changes);
  void UpdateLayout();
  int DefaultRowHeight() const { return fRowHeight; }
  int HeaderHeight() const { return fHeaderHeight; }
  /// The widget's width that shows every column, and its height that shows so many rows.
  int GetDesiredWidth() const;
  int GetDesiredHeight(int rows) const;
  /// Whether the widget, at this width, shows a horizontal scroll bar: where its columns are wider than it leaves them
  /// beside a vertical one, which shows whenever it has more rows than room.
  bool ScrollsAcross(int width) const;
  QRect GetActualColBounds(int col) const;
  QRect GetActualRowBounds(int row) const;
  QRect GetActualCellBounds(QPoint cell) const;
  /// Each coordinate is -2 where there is nothing; GetCellAtPoint then gives NoCell.
  int GetColAtPoint(int x) const;
  int GetRowAtPoint(int y) const;
  QPoint GetCellAtPoint(QPoint point) const;
  int TopRow() const { return fTopRow; }
  void SetTopRow(int row);
  /// How many whole rows the view has room for; at least 1.
  int VisibleRowCount() const;
  void ScrollIntoView(QPoint cell);
  void CenterIntoView(QPoint cell);

  // Painting.

  void Invalidate() { InvalidateRect(viewport()->rect()); }
  void InvalidateData();
  void InvalidateCell(QPoint cell) { InvalidateRect(GetActualCellBounds(cell)); }
  void InvalidateCol(int col) { InvalidateRect(GetActualColBounds(col)); }
  void InvalidateRow(int row) { InvalidateRows(row, row); }
  /// Costs next to nothing for rows that are off screen or already due.
  void InvalidateRows(int first, int last);
  /// Sets the cell's colours and font. False keeps a painter from changing them any further.
  virtual bool FormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states);
  virtual void RenderCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states);
  /// Measures and draws one-line texts the way the cells do.
  TCellTextWriter& TextWriter() const { return *fTextWriter; }
  /// The font that the painter gives a cell's text, as the cell is now; row -1 is the header.
  QFont TextFont(QPoint cell) { return fPainter->TextFont(*this, cell); }

  QSize sizeHint() const override;

  TKelmaGridMarkedEvent OnRowChecking;
  TKelmaGridMarkedEvent OnRowSelecting;
  /// Whether a column may show its header button (all may), and whether it shows it without the mouse (none does).
  TKelmaGridMarkedEvent OnCanColCombo;
  TKelmaGridMarkedEvent OnColComboActive;
  TKelmaCellRenderEvent OnFormatCell;
  TKelmaCellRenderEvent OnRenderCell;
  std::function<void(int& rowHeight)> OnDefaultRowHeight;
  std::function<void(QPoint cell, QString& hint)> OnShowHint;
  /// Gets every key but Enter, which is the form's, and those that the grid used up on marks. True consumes it.
  std::function<bool(const TKeyStroke& key)> OnKeyDown;
  /// While set, the vetoes of OnRowChecking and OnRowSelecting are ignored.
  bool BookmarkLocked = false;
  /// Whether the rows lie under a pale veil while the grid is disabled. A grid that is locked only for a moment, and
  /// whose rows are to be read meanwhile, clears it.
  bool VeiledWhenDisabled = true;
  /// While set, new rows leave the focus and the marks on their rows, where tgoKeepOnLast would move them to the
  /// newest. Once cleared, the rows held above come into view, unless the user works in the grid still.
  void SetHoldFocus(bool hold);
  /// Whether the user works in the grid: the mouse is over it, it has the keyboard's focus, or the focus is held. Rows
  /// that come, go or move then leave the rows that he sees where they are, and the focus on its row.
  bool WorkedIn() const;

Q_SIGNALS:
  /// Also when the row count changes or the focused record moves.
  void OnFocusCell(QPoint cell);
  void OnClickCell(QPoint cell);
  /// On a data cell.
  void OnDblClick();
  void OnRowSelected(int row);
  void OnSelectionChanged();
  void OnRowChecked(int row);
  void OnChecksChanged();
  /// The number of rows has changed.
  void OnRowNoChange();
  void OnColumnCombo(int col);
  void OnColumnMoved(int col);
  void OnColumnSized(int col);
  /// The header has another height, as the captions of the columns wrap anew.
  void OnHeaderSized();
  /// The view was scrolled, or the columns were laid out anew.
  void OnScroll();

protected:
  virtual std::unique_ptr<TTavroGridColumn> CreateColumn();
  /// The marks are the descendant's, which has them exactly while tgoMultiSelect and tgoCheckboxes are set.
  virtual void UpdateMarkSets() {}
  virtual IKelmaBookmarks* GetSelection() const { return nullptr; }
  virtual IKelmaBookmarks* GetCheckList() const { return nullptr; }
  /// The row that the typed text finds, or -1.
  virtual int HandleSearch(int /*col*/, const QString& /*text*/) const { return -1; }
  virtual QString GetCellHint(QPoint /*cell*/) const { return {}; }
  /// The focus is on a new cell, and nobody has been told yet.
  virtual void DoFocusCell(QPoint /*cell*/) {}
  virtual void DoClickCell(QPoint cell, Qt::KeyboardModifiers modifiers);
  /// Keeps the focus valid after the rows or columns have changed.
  virtual void UpdateFocus();
  /// Whether the row that has the focus is among the marked ones, its record's as they were before the rows changed.
  virtual bool FocusedRowSelected() const { return Selected(fCurrent.y()); }
  /// Moves the focus to where its record has gone; the anchor goes along if it was there too.
  void FollowFocusedRow(int row);

  /// Remembers what the row shows, so that it can be found again once rows have come, gone or moved: the grid keeps
  /// nothing per row itself.
  virtual void PinRow(int /*row*/) {}
  /// Where the row pinned last lies now; -1 once it has gone, or where the descendant can't tell.
  virtual int PinnedRowNow() const { return -1; }
  /// The row pinned last, where it lies now, and the line of the view that it was on.
  struct TPinnedRow {
    int row = -1;
    int line = -1;
  };
  /// Taken before the grid handles a change of its rows, as anything that moves the focus pins anew.
  TPinnedRow PinnedNow() const { return {fPinnedLine >= 0 ? PinnedRowNow() : -1, fPinnedLine}; }
  /// Scrolls the row pinned before a change back to its line, while the user works in the grid or has scrolled it away
  /// from the top, where new rows may show; then pins the view anew.
  void KeepPinnedRow(TPinnedRow pinned);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  friend TTavroGridColumn;
  friend TTavroGridColumns;
  friend TGridHeaderMouse;
  class TPaintPass;

  void ColumnResized(const TTavroGridColumn& column);
  void ColumnMoved(int from, int to);
  void HandleLayout();
  void ComputeExtentsX();
  /// Keeps the header's wrapped captions to the lines that it needs.
  void FitCaptions();
  int MeasureHeader() const;
  void FitColumnWidths();
  int ColLine() const { return fOptions.Has(tgoColLines) ? fLineWidth : 0; }
  int RowLine() const { return fOptions.Has(tgoRowLines) ? fLineWidth : 0; }
  int RowPitch() const { return fRowHeight + RowLine(); }
  int BodyOffset() const { return fColumnEdges.front(); }
  int FixedBound() const { return fColumnEdges[fFixedCount]; }
  int FullExtent() const { return fColumnEdges.back(); }
  int MaxTopRow() const;
  void ScrollColumnIntoView(int col, bool center);
  void ScheduleScrollBars();
  void UpdateScrollBars();
  void InvalidateRect(const QRect& rect);

  int NextVisibleCol(int from, int step) const;
  void ValidateFocusedCol();
  void MoveSelection(QPoint from, TSelectionModes modes);
  void ReportSelection(unsigned changesBefore);
  void KeepOnLast(QPoint before, int countBefore);
  void ReportRowCount(int firstChanged = 0, int lastChanged = std::numeric_limits<int>::max());

  bool HandleKey(const TKeyStroke& key);
  bool HandleMarkKey(const TKeyStroke& key);
  void TypeAhead(const TKeyStroke& key);
  bool Navigate(const TKeyStroke& key);
  bool IsOnCheckBox(QPoint cell, QPoint point) const;
  void ShowHint(const QHelpEvent& event);
  /// Pins the row under the mouse, else the focused row where it shows, else the top row.
  void PinView();
  void TrackMouse(const QEvent& event);
  /// Where the mouse is over the viewport; -1 while it is elsewhere.
  int MouseY() const;
  /// Once the user no longer works in the grid, the rows held above come into view.
  void ReleaseRowsHeldAbove();

  TTavroGridOptions fOptions{tgoIndicator, tgoColLines, tgoRowLines, tgoHideFocus, tgoDragOutHide};
  TTavroGridHeader fHeader;
  TTavroGridColors fColors;
  QRgb fColor = 0xFFFFFFFF;
  int fHiliteStep = 0;
  int fLineWidth = 1;
  QPointer<QMenu> fHeaderPopupMenu;
  std::shared_ptr<IKelmaPainter> fPainter;
  std::unique_ptr<TCellTextWriter> fTextWriter;
  std::unique_ptr<TGridHeaderMouse> fHeaderMouse;
  TTavroGridColumns fColumns{*this};

  int fRowCount = 0;
  int fReportedCount = 0;
  int fRowHeight = 1;
  int fHeaderHeight = 0;
  std::vector<int> fColumnEdges{0};  ///< Where each column begins before scrolling, and where the last ends.
  int fFixedCount = 0;               ///< The columns before the first that scrolls.
  int fLayoutCount = 0;
  bool fIgnoreFitWidth = false;  ///< The fitted columns have been on screen.
  QSize fFittedSize;             ///< Of the widget, at the last fit.
  int fTopRow = 0;               ///< The scroll bar catches up with it once per frame.
  /// The rows that have come above the view from its top while the user works in the grid, and wait there, over empty
  /// lines where the rows would fit: the rows that he sees stay where they were. The view goes back to its top once he
  /// works elsewhere.
  int fRowsHeldAbove = 0;
  bool fHoldFocus = false;  ///< See SetHoldFocus().
  bool fScrollBarsDue = false;
  QString fPaintError;  ///< The one reported last.
  QRect fDirty;         ///< What is already due to be painted.

  QPoint fCurrent{0, -1};
  int fAnchorRow = 0;
  unsigned fSelectChangeNo = 0;
  /// The line of the view, counted from the top row, of the row that keeps its place as rows come and go; -1 for none.
  int fPinnedLine = -1;
  /// Where the mouse last moved over the viewport; -1 once it has left.
  int fMouseY = -1;
  QPoint fClickedCell = NoCell;
  bool fClickedCheckBox = false;
  QString fSearchText;
  QDeadlineTimer fSearchExpiry;
};

/// Grows a form so that its grid shows all columns and rows, as far as the screen allows and no wider than a dialog
/// opens; beyond that the grid scrolls. The form grows around its centre, and away from an edge of its screen that it
/// would cross.
void ExpandFormToFitGrid(QWidget* form, const TTavroGrid* grid);

}  // namespace salvent
