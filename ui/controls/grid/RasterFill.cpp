#include "ui/controls/grid/RasterFill.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace salvent {

int WholePixelScale(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() != 1) return 0;
  const QTransform transform = painter.deviceTransform();
  const qreal scale = transform.m11();
  if (transform.type() > QTransform::TxScale || transform.m22() != scale || scale < 1 || scale != std::floor(scale) ||
      transform.dx() != std::floor(transform.dx()) || transform.dy() != std::floor(transform.dy())) {
    return 0;
  }
  return static_cast<int>(scale);
}

TRasterFill::TRasterFill(QPainter& painter) : fPainter(painter) {
  const int scale = WholePixelScale(painter);
  if (scale == 0) return;
  const QPainter::CompositionMode mode = painter.compositionMode();
  if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source) return;
  QPaintEngine* engine = painter.paintEngine();
  // A widget's painter draws in its window's backing image.
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) return;

  fClip = QRegion(0, 0, image->width(), image->height());
  if (const QRegion system = engine->systemClip(); !system.isEmpty()) fClip &= system;
  const QTransform transform = painter.deviceTransform();
  if (painter.hasClipping()) {
    // The painter's region is rounded to its units, which may be bigger than pixels; its bounds aren't. A clip of
    // several rectangles, or of one between pixels, is left to it.
    const QRectF bounds = transform.mapRect(painter.clipBoundingRect());
    const QRect pixels = bounds.toRect();
    if (QRectF(pixels) != bounds || painter.clipRegion().rectCount() > 1) return;
    fClip &= pixels;
  }
  fTarget = image;
  fBits = image->bits();
  fBytesPerLine = image->bytesPerLine();
  fScale = scale;
  fDx = static_cast<int>(transform.dx());
  fDy = static_cast<int>(transform.dy());
}

void TRasterFill::Fill(const QRect& rect, QRgb color) const {
  if (!fTarget || qAlpha(color) != 255) return fPainter.fillRect(rect, QColor::fromRgba(color));
  const QRect pixels(rect.x() * fScale + fDx, rect.y() * fScale + fDy, rect.width() * fScale, rect.height() * fScale);
  for (const QRect& part : fClip) {
    const QRect filled = part & pixels;
    if (filled.isEmpty()) continue;
    const int width = filled.width();
    uchar* bytes = fBits + filled.top() * fBytesPerLine;
    for (int y = filled.top(); y <= filled.bottom(); ++y, bytes += fBytesPerLine) {
      QRgb* line = reinterpret_cast<QRgb*>(bytes) + filled.left();
      // Mostly the line beside a cell, a pixel or two wide.
      if (width <= 2) {
        line[0] = color;
        line[width - 1] = color;
      } else {
        std::fill_n(line, width, color);
      }
    }
  }
}

}  // namespace salvent
