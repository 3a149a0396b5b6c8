#include <algorithm>
#include <optional>
#include <utility>

#include <QPaintEvent>
#include <QPainter>

#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/grid/GridHeaderMouse.h"
#include "ui/controls/grid/RasterFill.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/look/Look.h"

namespace salvent {

/// One painting of parts of the viewport. The scrolling columns go first, and the fixed ones over them.
class TTavroGrid::TPaintPass {
public:
  explicit TPaintPass(TTavroGrid& grid) : fGrid(grid) {}

  /// Paints one part, and nothing outside it, so that parts may come in any order.
  void Run(const QRect& area) {
    fArea = area;
    fFirstRow = fGrid.fTopRow + std::max(area.top() - fGrid.fHeaderHeight, 0) / fGrid.RowPitch();
    fEndRow = std::min(fGrid.fTopRow + (area.bottom() - fGrid.fHeaderHeight) / fGrid.RowPitch() + 1, fGrid.fRowCount);
    fPainter.setClipRect(area);
    const int width = fGrid.viewport()->width();
    PaintStrip(fGrid.fFixedCount, fGrid.ColCount(), fGrid.FixedBound(), width);
    PaintStrip(-1, fGrid.fFixedCount, 0, fGrid.FixedBound());
    if (const auto x = fGrid.fHeaderMouse->DropX()) fPainter.fillRect(*x - 1, 0, 2, fArea.bottom() + 1, AccentColor);
    if (!fGrid.isEnabled() && fGrid.VeiledWhenDisabled) fPainter.fillRect(fArea, QColor::fromRgba(DisabledVeil));
  }

  /// That of the first element that couldn't be painted.
  const QString& Error() const { return fError; }

private:
  static constexpr QRgb DisabledVeil = 0x80F3F4F7;

  struct TColumnSpan {
    int Col, Left, Width;
  };

  void PaintStrip(int firstCol, int endCol, int left, int right) {
    const QRect strip = QRect(left, 0, right - left, fArea.bottom() + 1) & fArea;
    if (strip.isEmpty()) return;
    std::vector<TColumnSpan> spans;
    for (int col = firstCol; col < endCol; ++col) {
      const QRect bounds = fGrid.GetActualColBounds(col);
      if (bounds.width() > 0 && bounds.left() <= strip.right() && bounds.right() + fGrid.ColLine() >= strip.left()) {
        spans.push_back({col, bounds.left(), bounds.width()});
      }
    }
    // Each row's band is filled just before its cells are drawn, and its lines just after, while its pixels are still
    // in the cache: filling the whole strip first, or drawing the lines down it last, would reach again pixels that
    // had gone from it.
    const QColor back(fGrid.fColor);
    const auto fill = [&](int top, int bottom) {
      if (top > bottom) return;
      const QRect band = QRect(QPoint(strip.left(), top), QPoint(strip.right(), bottom)) & strip;
      if (!band.isEmpty()) fPainter.fillRect(band, back);
    };
    const int rowsTop = fFirstRow < fEndRow ? RowTop(fFirstRow) : fGrid.fHeaderHeight;
    fill(strip.top(), rowsTop - 1);
    const QRgb lines = CombineColors(SecondaryTextColor, fGrid.fColor, 1, 6);
    const TRasterFill lineFill(fPainter);
    for (int row = fFirstRow; row < fEndRow; ++row) {
      fill(RowTop(row), RowTop(row + 1) - 1);
      const std::optional<TColumnSpan> focused = PaintRow(row, spans);
      PaintLines(row, spans, lineFill, lines);
      if (focused) PaintFocused(row, *focused);
    }
    fill(std::max(fFirstRow < fEndRow ? RowTop(fEndRow) : rowsTop, strip.top()), strip.bottom());
    if (strip.top() < fGrid.fHeaderHeight) PaintHeader(spans, QRect(left, 0, right - left, fGrid.fHeaderHeight));
  }

  TKelmaDrawStates RowStates(int row) const {
    const bool current = row == fGrid.fCurrent.y() && (fHasFocus || !fGrid.fOptions.Has(tgoHideFocus));
    TKelmaDrawStates states;
    states.Set(kdsCurrent, current);
    states.Set(kdsPressed, (current && fGrid.fOptions.Has(tgoRowHilight)) || fGrid.Selected(row));
    return states;
  }

  /// All but the cell that has the keyboard, if the row holds it: that one's frame lies against the lines around it,
  /// over the pixels that they give up at a fractional scale, and so it is painted after them.
  std::optional<TColumnSpan> PaintRow(int row, const std::vector<TColumnSpan>& spans) {
    const TKelmaDrawStates rowStates = RowStates(row);
    const bool current = rowStates.Has(kdsCurrent);
    const TKelmaDrawState focusState = fHasFocus || fGrid.focusPolicy() == Qt::NoFocus ? kdsFocused : kdsPressed;

    // The texts of the row's cells go on in one run at its end: no cell paints over another's text.
    const TCellTextWriter::TBatch texts(fGrid.TextWriter(), fPainter);
    std::optional<TColumnSpan> focused;
    for (const TColumnSpan& span : spans) {
      const bool here = current && span.Col == fGrid.fCurrent.x();
      if (here && fHasFocus) {
        focused = span;
        continue;
      }
      Draw(kdpIndex, {span.Col, row}, here ? rowStates + focusState : rowStates,
           {span.Left, RowTop(row), span.Width, fGrid.fRowHeight});
    }
    return focused;
  }

