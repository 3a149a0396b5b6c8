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
/// Blending the glyphs is most of what is left, so a text that shows again over the same plain background, the canvas's
/// fill, is copied from a picture of it.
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
  /// What the pictures of texts of all writers take together.
  static qsizetype PictureKilobytes();

private:
  class TFace;
  class TPictures;

  TFace& Face(const QFont& font);

  std::vector<std::unique_ptr<TFace>> fFaces;
  std::unique_ptr<TPictures> fPictures;
};

}  // namespace salvent
