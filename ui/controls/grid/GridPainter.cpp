#include "ui/controls/grid/GridPainter.h"

#include <cstdint>

#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOption>

#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/grid/RasterFill.h"
#include "ui/toolkit/drawing/Chevron.h"
#include "ui/toolkit/look/Look.h"

namespace salvent {
namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
/// Of sort markers and drop-down arrows.
constexpr QRgb MarkerColor = 0x80000080;
constexpr int NarrowestSortedHeader = 14;

void Fill(TCellCanvas& canvas, const QRect& rect, QRgb color) {
  canvas.Painter.fillRect(rect, QColor::fromRgba(color));
}

/// A line of the header, as broad everywhere as those between the cells.
void Line(TCellCanvas& canvas, const QRect& rect, QRgb color) {
  TRasterFill(canvas.Painter).Line(rect, color);
}

}  // namespace

void TTavroGridPainter::Draw(const TKelmaDrawInfo& info, const QRect& rect) {
  fInfo = info;
  if (info.Place == kdpSpace) {
    DrawEmptySpace(rect);
  } else if (info.Index.x() < 0) {
    DrawMarkerCell(rect);
  } else if (info.Index.y() < 0) {
    DrawHeaderCell(rect, info.Index.x());
  } else {
    DrawSimpleCell(rect, info.Index);
  }
}

QFont TTavroGridPainter::TextFont(TTavroGrid& grid, QPoint cell) {
  if (cell.y() < 0) return grid.font();
  // Formatting sets colours and the font, and draws nothing.
  QPainter idle;
  TCellCanvas canvas{idle};
  const QScopedValueRollback drawing(fInfo, {&grid, &canvas, kdpIndex, cell, {}});
  QRect content = grid.GetActualCellBounds(cell) - TTavroGrid::CellPadding;
  FormatDataCell(content, cell);
  return canvas.Font;
}

QRect TTavroGridPainter::CheckBoxRect(const QRect& cell) {
  const QRect content = cell - TTavroGrid::CellPadding;
  const int height = std::min(content.height(), TTavroGrid::CheckBoxSize);
  return {content.left(), content.top() + (content.height() - height) / 2, TTavroGrid::CheckBoxSize, height};
}

QRgb TTavroGridPainter::HeaderColor() const {
  return CombineColors(Grid().Header().Color, White, 1, States().Has(kdsHotOver) ? 2 : 3);
}

void TTavroGridPainter::DrawEmptySpace(const QRect& rect) {
  Fill(Canvas(), rect, HeaderColor());
  Line(Canvas(), {rect.left(), rect.bottom(), rect.width(), 1}, Grid().Header().Color);
}

void TTavroGridPainter::DrawMarkerCell(const QRect& rect) {
  Fill(Canvas(), rect, HeaderColor());
  if (fInfo.Index.y() != Grid().Current().y()) return;
  const QRgb color = States().Has(kdsCurrent) ? AccentColor : SecondaryTextColor;
  DrawChevron(Canvas().Painter, QRectF(rect).center(), Qt::RightArrow, color);
}

void TTavroGridPainter::DrawHeaderCell(const QRect& rect, int col) {
  if (States().Has(kdsSkipRendering)) return DrawTitleCombo(rect);

  const TTavroGridColumn& column = *Grid().Columns()[col];
  Canvas().Font = TextFont(Grid(), {col, -1});
  Canvas().Stroke = Grid().Header().TextColor;
  DrawHeaderBack(rect, column);
  if (Grid().Header().Options.Has(thoTinySize)) return;

  // The caption keeps clear of the strip where the sort marker goes, whether the column is sorted or not, so that
  // sorting moves no caption.
  const int top = 2 + (Grid().Options().Has(tgoHideSort) ? 0 : TTavroGrid::SortMarkerRoom);
  DrawHeaderText(QRect(rect.left(), rect.top() + top, column.Width(), rect.height() - top) - TTavroGrid::CellPadding,
                 column, column.ActualCaption());
  const int mode = column.GetSortMode();
  if (mode != 0 && !Grid().Options().Has(tgoHideSort) && rect.width() >= NarrowestSortedHeader) {
    DrawSortMarker(rect, mode);
  }
}

void TTavroGridPainter::DrawHeaderBack(const QRect& rect, const TTavroGridColumn& /*column*/) {
  DrawEmptySpace(rect);
  Line(Canvas(), {rect.right(), rect.top(), 1, rect.height()}, Grid().Header().Color);
}

