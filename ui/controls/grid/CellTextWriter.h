#pragma once

#include <memory>
#include <vector>

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>

#include "ui/controls/render/VynRender.h"

namespace salvent {

/// Measures and draws the one-line texts of cells. Laying text out is most of the cost of painting a table, so Latin
/// and Cyrillic texts are set straight from a table of the font's glyphs; any other goes through Qt's text layout.
class TCellTextWriter {
public:
  /// What becomes of a text that is wider than its cell.
  enum class TOverflow { Ellipsis, Asterisks };

  /// While one lives, Draw holds back the texts that it sets straight from the glyph table in the given painter, and
  /// draws those of one font and colour as one run, at the latest when it ends: Qt's cost of a call is that of several
  /// glyphs. For the texts of a band, such as a table's row, whose cells nothing else paints over.
  class TBatch {
  public:
    TBatch(TCellTextWriter& writer, QPainter& painter);
    ~TBatch();
    Q_DISABLE_COPY_MOVE(TBatch)

  private:
    TCellTextWriter& fWriter;
    QPainter* fSaved = nullptr;
  };

  TCellTextWriter();
  ~TCellTextWriter();

  int Width(const QFont& font, const QString& text);
  /// In the canvas's font and stroke colour, centred vertically unless the alignment puts the line at the top or the
  /// bottom. Nothing is drawn left or right of the rectangle. Answers whether the text had to be shortened.
  bool Draw(TCellCanvas& canvas, const QRect& rect, const QString& text, Qt::Alignment alignment,
            TOverflow overflow = TOverflow::Ellipsis);

private:
  class TFace;

  TFace& Face(const QFont& font);
  void Flush();

  /// The fonts that this writer used last, each in the pixel size that it is drawn in. Every writer of the thread
  /// shares the face of a font while any of them holds it: finding a font's glyphs and advances takes as long as
  /// painting a table, and the tables of a desktop are in a font or two.
  std::vector<std::shared_ptr<TFace>> fFaces;
  /// That of the open batch, or null.
  QPainter* fBatchPainter = nullptr;
  /// The glyphs held back, in the painter's coordinates, and the face and colour that they are drawn in.
  TFace* fHeldFace = nullptr;
  QRgb fHeldStroke = 0;
  std::vector<quint32> fHeldIndexes;
  std::vector<QPointF> fHeldPositions;
};

}  // namespace salvent
