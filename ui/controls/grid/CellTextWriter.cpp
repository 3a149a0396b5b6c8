#include "ui/controls/grid/CellTextWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QVarLengthArray>

#include "ui/controls/grid/GlyphComposer.h"

namespace salvent {
namespace {

constexpr std::size_t MostFaces = 8;
/// Printable ASCII, Latin-1 up to the soft hyphen, Cyrillic letters: none of them joins or reorders.
constexpr std::pair<char16_t, char16_t> SimpleRanges[] = {{0x20, 0x7E}, {0xA0, 0xAC}, {0x400, 0x45F}};

}  // namespace

/// One font, with the glyph and the advance of each simple character that it has.
class TCellTextWriter::TFace {
public:
  explicit TFace(const QFont& font) : fFont(font), fMetrics(font), fGlyphs(std::end(SimpleRanges)[-1].second + 1) {
    const QRawFont raw = QRawFont::fromFont(font);
    fPixelSize = raw.pixelSize();
    if (!raw.isValid()) return;
    // The lines under and through the glyphs are drawn here: a glyph run left them out on the screen and when scaled.
    fRun.setRawFont(raw);
    fComposer.emplace(raw);
    for (const auto& [first, last] : SimpleRanges) {
      for (char16_t code = first; code <= last; ++code) {
        const QList<quint32> index = raw.glyphIndexesForString(QChar(code));
        if (index.size() == 1) fGlyphs[code] = {index[0], raw.advancesForGlyphIndexes(index)[0].x()};
      }
    }
  }

  const QFont& Font() const { return fFont; }
  /// As drawn: equal fonts of screens of different resolutions differ in it.
  qreal PixelSize() const { return fPixelSize; }

  /// `simple` tells whether the text is set from the glyph table.
  qreal Width(const QString& text, bool* simple = nullptr) const {
    qreal width = 0;
    for (const QChar character : text) {
      if (!IsSimple(character)) {
        if (simple) *simple = false;
        return fMetrics.horizontalAdvance(text);
      }
      width += fGlyphs[character.unicode()].Advance;
    }
    if (simple) *simple = true;
    return width;
  }

  QString Shortened(const QString& text, int room, TOverflow overflow) const {
    if (overflow == TOverflow::Asterisks) {
      const auto fitting = static_cast<qsizetype>(room / Width(QStringLiteral("*")));
      return QString(std::min(text.size(), fitting), u'*');
    }
    return fMetrics.elidedText(text, Qt::ElideRight, room);
  }

  int Baseline(const QRect& rect, Qt::Alignment alignment) const {
    if (alignment.testFlag(Qt::AlignTop)) return rect.top() + qRound(fAscent);
    if (alignment.testFlag(Qt::AlignBottom)) return rect.top() + qRound(rect.height() - fHeight + fAscent);
    return rect.top() + qRound((rect.height() - fHeight) / 2 + fAscent);
  }

  bool IsSimple(const QString& text) const {
    return std::ranges::all_of(text, [this](QChar character) { return IsSimple(character); });
  }

  void Draw(QPainter& painter, QPoint origin, const QString& text) {
    if (!IsSimple(text)) {
      painter.setFont(fFont);
      painter.drawText(origin, text);
      return;
    }
    QVarLengthArray<quint32> indexes;
    QVarLengthArray<QPointF> positions;
    qreal x = 0;
    for (const QChar character : text) {
      const TGlyph& glyph = fGlyphs[character.unicode()];
      indexes.append(glyph.Index);
      positions.append({TGlyphComposer::Snapped(x), 0});
      x += glyph.Advance;
    }
    DrawRun(painter, origin, indexes.constData(), positions.constData(), static_cast<int>(indexes.size()));
    DrawLines(painter, origin, x);
  }

  /// A run is drawn without the lines under and through each of its texts.
  bool Decorated() const { return fDecorated; }

  /// Adds the glyphs of a simple text at the origin to a run.
  void Lay(QPoint origin, const QString& text, std::vector<quint32>& indexes, std::vector<QPointF>& positions) const {
    qreal x = origin.x();
    for (const QChar character : text) {
      const TGlyph& glyph = fGlyphs[character.unicode()];
      indexes.push_back(glyph.Index);
      positions.emplace_back(TGlyphComposer::Snapped(x), origin.y());
      x += glyph.Advance;
    }
  }

  void DrawRun(QPainter& painter, QPointF origin, const quint32* indexes, const QPointF* positions, int count) {
    if (fComposer && fComposer->CanDraw(painter)) return fComposer->Draw(painter, origin, indexes, positions, count);
    fRun.setRawData(indexes, positions, count);
    painter.drawGlyphRun(origin, fRun);
  }

private:
  struct TGlyph {
    quint32 Index = 0;  ///< 0 where the font has none.
    qreal Advance = 0;
  };

