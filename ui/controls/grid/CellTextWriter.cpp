#include "ui/controls/grid/CellTextWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QVarLengthArray>

namespace salvent {
namespace {

constexpr std::size_t MostFaces = 8;
/// Printable ASCII, Latin-1 up to the soft hyphen, Cyrillic letters: none of them joins or reorders.
constexpr std::pair<char16_t, char16_t> SimpleRanges[] = {{0x20, 0x7E}, {0xA0, 0xAC}, {0x400, 0x45F}};

/// Kilobytes of the pictures of texts that one writer keeps.
constexpr int PictureBudget = 8 * 1024;
/// Kilobytes of the pictures of all writers together, however many tables are open.
constexpr qsizetype AllPicturesBudget = 32 * 1024;
std::atomic<qsizetype> AllPictures{0};
/// Texts seen once that are remembered, so that a picture is made of those that come again.
constexpr qsizetype MostSeen = 16 * 1024;
/// Texts that find the pictures full before they are all dropped.
constexpr int MostRefused = 64 * 1024;
/// The pixels left and right of a text that its picture takes in, where glyphs may reach.
constexpr int PictureMargin = 2;

/// The whole number of device pixels to a unit in which the painter draws, where it only scales and moves by whole
/// pixels; nothing otherwise.
std::optional<int> PixelScale(const QPainter& painter) {
  const QTransform transform = painter.deviceTransform();
  const qreal scale = transform.m11();
  const auto whole = [](qreal value) { return value == std::floor(value); };
  if (transform.type() > QTransform::TxScale || transform.m22() != scale || scale < 1 || !whole(scale) ||
      !whole(transform.dx()) || !whole(transform.dy())) {
    return std::nullopt;
  }
  return static_cast<int>(scale);
}

/// The image that the painter draws into, if its format is one that the pictures can match.
const QImage* TargetImage(const QPainter& painter) {
  const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  const auto* image = static_cast<const QImage*>(device);
  const QImage::Format format = image->format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}

/// Whether every pixel of the area, in device pixels, is opaque and of that colour.
bool IsPlain(const QImage& image, const QRect& area, QRgb color) {
  if (!image.rect().contains(area)) return false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.left();
    QRgb differs = 0;
    for (int x = 0; x < area.width(); ++x) differs |= line[x] ^ color;
    if (differs != 0) return false;
  }
  return true;
}

/// Whether every pixel of the area that lies outside the inner one is opaque and of that colour.
bool IsPlainAround(const QImage& image, const QRect& area, const QRect& inner, QRgb color) {
  const QRect bands[] = {
      {area.left(), area.top(), area.width(), inner.top() - area.top()},
      {area.left(), inner.bottom() + 1, area.width(), area.bottom() - inner.bottom()},
      {area.left(), inner.top(), inner.left() - area.left(), inner.height()},
      {inner.right() + 1, inner.top(), area.right() - inner.right(), inner.height()},
  };
  return std::ranges::all_of(bands, [&](const QRect& band) { return band.isEmpty() || IsPlain(image, band, color); });
}

}  // namespace

/// One font, with the glyph and the advance of each simple character that it has.
class TCellTextWriter::TFace {
public:
  explicit TFace(const QFont& font) : fFont(font), fMetrics(font), fGlyphs(std::end(SimpleRanges)[-1].second + 1) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return;
    fRun.setRawFont(raw);
    fRun.setUnderline(font.underline());
    fRun.setStrikeOut(font.strikeOut());
    for (const auto& [first, last] : SimpleRanges) {
      for (char16_t code = first; code <= last; ++code) {
        const QList<quint32> index = raw.glyphIndexesForString(QChar(code));
        if (index.size() == 1) fGlyphs[code] = {index[0], raw.advancesForGlyphIndexes(index)[0].x()};
      }
    }
  }

  const QFont& Font() const { return fFont; }

  qreal Width(const QString& text) const {
    qreal width = 0;
    for (const QChar character : text) {
      if (!IsSimple(character)) return fMetrics.horizontalAdvance(text);
      width += fGlyphs[character.unicode()].Advance;
    }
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

  qreal Height() const { return fHeight; }

  bool IsSimple(const QString& text) const {
    return std::ranges::all_of(text, [this](QChar character) { return IsSimple(character); });
  }

  void Draw(QPainter& painter, QPoint origin, const QString& text) {
    QVarLengthArray<quint32> indexes;
    QVarLengthArray<QPointF> positions;
    qreal x = 0;
    for (const QChar character : text) {
      if (!IsSimple(character)) {
        painter.setFont(fFont);
        painter.drawText(origin, text);
        return;
      }
      const TGlyph& glyph = fGlyphs[character.unicode()];
      indexes.append(glyph.Index);
      positions.append({x, 0});
      x += glyph.Advance;
    }
    fRun.setRawData(indexes.constData(), positions.constData(), static_cast<int>(indexes.size()));
    painter.drawGlyphRun(origin, fRun);
  }

private:
  struct TGlyph {
    quint32 Index = 0;  ///< 0 where the font has none.
    qreal Advance = 0;
  };

  bool IsSimple(QChar character) const {
    return character.unicode() < fGlyphs.size() && fGlyphs[character.unicode()].Index != 0;
  }

  QFont fFont;
  QFontMetricsF fMetrics;
  qreal fHeight = fMetrics.height();
  qreal fAscent = fMetrics.ascent();
  std::vector<TGlyph> fGlyphs;
  QGlyphRun fRun;
};

