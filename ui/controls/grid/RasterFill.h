#pragma once

#include <QRegion>
#include <QRgb>
#include <QtGlobal>

class QImage;
class QPainter;
class QRect;

namespace salvent {

/// The pixels to a unit of a painter of the raster engine that lays its units on whole pixels, as many across as down,
/// and draws fully opaque; else 0, where Qt would scale by a fraction, stretch, turn, fall between pixels or fade what
/// it draws.
int WholePixelScale(const QPainter& painter);

/// Fills rectangles in opaque colours straight into the pixels of the image that a painter draws in, where the painter
/// would only copy the colour into them; else through the painter. Qt's cost of a fill is that of a few hundred
/// pixels, and a table row has a line beside each of its cells.
class TRasterFill {
public:
  /// The painter's device, transform and clip are taken as they are, and must stay so while this lives.
  explicit TRasterFill(QPainter& painter);

  /// As QPainter::fillRect().
  void Fill(const QRect& rect, QRgb color) const;

private:
  QPainter& fPainter;
  /// Null where the painter fills.
  QImage* fTarget = nullptr;
  uchar* fBits = nullptr;
  qsizetype fBytesPerLine = 0;
  int fScale = 1;
  int fDx = 0, fDy = 0;
  /// Where the painter draws, in the target's pixels.
  QRegion fClip;
};

}  // namespace salvent
