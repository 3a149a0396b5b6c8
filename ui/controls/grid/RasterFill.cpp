#include "ui/controls/grid/RasterFill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace salvent {
namespace {

/// Eight pixels; their channels in sixteen-bit lanes, blue and red of a pixel in one pair and green and alpha in the
/// other, so that the product of two channels fits; and their coverages.
using TPixels = std::uint32_t __attribute__((vector_size(32)));
using TChannels = std::uint16_t __attribute__((vector_size(32)));
using TCoverages = std::uint8_t __attribute__((vector_size(8)));
constexpr int Step = sizeof(TCoverages);

// Vectors of eight pixels go by reference: by value, the way they are passed would depend on whether the processor
// has registers that wide.

/// Channels by factors of at most 255, rounded as Qt's blending rounds the product.
void Multiply(TChannels& channels, const TChannels& factors) {
  const TChannels product = channels * factors;
  channels = (product + (product >> 8) + 128) >> 8;
}

/// Each pixel's channels by its factor.
void Multiply(TPixels& pixels, const TPixels& factors) {
  const auto lanes = TChannels(factors | factors << 16);
  auto blueRed = TChannels(pixels & 0x00FF00FFU), greenAlpha = TChannels(pixels >> 8 & 0x00FF00FFU);
  Multiply(blueRed, lanes);
  Multiply(greenAlpha, lanes);
  pixels = TPixels(blueRed) | TPixels(greenAlpha) << 8;
}

/// A premultiplied pixel over another.
QRgb Over(QRgb under, QRgb over) {
  return over + Shade(under, 255 - qAlpha(over));
}

/// An opaque colour over eight pixels by their coverages. Its shade of a coverage is the colour by the coverage, and
/// leaves of the pixel under it the pixel by the rest.
void OpaqueOver(QRgb* pixels, std::uint64_t coverages, QRgb color) {
  TCoverages bytes;
  std::memcpy(&bytes, &coverages, sizeof bytes);
  const auto covered = __builtin_convertvector(bytes, TPixels);
  TPixels under;
  std::memcpy(&under, pixels, sizeof under);
  Multiply(under, 255 - covered);
  // Black, the colour of most texts, by a coverage is the coverage in the alpha alone.
  TPixels shades = covered << 24;
  if (color != 0xFF000000) {
    shades = TPixels{} + color;
    Multiply(shades, covered);
  }
  const TPixels blended = under + shades;
  std::memcpy(pixels, &blended, sizeof blended);
}

/// The shades of eight coverages over their pixels; the coverages are cleared if asked. Always inlined, so that it is
/// built for the vectors of each build of BlendLine().
[[gnu::always_inline]] inline void BlendStep(QRgb* pixels, std::uint8_t* coverage, const QRgb* shades, bool clear) {
  std::uint64_t coverages;
  std::memcpy(&coverages, coverage, sizeof coverages);
  if (coverages == 0) return;
  const QRgb color = shades[255];
  if (qAlpha(color) == 255) {
    OpaqueOver(pixels, coverages, color);
  } else {
    for (int x = 0; x < Step; ++x) pixels[x] = Over(pixels[x], shades[coverage[x]]);
  }
  if (clear) std::memset(coverage, 0, Step);
}

// Under the thread sanitizer the function that picks a build is instrumented too, and the loader runs it before the
// sanitizer has started, so that the program would crash at once: there the default build is the only one.
#if __has_feature(thread_sanitizer)
#define BUILT_FOR_EACH_VECTOR
#else
#define BUILT_FOR_EACH_VECTOR __attribute__((target_clones("avx2", "default")))
#endif

/// The shades of a line of coverages over its pixels; the coverages are cleared if asked. It is built twice, and the
/// program takes at start the build for the widest vectors that the processor has, as Qt does for its own blending:
/// with them, eight pixels are one step.
BUILT_FOR_EACH_VECTOR void BlendLine(QRgb* line, std::uint8_t* coverage, int count, const QRgb* shades, bool clear) {
  // Mostly the line crosses the room between the texts of cells, where the coverage is clear and nothing is drawn: it
  // is passed over a leap of four steps at a time.
  constexpr int Leap = 4 * Step;
  int x = 0;
  for (; x + Leap <= count; x += Leap) {
    std::uint64_t leap[Leap / Step];
    std::memcpy(leap, coverage + x, sizeof leap);
    if ((leap[0] | leap[1] | leap[2] | leap[3]) == 0) continue;
    for (int step = x; step < x + Leap; step += Step) BlendStep(line + step, coverage + step, shades, clear);
  }
  for (; x + Step <= count; x += Step) BlendStep(line + x, coverage + x, shades, clear);
  for (; x < count; ++x) {
    if (coverage[x] == 0) continue;
    line[x] = Over(line[x], shades[coverage[x]]);
    if (clear) coverage[x] = 0;
  }
}

/// The pixels that a painter fills for a rectangle that it maps to `mapped`, its edges rounded as it rounds them.
QRect PixelsOf(const QRectF& mapped) {
  return {QPoint(qRound(mapped.left()), qRound(mapped.top())),
          QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1)};
}

