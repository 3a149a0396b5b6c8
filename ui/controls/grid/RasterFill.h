#pragma once

#include <cstdint>

#include <QRegion>
#include <QRgb>
#include <QtGlobal>

class QImage;
class QPainter;
class QRect;
class QSize;

namespace salvent {

/// A premultiplied colour by a coverage of 255ths, rounded as Qt's blending rounds the product.
QRgb Shade(QRgb color, unsigned coverage);

/// The pixels to a unit of a painter of the raster engine that lays its units on whole pixels, as many across as down,
/// and draws fully opaque; else 0, where Qt would scale by a fraction, stretch, turn, fall between pixels or fade what
/// it draws.
int WholePixelScale(const QPainter& painter);

/// Fills rectangles in opaque colours straight into the pixels of the image that a painter draws in, where the painter
/// would only copy the colour into them; else through the painter. Qt's cost of a fill is that of a few hundred
/// pixels, and a table row has a line beside each of its cells. Where it reaches the pixels, it also blends shades of
/// a colour into them, sparing the image of those shades that the painter would otherwise be given.
class TRasterFill {
public:
  /// The painter's device, transform and clip are taken as they are, and must stay so while this lives.
  explicit TRasterFill(QPainter& painter);

  /// As QPainter::fillRect().
  void Fill(const QRect& rect, QRgb color) const;
  /// Fills a line, the rectangle's shorter side its breadth, as Fill() does. Where the painter scales by a fraction, as
  /// at 125%, the line keeps the same whole pixels of breadth wherever it lies, rather than one here and two there;
  /// the pixels that it gives up take those just before it, so that the cell that it closes reaches it.
  void Line(const QRect& rect, QRgb color) const;
  /// Fills a frame one unit broad just inside a cell that Line() closes with lines of the given breadths after it and
  /// under it. Where the painter scales by a fraction, each side of the frame is as broad as the others, and those
  /// after and under the cell lie against its lines, on the pixels that the lines give up: it must come after them.
  void Frame(const QRect& cell, QSize lines, QRgb color) const;

  /// Whether Blend() may be called: the painter draws over what is there, and this reaches its pixels.
  bool CanBlend() const { return fTarget && fOver; }
  /// Draws the premultiplied pixels `shades[c]` over those of a rectangle of the target's own pixels as the painter
  /// draws an image of them there, where `c` is the pixel's byte of `coverage`: `stride` bytes to a line, the first for
  /// the top left pixel. The shades are those of one colour, `shades[255]`; where it is opaque, `shades[c]` must be it
  /// by c / 255, rounded as Qt rounds. A pixel whose byte is 0 is left as it is. The coverage is left all 0.
  void Blend(const QRect& pixels, std::uint8_t* coverage, qsizetype stride, const QRgb* shades) const;

private:
  QPainter& fPainter;
  /// Null where the painter fills.
  QImage* fTarget = nullptr;
  uchar* fBits = nullptr;
  qsizetype fBytesPerLine = 0;
  bool fOver = false;
  int fScale = 1;
  int fDx = 0, fDy = 0;
  /// The image of a painter that scales by a fraction, for Line(); else null.
  QImage* fScaled = nullptr;
  /// The pixels of fScaled surely inside the clip, whichever way the painter rounds its edges, that Line() writes
  /// itself.
  QRect fScaledClip;
  /// Where the painter draws, in the target's pixels.
  QRegion fClip;
};

}  // namespace salvent
