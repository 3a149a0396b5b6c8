#include "ui/controls/grid/GlyphComposer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QVarLengthArray>

#include "ui/controls/grid/RasterFill.h"

namespace salvent {
namespace {

QtMessageHandler PreviousHandler = nullptr;

/// Qt remarks on each glyph asked for in colour stripes where the screen has none.
void DropStripesRemark(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.startsWith(u"Format_A32 requested")) PreviousHandler(type, context, message);
}

/// Whether Qt draws the font on the screen in shades of grey, as it does in images: a screen whose pixels have colour
/// stripes in a known order gets text drawn in colour fringes instead.
bool DrawsInGrey(const QRawFont& font) {
  const QList<quint32> index = font.glyphIndexesForString(QStringLiteral("W"));
  if (index.size() != 1 || index[0] == 0) return false;
  PreviousHandler = qInstallMessageHandler(DropStripesRemark);
  const QImage map =
      font.alphaMapForGlyph(index[0], QRawFont::SubPixelAntialiasing).convertToFormat(QImage::Format_RGB32);
  qInstallMessageHandler(PreviousHandler);
  for (int y = 0; y < map.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(map.constScanLine(y));
    for (int x = 0; x < map.width(); ++x) {
      if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x])) return false;
    }
  }
  return true;
}

/// A chunk of coverages, and the same in sixteen-bit lanes, the widest that the processor multiplies in one step.
using TBytes = std::uint8_t __attribute__((vector_size(16)));
using TLanes = std::uint16_t __attribute__((vector_size(32)));

/// Adds a chunk of a glyph's coverage to that of the glyphs under it, as blending one over the other would.
void AddCoverage(std::uint8_t* to, const std::uint8_t* from) {
  std::uint64_t halves[2];
  std::memcpy(halves, to, sizeof halves);
  // Most of a glyph lies over nothing, where its coverage is its own.
  if ((halves[0] | halves[1]) == 0) {
    std::memcpy(to, from, sizeof halves);
    return;
  }
  TBytes under, over;
  std::memcpy(&under, to, sizeof under);
  std::memcpy(&over, from, sizeof over);
  const TLanes a = __builtin_convertvector(under, TLanes), b = __builtin_convertvector(over, TLanes);
  const TLanes product = a * b + 128;
  const TBytes sum = __builtin_convertvector(a + b - ((product + (product >> 8)) >> 8), TBytes);
  std::memcpy(to, &sum, sizeof sum);
}

/// A group of coverages, and the pixels of black in them.
using TGroupBytes = std::uint8_t __attribute__((vector_size(16)));
using TGroupPixels = std::uint32_t __attribute__((vector_size(64)));

/// What a painting thread reuses from one run to the next.
struct TScratch {
  /// Clear between runs.
  std::vector<std::uint8_t> Coverage;
  QImage Image;
  /// The shades of the colour for each coverage.
  QRgb Color = 0;
  QRgb Shades[256] = {};
};

TScratch& Scratch() {
  thread_local TScratch scratch;
  return scratch;
}

}  // namespace

TGlyphComposer::TGlyphComposer(const QRawFont& font) : fFont(font) {}

bool TGlyphComposer::CanDraw(const QPainter& painter) const {
  const int scale = WholePixelScale(painter);
  if (scale == 0 || scale > MostScale || painter.device()->depth() <= 1) return false;
  if (painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter.pen().brush().style() != Qt::SolidPattern) {
    return false;
  }
  if (painter.device()->devType() != QInternal::Widget) return true;
  if (!fGrey) fGrey = DrawsInGrey(fFont);
  return *fGrey;
}