/// The whole pixels of breadth that Line() keeps for a line of `units` at a fractional scale.
int LineBreadth(int units, qreal scale) {
  return units > 0 ? std::max(1, static_cast<int>(std::floor(units * scale))) : 0;
}

}  // namespace

QRgb Shade(QRgb color, unsigned coverage) {
  std::uint64_t channels = (std::uint64_t{color} | (std::uint64_t{color} << 24)) & 0x00FF00FF00FF00FFULL;
  channels *= coverage;
  channels =
      ((channels + ((channels >> 8) & 0x00FF00FF00FF00FFULL) + 0x0080008000800080ULL) >> 8) & 0x00FF00FF00FF00FFULL;
  return static_cast<QRgb>(channels | (channels >> 24));
}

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
  const QPainter::CompositionMode mode = painter.compositionMode();
  if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source) return;
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() != 1) return;
  // A widget's painter draws in its window's backing image.
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) return;
  const int scale = WholePixelScale(painter);
  if (scale == 0) {
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 1) return;
    fScaled = image;
    // The pixels surely inside the clip, whichever way the painter rounds its edges.
    const QRegion system = engine->systemClip();
    if (system.rectCount() > 1 || (painter.hasClipping() && painter.clipRegion().rectCount() > 1)) return;
    fScaledClip = image->rect();
    if (!system.isEmpty()) fScaledClip &= system.boundingRect();
    if (painter.hasClipping()) {
      const QRectF bounds = transform.mapRect(painter.clipBoundingRect());
      fScaledClip &= QRect(
          QPoint(static_cast<int>(std::ceil(bounds.left())), static_cast<int>(std::ceil(bounds.top()))),
          QPoint(static_cast<int>(std::floor(bounds.right())) - 1, static_cast<int>(std::floor(bounds.bottom())) - 1));
    }
    return;
  }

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
  fOver = mode == QPainter::CompositionMode_SourceOver;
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

