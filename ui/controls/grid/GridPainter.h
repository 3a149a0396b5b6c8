#pragma once

#include "ui/controls/grid/KelmaPaint.h"

namespace salvent {

class TTavroGridColumn;

/// The default painter of a grid. Descendants override single steps.
class TTavroGridPainter : public IKelmaPainter {
public:
  void Draw(const TKelmaDrawInfo& info, const QRect& rect) override;
  /// Formats the cell as for painting, and keeps only the font.
  QFont TextFont(TTavroGrid& grid, QPoint cell) override;

  /// Where the check box lies in a cell of the first column.
  static QRect CheckBoxRect(const QRect& cell);

protected:
  // Those of the element that is being drawn.
  TTavroGrid& Grid() const { return *fInfo.Target; }
  TCellCanvas& Canvas() const { return *fInfo.Canvas; }
  TKelmaDrawStates States() const { return fInfo.States; }

  virtual void DrawEmptySpace(const QRect& rect);
  /// A cell of the indicator column.
  virtual void DrawMarkerCell(const QRect& rect);
  virtual void DrawHeaderCell(const QRect& rect, int col);
  virtual void DrawHeaderBack(const QRect& rect, const TTavroGridColumn& column);
  /// In the canvas's font and stroke colour.
  virtual void DrawHeaderText(const QRect& rect, const TTavroGridColumn& column, const QString& text);
  /// Gives the canvas the cell's font and colours; `rect` is the room for its content.
  virtual bool FormatDataCell(QRect& rect, QPoint cell);
  virtual void RenderDataCell(QRect& rect, QPoint cell);
  virtual void DrawSimpleCell(const QRect& rect, QPoint cell);

private:
  QRgb HeaderColor() const;
  void DrawCheckState(const QRect& rect, bool checked);
  void DrawFocusFrame(const QRect& rect);
  void DrawSortMarker(const QRect& rect, int mode);
  void DrawTitleCombo(const QRect& rect);

  TKelmaDrawInfo fInfo;
};

}  // namespace salvent
