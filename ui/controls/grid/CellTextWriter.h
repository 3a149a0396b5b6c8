#pragma once

#include <memory>
#include <vector>

#include <QFont>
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

  std::vector<std::unique_ptr<TFace>> fFaces;
};

}  // namespace salvent