/// Pictures of texts as they were drawn over their background, each ready to be copied in one piece. The glyphs of a
/// picture are drawn in the format and at the scale of the target, and at the same fraction of a pixel, so that a copy
/// has the very pixels that drawing the text there would give.
class TCellTextWriter::TPictures {
public:
  /// Answers false, having drawn nothing, where a picture can't stand for the text.
  bool Draw(TCellCanvas& canvas, TFace& face, const QString& text, QPoint origin, const QRect& rect, qreal width) {
    QPainter& painter = canvas.Painter;
    if (qAlpha(canvas.Fill) != 255 || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || !face.IsSimple(text)) {
      return false;
    }
    const std::optional<int> scale = PixelScale(painter);
    const QImage* target = scale ? TargetImage(painter) : nullptr;
    if (!target) return false;

    const int right = origin.x() + static_cast<int>(std::ceil(width)) + PictureMargin;
    const QRect box = QRect(QPoint(origin.x() - PictureMargin, rect.top()), QPoint(right - 1, rect.bottom())) &
                      rect.adjusted(-PictureMargin, 0, PictureMargin, 0);
    if (box.isEmpty()) return false;
    const TKey key{&face,      text,   canvas.Stroke,    canvas.Fill,          origin - box.topLeft(),
                   box.size(), *scale, target->format(), painter.renderHints()};
    const QImage* picture = fCache.object(key);
    if (!picture && !Admits(key)) return false;
    // A text whose glyphs reach out of the picture keeps an empty one, and is drawn.
    if (picture && picture->isNull()) return false;
    // Whatever else has been drawn there would be covered.
    const QPoint corner = painter.deviceTransform().map(box.topLeft());
    if (!IsPlain(*target, {corner, box.size() * *scale}, canvas.Fill)) return false;
    if (!picture) picture = Make(key, face);
    if (picture->isNull()) return false;
    painter.drawImage(box.topLeft(), *picture);
    return true;
  }

  ~TPictures() { Clear(); }

  void Clear() {
    AllPictures -= fCache.totalCost();
    fCache.clear();
    fSeen.clear();
    fRefused = 0;
  }

private:
  struct TKey;

  /// A picture is made of a text that comes the second time. Replacing pictures one by one would cost more than it
  /// saves when more texts come again than there is room for, so a full store stays as it is, until so many texts
  /// have found no room that it starts afresh.
  bool Admits(const TKey& key) {
    const std::size_t hash = qHash(key);
    if (!fSeen.contains(hash)) {
      if (fSeen.size() == MostSeen) fSeen.clear();
      fSeen.insert(hash);
      return false;
    }
    const qsizetype cost = Kilobytes(key);
    if (fCache.totalCost() + cost <= fCache.maxCost() && AllPictures + cost <= AllPicturesBudget) return true;
    if (++fRefused == MostRefused) Clear();
    return false;
  }

  static qsizetype Kilobytes(const TKey& key) {
    return qsizetype{key.Size.width()} * key.Size.height() * key.Scale * key.Scale * sizeof(QRgb) / 1024 + 1;
  }