void TRasterFill::Line(const QRect& rect, QRgb color) const {
  if (!fScaled || rect.isEmpty() || qAlpha(color) != 255) return Fill(rect, color);
  const QTransform transform = fPainter.deviceTransform();
  const QRect pixels = PixelsOf(transform.mapRect(QRectF(rect)));
  if (pixels.isEmpty()) return;
  const bool across = rect.width() >= rect.height();
  const int breadth = LineBreadth(across ? rect.height() : rect.width(), transform.m11());
  const int spare = (across ? pixels.height() : pixels.width()) - breadth;
  QRect line = pixels;
  QRect given;
  if (spare > 0) {
    (across ? line.setTop(pixels.top() + spare) : line.setLeft(pixels.left() + spare));
    given = across ? QRect(pixels.left(), pixels.top(), pixels.width(), spare)
                   : QRect(pixels.left(), pixels.top(), spare, pixels.height());
  }
  const QTransform toUnits = transform.inverted();
  const QRect before = across ? given.translated(0, -1) : given.translated(-1, 0);
  if (!given.isEmpty() && fScaledClip.contains(given) && fScaled->rect().contains(before.topLeft())) {
    // Mostly a row of pixels, or a column of them, copied from just before within the image itself.
    const qsizetype stride = fScaled->bytesPerLine();
    uchar* bytes = fScaled->bits() + given.top() * stride;
    for (int y = given.top(); y <= given.bottom(); ++y, bytes += stride) {
      QRgb* pixels = reinterpret_cast<QRgb*>(bytes);
      if (across) {
        std::memcpy(pixels + given.left(), reinterpret_cast<const QRgb*>(bytes - stride) + given.left(),
                    given.width() * sizeof(QRgb));
      } else {
        std::fill_n(pixels + given.left(), given.width(), pixels[given.left() - 1]);
      }
    }
  } else if (!given.isEmpty() && fScaled->rect().contains(before.topLeft())) {
    const QImage next = fScaled->copy(across ? QRect(before.topLeft(), QSize(before.width(), 1))
                                             : QRect(before.topLeft(), QSize(1, before.height())));
    // Drawn in pixels; the clip stays where it was set.
    const QTransform world = fPainter.worldTransform();
    fPainter.setWorldTransform(toUnits * world);
    fPainter.drawImage(given, next);
    fPainter.setWorldTransform(world);
  }
  if (fScaledClip.contains(line)) {
    const qsizetype stride = fScaled->bytesPerLine();
    uchar* bytes = fScaled->bits() + line.top() * stride;
    for (int y = line.top(); y <= line.bottom(); ++y, bytes += stride) {
      std::fill_n(reinterpret_cast<QRgb*>(bytes) + line.left(), line.width(), color);
    }
    return;
  }
  // The painter rounds the edges back onto the same pixels, as it rounded them above.
  fPainter.fillRect(toUnits.mapRect(QRectF(line)), QColor::fromRgba(color));
}

void TRasterFill::Frame(const QRect& cell, QSize lines, QRgb color) const {
  const QColor fill = QColor::fromRgba(color);
  const auto sides = [](const QRect& inner, int breadth) {
    return std::array{QRect(inner.left(), inner.top(), inner.width(), breadth),
                      QRect(inner.left(), inner.bottom() - breadth + 1, inner.width(), breadth),
                      QRect(inner.left(), inner.top(), breadth, inner.height()),
                      QRect(inner.right() - breadth + 1, inner.top(), breadth, inner.height())};
  };
  if (!fScaled) {
    for (const QRect& side : sides(cell, 1)) fPainter.fillRect(side, fill);
    return;
  }
  const QTransform transform = fPainter.deviceTransform();
  const qreal scale = transform.m11();
  // The cell reaches its lines over the pixels that they give up.
  const QRect inner = PixelsOf(transform.mapRect(QRectF(cell.adjusted(0, 0, lines.width(), lines.height()))))
                          .adjusted(0, 0, -LineBreadth(lines.width(), scale), -LineBreadth(lines.height(), scale));
  if (inner.isEmpty()) return;
  const QTransform toUnits = transform.inverted();
  // The painter rounds the edges back onto the same pixels.
  for (const QRect& side : sides(inner, LineBreadth(1, scale))) fPainter.fillRect(toUnits.mapRect(QRectF(side)), fill);
}

void TRasterFill::Blend(const QRect& pixels, std::uint8_t* coverage, qsizetype stride, const QRgb* shades) const {
  const auto coverageAt = [&](int x, int y) { return coverage + (y - pixels.top()) * stride + (x - pixels.left()); };
  // Mostly the whole rectangle is drawn, and its coverage is cleared as it goes.
  const bool whole = fClip.rectCount() == 1 && fClip.boundingRect().contains(pixels);
  for (const QRect& part : fClip) {
    const QRect blended = part & pixels;
    for (int y = blended.top(); y <= blended.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(fBits + y * fBytesPerLine) + blended.left();
      BlendLine(line, coverageAt(blended.left(), y), blended.width(), shades, whole);
    }
  }
  if (whole) return;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) std::memset(coverageAt(pixels.left(), y), 0, pixels.width());
}

}  // namespace salvent
