#include "ui/controls/grid/Grid.h"

#include <algorithm>

#include <QEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>

#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/grid/GridHeaderMouse.h"
#include "ui/controls/grid/GridPainter.h"
#include "ui/framework/forms/ScreenPlacement.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {

TTavroGrid::TTavroGrid(QWidget* parent)
    : QAbstractScrollArea(parent),
      fPainter(std::make_shared<TTavroGridPainter>()),
      fTextWriter(std::make_unique<TCellTextWriter>()),
      fHeaderMouse(std::make_unique<TGridHeaderMouse>(*this)) {
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(true);
  UpdateLayout();
}

TTavroGrid::~TTavroGrid() = default;

void TTavroGrid::SetOptions(TTavroGridOptions options) {
  if (options == fOptions) return;
  if ((options - fOptions).Has(tgoFitWidth)) fIgnoreFitWidth = false;
  fOptions = options;
  UpdateMarkSets();
  UpdateLayout();
}

void TTavroGrid::SetHeader(const TTavroGridHeader& header) {
  fHeader = header;
  UpdateLayout();
}

void TTavroGrid::SetHeaderOptions(TTavroHeaderOptions options) {
  fHeader.Options = options;
  UpdateLayout();
}

void TTavroGrid::SetHeaderPopupMenu(QMenu* menu) {
  fHeaderPopupMenu = menu;
}

void TTavroGrid::SetColor(QRgb color) {
  fColor = color;
  Invalidate();
}

void TTavroGrid::SetColors(const TTavroGridColors& colors) {
  fColors = colors;
  Invalidate();
}

void TTavroGrid::SetHiliteStep(int step) {
  fHiliteStep = step;
  Invalidate();
}

void TTavroGrid::SetLineWidth(int width) {
  fLineWidth = std::max(width, 0);
  UpdateLayout();
}

void TTavroGrid::SetPainter(std::shared_ptr<IKelmaPainter> painter) {
  fPainter = painter ? std::move(painter) : std::make_shared<TTavroGridPainter>();
  Invalidate();
}

std::unique_ptr<TTavroGridColumn> TTavroGrid::CreateColumn() {
  return std::make_unique<TTavroGridColumn>(*this);
}

TTavroGridColumn* TTavroGrid::ColumnByCell(int index) const {
  return index >= 0 && index < ColCount() ? fColumns[index] : nullptr;
}

int TTavroGrid::SortedCount() const {
  return static_cast<int>(
      std::ranges::count_if(fColumns, [](const auto& column) { return column->Visible() && column->GetSortMode(); }));
}

void TTavroGrid::ColumnResized(const TTavroGridColumn& column) {
  if (fLayoutCount > 0) return;
  UpdateLayout();
  Q_EMIT OnColumnSized(column.Index());
}

void TTavroGrid::ColumnMoved(int from, int to) {
  int& focused = fCurrent.rx();
  if (focused == from) {
    focused = to;
  } else if (focused >= std::min(from, to) && focused <= std::max(from, to)) {
    focused += from < to ? -1 : 1;
  }
  if (fLayoutCount > 0) return;
  UpdateLayout();
  Q_EMIT OnColumnMoved(to);
}

QSize TTavroGrid::sizeHint() const {
  constexpr int widestInDigits = 80;
  constexpr int rows = 8;
  return {std::min(GetDesiredWidth(), widestInDigits * fontMetrics().horizontalAdvance(u'0')), GetDesiredHeight(rows)};
}

void TTavroGrid::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  UpdateLayout();
  if (IsCellValid(fCurrent)) ScrollIntoView(fCurrent);
}

void TTavroGrid::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateLayout();
}

void TTavroGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  InvalidateRow(fCurrent.y());
}

void TTavroGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  InvalidateRow(fCurrent.y());
  ReleaseRowsHeldAbove();
}

void ExpandFormToFitGrid(QWidget* form, const TTavroGrid* grid) {
  constexpr QMargins screenMargins{96, 64, 96, 64};
  const QRect workArea = form->screen()->availableGeometry();
  QSize area = workArea.marginsRemoved(screenMargins).size();
  area.setWidth(std::min(area.width(), DialogWidthLimit));
  const QSize desired(grid->GetDesiredWidth(), grid->GetDesiredHeight(grid->RowCount()));
  const QRect before = form->frameGeometry();
  const QSize border = before.size() - form->size();
  form->resize((form->size() + desired - grid->size()).boundedTo(area).expandedTo(form->size()));
  form->move(PlaceInside(CenteredIn(form->size() + border, before), workArea));
}

}  // namespace salvent