void TTavroGridPainter::DrawHeaderText(const QRect& rect, const TTavroGridColumn& column, const QString& text) {
  TCellCanvas& canvas = Canvas();
  // A header that wraps leaves each column room for its widest word, so the words show whole.
  const bool wraps =
      Grid().Header().Options.Has(thoWordWrap) && Grid().TextWriter().Width(canvas.Font, text) > rect.width();
  if (!wraps) {
    Grid().TextWriter().Draw(canvas, rect, text, column.ActualAlignment());
    return;
  }
  canvas.Painter.setFont(canvas.Font);
  canvas.Painter.setPen(QColor::fromRgba(canvas.Stroke));
  canvas.Painter.drawText(rect, (column.ActualAlignment() | Qt::AlignVCenter).toInt() | Qt::TextWordWrap, text);
}

void TTavroGridPainter::DrawSortMarker(const QRect& rect, int mode) {
  constexpr int numberWidth = 10;
  constexpr int numberPixels = 8;
  QPainter& painter = Canvas().Painter;
  const bool numbered = Grid().SortedCount() > 1;
  const QPointF center(QRectF(rect).center().x() - (numbered ? numberWidth / 2 : 0), rect.top() + 3.5);
  DrawChevron(painter, center, mode > 0 ? Qt::UpArrow : Qt::DownArrow, QColor::fromRgba(MarkerColor));
  if (!numbered) return;

  QFont font = Grid().font();
  font.setPixelSize(numberPixels);
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(MarkerColor));
  painter.drawText(center + QPointF(6, 3.5), QString::number(std::abs(mode)));
}

void TTavroGridPainter::DrawTitleCombo(const QRect& rect) {
  Fill(Canvas(), rect, Grid().Header().Color);
  const QRect face = rect.adjusted(1, 1, -1, -1);
  Fill(Canvas(), face, White);
  if (const QPixmap& image = Grid().Header().ComboImage; !image.isNull()) {
    Canvas().Painter.drawPixmap(face.adjusted(1, 1, -1, -1), image);
  } else {
    DrawChevron(Canvas().Painter, QRectF(rect).center(), Qt::DownArrow, QColor::fromRgba(MarkerColor));
  }
}

void TTavroGridPainter::DrawSimpleCell(const QRect& rect, QPoint cell) {
  const TTavroGrid& grid = Grid();
  const bool hasCheckBox = cell.x() == 0 && grid.Options().Has(tgoCheckboxes);
  QRect content = rect - TTavroGrid::CellPadding;
  if (hasCheckBox) content.setLeft(content.left() + TTavroGrid::CheckBoxSize);

  FormatDataCell(content, cell);
  QRgb& fill = Canvas().Fill;
  if (States().Has(kdsPressed) && !States().Has(kdsFocused)) fill = MixColors(fill, grid.Colors().SelectionBack);
  if (fill != grid.Color()) Fill(Canvas(), rect, fill);
  if (States().Has(kdsFocused) && grid.hasFocus()) DrawFocusFrame(rect);
  if (hasCheckBox) DrawCheckState(CheckBoxRect(rect), grid.Checked(cell.y()));
  RenderDataCell(content, cell);
}

bool TTavroGridPainter::FormatDataCell(QRect& rect, QPoint cell) {
  TTavroGrid& grid = Grid();
  TCellCanvas& canvas = Canvas();
  const int step = grid.HiliteStep();
  // Wide enough for the largest step that a damaged template holds.
  const bool banded = step > 0 && cell.y() % (std::int64_t{step} + 1) == step;
  canvas.Font = grid.font();
  canvas.Fill = banded ? MixColors(grid.Color(), grid.Colors().FixedCellBack) : grid.Color();
  canvas.Stroke = Black;
  return grid.FormatCell(canvas, rect, cell, States());
}

void TTavroGridPainter::RenderDataCell(QRect& rect, QPoint cell) {
  Grid().RenderCell(Canvas(), rect, cell, States());
}

void TTavroGridPainter::DrawFocusFrame(const QRect& rect) {
  const TTavroGrid& grid = Grid();
  const int line = grid.LineWidth();
  const QSize lines(grid.Options().Has(tgoColLines) ? line : 0, grid.Options().Has(tgoRowLines) ? line : 0);
  TRasterFill(Canvas().Painter).Frame(rect, lines, grid.Colors().FocusCellBack);
}

void TTavroGridPainter::DrawCheckState(const QRect& rect, bool checked) {
  const QStyle& style = *Grid().style();
  const int side = std::min(style.pixelMetric(QStyle::PM_IndicatorWidth), rect.height());
  QStyleOptionButton option;
  option.palette = Grid().palette();
  option.rect = {rect.left(), rect.top() + (rect.height() - side) / 2, side, side};
  option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &Canvas().Painter);
}

}  // namespace salvent