  void PaintFocused(int row, const TColumnSpan& span) {
    const TCellTextWriter::TBatch texts(fGrid.TextWriter(), fPainter);
    Draw(kdpIndex, {span.Col, row}, RowStates(row) + kdsFocused,
         {span.Left, RowTop(row), span.Width, fGrid.fRowHeight});
  }

  /// The line under the row, and those between its cells.
  void PaintLines(int row, const std::vector<TColumnSpan>& spans, const TRasterFill& fill, QRgb color) {
    if (spans.empty()) return;
    const int left = spans.front().Left;
    const int right = spans.back().Left + spans.back().Width;
    const int top = RowTop(row);
    fill.Line({left, top + fGrid.fRowHeight, right - left, fGrid.RowLine()}, color);
    for (const auto& span : spans) {
      if (span.Col >= 0) fill.Line({span.Left + span.Width, top, fGrid.ColLine(), fGrid.RowPitch()}, color);
    }
  }

  void PaintHeader(const std::vector<TColumnSpan>& spans, const QRect& band) {
    const TGridHeaderMouse& mouse = *fGrid.fHeaderMouse;
    Draw(kdpSpace, NoCell, {}, band);
    for (const auto& [col, left, width] : spans) {
      if (col < 0) continue;
      const TKelmaDrawStates states = col == mouse.HotCol() ? kdsHotOver : TKelmaDrawStates();
      Draw(kdpIndex, {col, -1}, states, {left, 0, width + fGrid.ColLine(), band.height()});
      const QRect button = mouse.ButtonRect(col);
      if (!button.isEmpty()) Draw(kdpIndex, {col, -1}, states + kdsSkipRendering, button);
    }
  }

  int RowTop(int row) const { return fGrid.fHeaderHeight + (row - fGrid.fTopRow) * fGrid.RowPitch(); }

  void Draw(TKelmaDrawPlace place, QPoint index, TKelmaDrawStates states, const QRect& rect) {
    try {
      fElementPainter->Draw({&fGrid, &fCanvas, place, index, states}, rect);
    } catch (const std::exception& error) {
      if (fError.isEmpty()) fError = ExceptionMessage(error);
    }
  }

  TTavroGrid& fGrid;
  QRect fArea;
  int fFirstRow = 0;
  int fEndRow = 0;
  const bool fHasFocus = fGrid.hasFocus();
  const std::shared_ptr<IKelmaPainter> fElementPainter = fGrid.fPainter;
  QPainter fPainter{fGrid.viewport()};
  TCellCanvas fCanvas{fPainter};
  QString fError;
};

void TTavroGrid::paintEvent(QPaintEvent* event) {
  fDirty = {};
  // Until now the layout could still change the view's size, and with it the fit.
  if (fOptions.Has(tgoFitWidth) && FullExtent() > BodyOffset()) fIgnoreFitWidth = true;

  // The region leaves out what the windows and widgets above the table cover, which the rectangle around it takes in.
  TPaintPass pass(*this);
  for (const QRect& area : event->region()) pass.Run(area);
  // A message box can't open in the middle of painting, and must not open at every repaint.
  if (!pass.Error().isEmpty() && std::exchange(fPaintError, pass.Error()) != pass.Error()) {
    CallLater(this, [this] { throw Exception(fPaintError); });
  }
}

void TTavroGrid::InvalidateData() {
  InvalidateRect(viewport()->rect().adjusted(0, fHeaderHeight, 0, 0));
}

void TTavroGrid::InvalidateRows(int first, int last) {
  if (first == -1) InvalidateRect(GetActualRowBounds(-1));
  first = std::max(first, fTopRow);
  last = std::min(last, fTopRow + VisibleRowCount());
  if (first > last) return;
  InvalidateRect({0, fHeaderHeight + (first - fTopRow) * RowPitch(), FullExtent(), (last - first + 1) * RowPitch()});
}

void TTavroGrid::InvalidateRect(const QRect& rect) {
  const QRect visible = rect & viewport()->rect();
  if (visible.isEmpty() || fDirty.contains(visible)) return;
  fDirty |= visible;
  viewport()->update(fDirty);
}

bool TTavroGrid::FormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) {
  if (OnFormatCell) OnFormatCell(canvas, rect, cell, states);
  return true;
}

void TTavroGrid::RenderCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) {
  if (OnRenderCell) OnRenderCell(canvas, rect, cell, states);
}

}  // namespace salvent
