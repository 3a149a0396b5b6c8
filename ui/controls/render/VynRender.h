#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

#include "store/VynFwd.h"

class QPainter;
class QRect;

namespace salvent {

/// What a cell is about to be painted with. Formatting changes the colours and the font; rendering draws.
struct TCellCanvas {
  /// Whoever changes the painter's state puts it back.
  QPainter& Painter;
  QRgb Fill = 0;
  /// The colour of the text.
  QRgb Stroke = 0;
  QFont Font = {};
};

/// Colours or decorates the cells of a store column.
class IVynRender {
public:
  virtual ~IVynRender() = default;

  /// Corrects the width that the column's texts need.
  virtual void Adjust(int& width) = 0;
  /// Sets the cell's colours. False keeps the grid from changing them any further.
  virtual bool Format(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) = 0;
  /// Draws into the cell and leaves in `rect` the room for the text. True means that no text is drawn.
  virtual bool Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) = 0;
};

/// Offered by a renderer or formatter that can explain a cell at greater length.
class IHintProvider {
public:
  virtual ~IHintProvider() = default;

  virtual QString GetHint(const TVynColumn* column, const TVynRecord* row) = 0;
};

}  // namespace salvent