const TGlyphComposer::TMask& TGlyphComposer::MakeMask(std::size_t slot, int scale) {
  const auto index = static_cast<quint32>(slot / Quarters);
  const auto quarter = static_cast<int>(slot % Quarters);
  std::vector<std::uint32_t>& places = fPlaces[scale - 1];
  // Qt draws the glyph alone, so that the mask has its hinting, antialiasing and choice of pixels at that offset and
  // scale.
  const int room = 4 * static_cast<int>(std::ceil(fFont.pixelSize() * scale)) + 8;
  const QPoint pen(room / 4, room / 2);
  QImage scratch(room, room, QImage::Format_Alpha8);
  scratch.fill(0);
  {
    QPainter painter(&scratch);
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    QGlyphRun run;
    run.setRawFont(fFont);
    const QPointF position(0, 0);
    run.setRawData(&index, &position, 1);
    painter.drawGlyphRun((QPointF(pen) + QPointF(static_cast<qreal>(quarter) / Quarters, 0)) / scale, run);
  }
  int left = room, top = room, right = -1, bottom = -1;
  for (int y = 0; y < room; ++y) {
    const std::uint8_t* line = scratch.constScanLine(y);
    for (int x = 0; x < room; ++x) {
      if (line[x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  TMask mask;
  if (right >= 0) {
    mask = {left - pen.x(), top - pen.y(), right - left + 1, bottom - top + 1, fBits.size()};
    const int span = (mask.Width + Chunk - 1) / Chunk * Chunk;
    for (int y = top; y <= bottom; ++y) {
      const std::uint8_t* line = scratch.constScanLine(y) + left;
      fBits.insert(fBits.end(), line, line + mask.Width);
      fBits.insert(fBits.end(), span - mask.Width, 0);
    }
  }
  if (slot >= places.size()) places.resize(slot + 1, 0);
  fMasks.push_back(mask);
  places[slot] = static_cast<std::uint32_t>(fMasks.size());
  return fMasks.back();
}

void TGlyphComposer::Draw(QPainter& painter, QPointF origin, const quint32* indexes, const QPointF* positions,
                          int count) {
  struct TPlaced {
    TMask Mask;
    QPoint At;
  };
  // The run is laid out and composed in the device's pixels.
  const QTransform device = painter.deviceTransform();
  const int scale = static_cast<int>(device.m11());
  QVarLengthArray<TPlaced, 256> placed;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (int i = 0; i < count; ++i) {
    // The device only scales and moves, as QTransform::map() would.
    const QPointF from = origin + positions[i];
    const QPointF at(device.m11() * from.x() + device.dx(), device.m22() * from.y() + device.dy());
    // The place where the glyph starts, in quarters of a pixel, is the whole pixel before it and a quarter.
    const long long snapped = Rounded(at.x() * Quarters);
    const int quarter = static_cast<int>(snapped & (Quarters - 1));
    const TMask& mask = MaskOf(indexes[i], quarter, scale);
    if (mask.Width == 0) continue;
    const QPoint corner(static_cast<int>((snapped - quarter) / Quarters) + mask.Left, qRound(at.y()) + mask.Top);
    placed.append({mask, corner});
    left = std::min(left, corner.x());
    top = std::min(top, corner.y());
    right = std::max(right, corner.x() + mask.Width);
    bottom = std::max(bottom, corner.y() + mask.Height);
  }
  if (placed.isEmpty()) return;

  const int width = right - left, height = bottom - top;
  // A line of the run has room for the padding of the mask that ends it.
  static_assert(sizeof(TBytes) == Chunk);
  const int stride = width + Chunk;
  TScratch& scratch = Scratch();
  // The coverage is left clear by the run before.
  const std::size_t size = static_cast<std::size_t>(stride) * height;
  if (scratch.Coverage.size() < size) scratch.Coverage.resize(size, 0);
  for (const auto& [mask, at] : placed) {
    const int span = (mask.Width + Chunk - 1) / Chunk * Chunk;
    const std::uint8_t* from = fBits.data() + mask.Bits;
    std::uint8_t* to = scratch.Coverage.data() + static_cast<std::size_t>(at.y() - top) * stride + (at.x() - left);
    for (int line = 0; line < mask.Height; ++line, from += span, to += stride) {
      for (int x = 0; x < span; x += Chunk) AddCoverage(to + x, from + x);
    }
  }

  const QRgb color = qPremultiply(painter.pen().color().rgba());
  if (color != scratch.Color) {
    scratch.Color = color;
    for (unsigned coverage = 0; coverage < 256; ++coverage) scratch.Shades[coverage] = Shade(color, coverage);
  }
  // Where the pixels can be reached, the shades go straight into them: the image of the run would be written, read
  // back and blended whole, most of it clear.
  if (const TRasterFill target(painter); target.CanBlend()) {
    target.Blend({left, top, width, height}, scratch.Coverage.data(), stride, scratch.Shades);
    return;
  }
  // Most of a run's pixels lie between glyphs and cells: they are cleared a group at a time. Whole groups are
  // coloured, the last one reaching into the padding, and their coverage is cleared for the next run.
  constexpr int Group = 16;
  const int groupsWidth = (width + Group - 1) / Group * Group;
  if (scratch.Image.width() < groupsWidth || scratch.Image.height() < height) {
    scratch.Image = QImage(std::max(groupsWidth, scratch.Image.width()), std::max(height, scratch.Image.height()),
                           QImage::Format_ARGB32_Premultiplied);
  }
  // Black, the colour of most texts, is shaded by the coverage alone.
  const bool black = color == 0xFF000000;
  uchar* const image = scratch.Image.bits();
  const qsizetype bytesPerLine = scratch.Image.bytesPerLine();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* coverage = scratch.Coverage.data() + static_cast<std::size_t>(y) * stride;
    auto* line = reinterpret_cast<QRgb*>(image + y * bytesPerLine);
    for (int x = 0; x < width; x += Group) {
      std::uint64_t group[2];
      std::memcpy(group, coverage + x, sizeof group);
      if ((group[0] | group[1]) == 0) {
        std::fill_n(line + x, Group, QRgb{0});
        continue;
      }
      if (black) {
        TGroupBytes bytes;
        std::memcpy(&bytes, coverage + x, sizeof bytes);
        const TGroupPixels shades = __builtin_convertvector(bytes, TGroupPixels) << 24;
        std::memcpy(line + x, &shades, sizeof shades);
      } else {
        for (int pixel = x; pixel < x + Group; ++pixel) line[pixel] = scratch.Shades[coverage[pixel]];
      }
      std::memset(coverage + x, 0, Group);
    }
  }
  const QRect source(0, 0, width, height);
  if (scale == 1)
    return painter.drawImage(QPoint(left, top) - QPoint(qRound(device.dx()), qRound(device.dy())), scratch.Image,
                             source);
  // Undone, the scale would have Qt resample the image.
  const QTransform world = painter.worldTransform();
  painter.setWorldTransform(device.inverted() * world);
  painter.drawImage(QPoint(left, top), scratch.Image, source);
  painter.setWorldTransform(world);
}

}  // namespace salvent
