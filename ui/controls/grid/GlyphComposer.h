#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <QPointF>
#include <QRawFont>

class QPainter;

namespace salvent {

/// Draws a run of one font's glyphs in the pen's colour as a single image. Qt blends each glyph into the screen one
/// pixel at a time, some twenty instructions a pixel, which is most of the cost of painting a table. Here Qt draws each
/// glyph once for each quarter of a pixel where it may start, and the coverages of a run are added up from those masks.
/// The run's shades of the colour are blended straight into the pixels of an image, eight at a time, or else handed to
/// Qt as one image, which it blends several pixels at a time. The pixels are those that Qt draws for the glyphs one by
/// one, but for rounding.
class TGlyphComposer {
public:
  explicit TGlyphComposer(const QRawFont& font);

  /// The place nearest to x where a glyph may start.
  static qreal Snapped(qreal x) { return static_cast<qreal>(Rounded(x * Quarters)) / Quarters; }
  /// As std::llround(), which is a call of the library, for any value that a place takes.
  static long long Rounded(qreal value) {
    auto whole = static_cast<long long>(value);
    const qreal rest = value - static_cast<qreal>(whole);
    if (rest >= 0.5) ++whole;
    if (rest <= -0.5) --whole;
    return whole;
  }

  /// Whether the painter takes the run as it would take the glyphs: on whole pixels of the device, at most MostScale
  /// of them to a unit and as many across as down, opaque, in a solid colour, and in shades of grey rather than the
  /// colour stripes of a screen that Qt draws text with in them.
  bool CanDraw(const QPainter& painter) const;
  /// The glyphs' positions, from the origin, are snapped.
  void Draw(QPainter& painter, QPointF origin, const quint32* indexes, const QPointF* positions, int count);

  static constexpr int MostScale = 4;

private:
  static constexpr int Quarters = 4;
  static_assert((Quarters & (Quarters - 1)) == 0, "a glyph's quarter is the low bits of its place");
  /// The masks' lines are padded to whole chunks, which are added up a vector register at a time.
  static constexpr int Chunk = 16;

  struct TMask {
    /// From the pen's pixel to the top left pixel.
    int Left = 0, Top = 0;
    int Width = 0, Height = 0;
    /// Where its lines, each a whole number of chunks long, start in fBits.
    std::size_t Bits = 0;
  };

  const TMask& MaskOf(quint32 index, int quarter, int scale) {
    // A font numbers its glyphs in sixteen bits.
    const std::size_t slot = std::size_t{index & 0xFFFF} * Quarters + static_cast<std::size_t>(quarter);
    const std::vector<std::uint32_t>& places = fPlaces[scale - 1];
    return slot < places.size() && places[slot] != 0 ? fMasks[places[slot] - 1] : MakeMask(slot, scale);
  }
  /// Has Qt draw the mask of a glyph and quarter that has none yet at the scale.
  const TMask& MakeMask(std::size_t slot, int scale);

  QRawFont fFont;
  /// Found out on the first painting of a widget.
  mutable std::optional<bool> fGrey;
  std::vector<TMask> fMasks;
  /// For each scale, by glyph index and quarter, the place of its mask in fMasks plus one, or 0 before it is made: a
  /// table rather than a hash, as every glyph painted looks its mask up.
  std::vector<std::uint32_t> fPlaces[MostScale];
  std::vector<std::uint8_t> fBits;
};

}  // namespace salvent
