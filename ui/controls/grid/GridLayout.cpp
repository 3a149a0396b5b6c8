#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include "foundation/collections/ExtendedCollection.h"
#include "ui/controls/grid/ColumnFit.h"
#include "ui/controls/grid/Grid.h"

namespace salvent {
namespace {

constexpr int IndicatorWidth = 12;
constexpr int TinyHeaderHeight = 5;
constexpr int HeaderPadding = 6;
constexpr int HorizontalScrollStep = 20;
/// Rows further from the view than this many pixels all lie at this distance, so that sums stay within 32 bits.
constexpr qint64 FarAway = INT_MAX / 4;

}  // namespace

void TTavroGrid::BatchLayout(const std::function<void()>& changes) {
  ++fLayoutCount;
  RunAndFinish(changes, [this] {
    --fLayoutCount;
    UpdateLayout();
  });
}

void TTavroGrid::UpdateLayout() {
  if (fLayoutCount > 0) return;
  {
    const QScopedValueRollback batch(fLayoutCount, 1);
    HandleLayout();
  }
  ValidateFocusedCol();
  if (!IsCellValid(fCurrent)) UpdateFocus();
  UpdateScrollBars();
  Invalidate();
  Q_EMIT OnScroll();
}

void TTavroGrid::HandleLayout() {
  fRowHeight = fontMetrics().height() + 2;
  if (OnDefaultRowHeight) OnDefaultRowHeight(fRowHeight);
  fRowHeight = std::max(fRowHeight, 1);

  for (const auto& column : fColumns) column->UpdateWidth();
  FitCaptions();
  ComputeExtentsX();
  if (fOptions.Has(tgoFitWidth) && !fIgnoreFitWidth && isVisible()) FitColumnWidths();
  if (const int header = MeasureHeader(); std::exchange(fHeaderHeight, header) != header) Q_EMIT OnHeaderSized();
}

void TTavroGrid::ComputeExtentsX() {
  fColumnEdges.assign(1, fOptions.Has(tgoIndicator) && ColCount() > 0 ? IndicatorWidth : 0);
  fFixedCount = 0;
  bool inFixedRun = true;
  for (const auto& column : fColumns) {
    fColumnEdges.push_back(FullExtent() + (column->Visible() ? column->Width() + ColLine() : 0));
    if (!column->Visible()) continue;
    inFixedRun = inFixedRun && column->Options().Has(tcoFixed);
    if (inFixedRun) fFixedCount = static_cast<int>(fColumnEdges.size()) - 1;
  }
}

void TTavroGrid::FitCaptions() {
  if (!fHeader.Options.Has(thoVisible) || !fHeader.Options.Has(thoWordWrap) || fHeader.Options.Has(thoTinySize)) return;
  // Every line of the header takes a row's room from the window. The header takes two lines at most, and a second only
  // where more than one caption needs it; a caption that would need more widens its column instead, which costs the
  // window less, as a window too narrow for its columns scrolls across them anyway.
  constexpr int MostLines = 2;
  std::vector<int> lines;
  for (const auto& column : fColumns) {
    if (column->Visible()) lines.push_back(column->CaptionLines(column->Width()));
  }
  std::ranges::sort(lines, std::greater());
  const int kept = std::clamp(lines.size() > 1 ? lines[1] : 1, 1, MostLines);
  for (const auto& column : fColumns) {
    if (column->Visible()) column->FitCaption(kept);
  }
}

int TTavroGrid::MeasureHeader() const {
  if (!fHeader.Options.Has(thoVisible)) return 0;
  if (fHeader.Options.Has(thoTinySize)) return TinyHeaderHeight;

  const QFontMetrics metrics = fontMetrics();
  int height = metrics.height();
  for (const auto& column : fColumns) {
    const int room = column->ActualWidth() - CellPadding.left() - CellPadding.right();
    if (!fHeader.Options.Has(thoWordWrap) || room <= 0) continue;
    height = std::max(height, metrics.boundingRect(0, 0, room, 0, Qt::TextWordWrap, column->ActualCaption()).height());
  }
  return height + HeaderPadding + (fOptions.Has(tgoHideSort) ? 0 : SortMarkerRoom);
}

void TTavroGrid::FitColumnWidths() {
  // The widths that the grid is given are fitted no narrower than their captions, which may run longer in another
  // language than in the one that the widths were chosen for.
  std::vector<TFittedColumn> widths;
  for (const auto& column : fColumns) {
    if (!column->Visible()) continue;
    const int least = column->CheckWidth(std::max(column->MinWidth(), column->WholeCaptionWidth()));
    widths.push_back({std::max(column->Width(), least) + ColLine(), least + ColLine()});
  }
  FitWidths(widths, viewport()->width() - BodyOffset());

  auto fitted = widths.begin();
  for (const auto& column : fColumns) {
    if (column->Visible()) column->SetWidth(fitted++->Width - ColLine());
  }
  fFittedSize = size();
  ComputeExtentsX();
}

void TTavroGrid::resizeEvent(QResizeEvent* event) {
  // A scroll bar that comes or goes must not spoil a fit that is still exact.
  if (size() == fFittedSize && FullExtent() == event->oldSize().width()) fIgnoreFitWidth = false;
  if (fOptions.Has(tgoFitWidth) && !fIgnoreFitWidth) {
    UpdateLayout();
  } else {
    UpdateScrollBars();
  }
}

int TTavroGrid::GetDesiredWidth() const {
  const int scrollBar = MaxTopRow() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
  return FullExtent() + 2 * frameWidth() + scrollBar;
}

int TTavroGrid::GetDesiredHeight(int rows) const {
  return fHeaderHeight + static_cast<int>(std::min(qint64{rows} * RowPitch(), FarAway)) + 2 * frameWidth();
}

bool TTavroGrid::ScrollsAcross(int width) const {
  if (horizontalScrollBarPolicy() != Qt::ScrollBarAsNeeded) return horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
  return FullExtent() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() > width;
}

QRect TTavroGrid::GetActualColBounds(int col) const {
  if (col == -1) return {0, 0, BodyOffset(), viewport()->height()};
  if (col < 0 || col + 1 >= std::ssize(fColumnEdges)) return {};
  const int scrolled = col < fFixedCount ? 0 : horizontalScrollBar()->value();
  const int width = std::max(fColumnEdges[col + 1] - fColumnEdges[col] - ColLine(), 0);
  return {fColumnEdges[col] - scrolled, 0, width, viewport()->height()};
}

QRect TTavroGrid::GetActualRowBounds(int row) const {
  if (row == -1) return {0, 0, FullExtent(), fHeaderHeight};
  if (row < 0 || row >= fRowCount) return {};
  const qint64 top = std::clamp(qint64{row - fTopRow} * RowPitch(), -FarAway, FarAway);
  return {0, fHeaderHeight + static_cast<int>(top), FullExtent(), fRowHeight};
}

QRect TTavroGrid::GetActualCellBounds(QPoint cell) const {
  const QRect col = GetActualColBounds(cell.x());
  const QRect row = GetActualRowBounds(cell.y());
  return col.isNull() || row.isNull() ? QRect() : QRect(col.x(), row.y(), col.width(), row.height());
}

int TTavroGrid::GetColAtPoint(int x) const {
  if (x >= FixedBound()) x += horizontalScrollBar()->value();
  if (x < 0 || x >= FullExtent()) return NoCell.x();
  return static_cast<int>(std::ranges::upper_bound(fColumnEdges, x) - fColumnEdges.begin()) - 1;
}

int TTavroGrid::GetRowAtPoint(int y) const {
  if (y < fHeaderHeight) return y < 0 ? NoCell.y() : -1;
  const int row = fTopRow + (y - fHeaderHeight) / RowPitch();
  return row < fRowCount ? row : NoCell.y();
}

QPoint TTavroGrid::GetCellAtPoint(QPoint point) const {
  const QPoint cell(GetColAtPoint(point.x()), GetRowAtPoint(point.y()));
  return cell.x() == NoCell.x() || cell.y() == NoCell.y() ? NoCell : cell;
}

int TTavroGrid::VisibleRowCount() const {
  return std::max((viewport()->height() - fHeaderHeight) / RowPitch(), 1);
}

int TTavroGrid::MaxTopRow() const {
  return std::max({fRowCount - VisibleRowCount(), std::min(fRowsHeldAbove, fRowCount - 1), 0});
}

void TTavroGrid::SetTopRow(int row) {
  row = std::clamp(row, 0, MaxTopRow());
  if (row == fTopRow) return;
  fTopRow = row;
  ScheduleScrollBars();
  InvalidateData();
  PinView();
}

void TTavroGrid::ScrollIntoView(QPoint cell) {
  // The view's size isn't settled yet, and showing scrolls to the focus anyway.
  if (cell == fCurrent && !isVisible()) return;
  ScrollColumnIntoView(cell.x(), false);
  if (cell.y() >= 0) SetTopRow(std::clamp(fTopRow, cell.y() - VisibleRowCount() + 1, cell.y()));
}

void TTavroGrid::CenterIntoView(QPoint cell) {
  ScrollColumnIntoView(cell.x(), true);
  if (cell.y() >= 0) SetTopRow(cell.y() - (VisibleRowCount() - 1) / 2);
}

void TTavroGrid::ScrollColumnIntoView(int col, bool center) {
  if (col < fFixedCount || col + 1 >= std::ssize(fColumnEdges)) return;
  const int atLeftEdge = fColumnEdges[col] - FixedBound();
  const int atRightEdge = fColumnEdges[col + 1] - viewport()->width();
  const int wanted = center ? (atLeftEdge + atRightEdge) / 2 : std::max(horizontalScrollBar()->value(), atRightEdge);
  horizontalScrollBar()->setValue(std::min(wanted, atLeftEdge));
}

void TTavroGrid::ScheduleScrollBars() {
  if (std::exchange(fScrollBarsDue, true)) return;
  QMetaObject::invokeMethod(this, [this] { UpdateScrollBars(); }, Qt::QueuedConnection);
}

void TTavroGrid::UpdateScrollBars() {
  fScrollBarsDue = true;
  SetTopRow(fTopRow);
  verticalScrollBar()->setRange(0, MaxTopRow());
  verticalScrollBar()->setPageStep(VisibleRowCount());
  verticalScrollBar()->setValue(fTopRow);
  horizontalScrollBar()->setRange(0, std::max(FullExtent() - viewport()->width(), 0));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(HorizontalScrollStep);
  fScrollBarsDue = false;
}

void TTavroGrid::scrollContentsBy(int /*dx*/, int dy) {
  if (dy != 0 && !fScrollBarsDue) {
    fTopRow = verticalScrollBar()->value();
    // Scrolled up, the rows held above come into view for good.
    fRowsHeldAbove = std::min(fRowsHeldAbove, fTopRow);
    PinView();
  }
  Invalidate();
  Q_EMIT OnScroll();
}

}  // namespace salvent