  /// Those of an underlined or struck out font, in the pen's colour, as wide as the text.
  void DrawLines(QPainter& painter, QPointF origin, qreal width) const {
    const qreal thickness = std::max(fMetrics.lineWidth(), 1.0);
    const QColor color = painter.pen().color();
    if (fFont.strikeOut())
      painter.fillRect(QRectF(origin.x(), origin.y() - fMetrics.strikeOutPos(), width, thickness), color);
    if (fFont.underline())
      painter.fillRect(QRectF(origin.x(), origin.y() + fMetrics.underlinePos(), width, thickness), color);
  }

  bool IsSimple(QChar character) const {
    return character.unicode() < fGlyphs.size() && fGlyphs[character.unicode()].Index != 0;
  }

  QFont fFont;
  bool fDecorated = fFont.underline() || fFont.strikeOut();
  qreal fPixelSize = 0;
  QFontMetricsF fMetrics;
  qreal fHeight = fMetrics.height();
  qreal fAscent = fMetrics.ascent();
  std::vector<TGlyph> fGlyphs;
  QGlyphRun fRun;
  std::optional<TGlyphComposer> fComposer;
};

TCellTextWriter::TBatch::TBatch(TCellTextWriter& writer, QPainter& painter) : fWriter(writer) {
  // What an outer batch holds goes first.
  fWriter.Flush();
  fSaved = std::exchange(fWriter.fBatchPainter, &painter);
}

TCellTextWriter::TBatch::~TBatch() {
  fWriter.Flush();
  fWriter.fBatchPainter = fSaved;
}

TCellTextWriter::TCellTextWriter() = default;
TCellTextWriter::~TCellTextWriter() = default;

TCellTextWriter::TFace& TCellTextWriter::Face(const QFont& font) {
  // A cell's font is mostly a copy of its table's, which is quicker to tell than an equal font.
  for (const auto& face : fFaces) {
    if (face->Font().isCopyOf(font)) return *face;
  }
  // An equal font may be one of a screen of another resolution, as when the window has moved there: it is drawn in
  // another pixel size. A copy shares the original's resolution.
  std::optional<qreal> pixelSize;
  const auto drawnIn = [&] {
    if (!pixelSize) pixelSize = QRawFont::fromFont(font).pixelSize();
    return *pixelSize;
  };
  for (const auto& face : fFaces) {
    if (face->Font() == font && face->PixelSize() == drawnIn()) return *face;
  }
  if (fFaces.size() == MostFaces) {
    Flush();
    fFaces.clear();
  }
  thread_local std::vector<std::weak_ptr<TFace>> shared;
  std::erase_if(shared, [](const std::weak_ptr<TFace>& face) { return face.expired(); });
  for (const std::weak_ptr<TFace>& each : shared) {
    std::shared_ptr<TFace> face = each.lock();
    if (face->Font() == font && face->PixelSize() == drawnIn()) return *fFaces.emplace_back(std::move(face));
  }
  const std::shared_ptr<TFace> face(new TFace(font));
  shared.push_back(face);
  return *fFaces.emplace_back(face);
}

void TCellTextWriter::Flush() {
  if (fHeldIndexes.empty()) return;
  QPainter& painter = *fBatchPainter;
  if (painter.pen().color().rgba() != fHeldStroke) painter.setPen(QColor::fromRgba(fHeldStroke));
  fHeldFace->DrawRun(painter, {}, fHeldIndexes.data(), fHeldPositions.data(), static_cast<int>(fHeldIndexes.size()));
  fHeldIndexes.clear();
  fHeldPositions.clear();
}

int TCellTextWriter::Width(const QFont& font, const QString& text) {
  return static_cast<int>(std::ceil(Face(font).Width(text)));
}

bool TCellTextWriter::Draw(TCellCanvas& canvas, const QRect& rect, const QString& text, Qt::Alignment alignment,
                           TOverflow overflow) {
  if (text.isEmpty()) return false;
  if (rect.width() <= 0) return true;
  TFace& face = Face(canvas.Font);
  QString shown = text;
  bool simple = false;
  qreal width = face.Width(shown, &simple);
  const bool shortened = width > rect.width();
  if (shortened) {
    shown = face.Shortened(text, rect.width(), overflow);
    width = face.Width(shown, &simple);
  }

  const int spare = std::max(rect.width() - qRound(width), 0);
  const int indent = alignment.testFlag(Qt::AlignRight) ? spare : alignment.testFlag(Qt::AlignHCenter) ? spare / 2 : 0;
  const QPoint origin(rect.left() + indent, face.Baseline(rect, alignment));
  if (&canvas.Painter == fBatchPainter && !face.Decorated() && simple) {
    if (&face != fHeldFace || canvas.Stroke != fHeldStroke) {
      Flush();
      fHeldFace = &face;
      fHeldStroke = canvas.Stroke;
    }
    face.Lay(origin, shown, fHeldIndexes, fHeldPositions);
    return shortened;
  }
  if (canvas.Painter.pen().color().rgba() != canvas.Stroke) canvas.Painter.setPen(QColor::fromRgba(canvas.Stroke));
  face.Draw(canvas.Painter, origin, shown);
  return shortened;
}

}  // namespace salvent