  /// An empty picture where the glyphs reach out of its box, as those of a font taller than its cell or a slanted one
  /// do: a copy would cut them.
  const QImage* Make(const TKey& key, TFace& face) {
    // Setting a painter up costs more than drawing a short text, so pictures are drawn on one sketch, and copied out.
    // The sketch has room all round the picture, to show whether anything falls there.
    const int room = static_cast<int>(std::ceil(face.Height())) + PictureMargin;
    const QRect drawn(QPoint(room, room), key.Size);
    const QSize pixels = drawn.adjusted(-room, -room, room, room).size() * key.Scale;
    if (fSketch.format() != key.Format || fSketch.devicePixelRatio() != key.Scale ||
        !fSketch.rect().contains(QRect({}, pixels))) {
      if (fSketcher.isActive()) fSketcher.end();
      fSketch = QImage(pixels.expandedTo(fSketch.size()), key.Format);
      fSketch.setDevicePixelRatio(key.Scale);
      fSketcher.begin(&fSketch);
    }
    fSketcher.fillRect(QRect({}, pixels / key.Scale), QColor::fromRgba(key.Fill));
    fSketcher.setRenderHints(key.Hints);
    fSketcher.setRenderHints(~key.Hints, false);
    fSketcher.setPen(QColor::fromRgba(key.Stroke));
    face.Draw(fSketcher, drawn.topLeft() + key.Origin, key.Text);
    const QRect inside(drawn.topLeft() * key.Scale, drawn.size() * key.Scale);
    auto picture = std::make_unique<QImage>();
    if (IsPlainAround(fSketch, QRect({}, pixels), inside, key.Fill)) {
      *picture = fSketch.copy(inside);
      picture->setDevicePixelRatio(key.Scale);
      // An opaque picture is copied where one with an alpha channel would be blended.
      picture->convertTo(QImage::Format_RGB32);
    }
    const QImage* made = picture.get();
    const qsizetype cost = made->isNull() ? 1 : Kilobytes(key);
    fCache.insert(key, picture.release(), cost);
    AllPictures += cost;
    return made;
  }

  struct TKey {
    const TFace* Face;
    QString Text;
    QRgb Stroke;
    QRgb Fill;
    QPoint Origin;  ///< Of the text in the picture.
    QSize Size;
    int Scale;
    QImage::Format Format;
    QPainter::RenderHints Hints;

    bool operator==(const TKey&) const = default;
    friend std::size_t qHash(const TKey& key, std::size_t seed = 0) {
      return qHashMulti(seed, key.Face, key.Text, key.Stroke, key.Fill, key.Origin.x(), key.Origin.y(),
                        key.Size.width(), key.Size.height(), key.Scale, key.Format, key.Hints.toInt());
    }
  };

  QCache<TKey, QImage> fCache{PictureBudget};
  QSet<std::size_t> fSeen;
  int fRefused = 0;
  QImage fSketch;
  QPainter fSketcher;  ///< On the sketch.
};

TCellTextWriter::TCellTextWriter() : fPictures(std::make_unique<TPictures>()) {}
TCellTextWriter::~TCellTextWriter() = default;

qsizetype TCellTextWriter::PictureKilobytes() {
  return AllPictures;
}

TCellTextWriter::TFace& TCellTextWriter::Face(const QFont& font) {
  for (const auto& face : fFaces) {
    if (face->Font() == font) return *face;
  }
  if (fFaces.size() == MostFaces) {
    fPictures->Clear();
    fFaces.clear();
  }
  return *fFaces.emplace_back(std::make_unique<TFace>(font));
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
  qreal width = face.Width(shown);
  const bool shortened = width > rect.width();
  if (shortened) {
    shown = face.Shortened(text, rect.width(), overflow);
    width = face.Width(shown);
  }

  const int spare = std::max(rect.width() - qRound(width), 0);
  const int indent = alignment.testFlag(Qt::AlignRight) ? spare : alignment.testFlag(Qt::AlignHCenter) ? spare / 2 : 0;
  if (canvas.Painter.pen().color().rgba() != canvas.Stroke) canvas.Painter.setPen(QColor::fromRgba(canvas.Stroke));
  const QPoint origin(rect.left() + indent, face.Baseline(rect, alignment));
  if (!fPictures->Draw(canvas, face, shown, origin, rect, width)) {
    face.Draw(canvas.Painter, origin, shown);
  }
  return shortened;
}

}  // namespace salvent
