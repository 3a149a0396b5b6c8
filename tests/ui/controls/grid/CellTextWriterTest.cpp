#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>

#include "ui/controls/grid/CellTextWriter.h"

namespace salvent {
namespace {

/// How many pixels of a cell the text darkens, in the font with or without its decorations.
int InkOf(TCellTextWriter& writer, const QString& text, bool underline, bool strikeOut) {
  QImage cell(160, 24, QImage::Format_RGB32);
  cell.fill(Qt::white);
  QPainter painter(&cell);
  TCellCanvas canvas{.Painter = painter, .Fill = 0xFFFFFFFF, .Stroke = 0xFF000000};
  canvas.Font.setUnderline(underline);
  canvas.Font.setStrikeOut(strikeOut);
  writer.Draw(canvas, cell.rect(), text, Qt::AlignLeft | Qt::AlignVCenter);
  painter.end();
  int ink = 0;
  for (int y = 0; y < cell.height(); ++y) {
    for (int x = 0; x < cell.width(); ++x) ink += qGray(cell.pixel(x, y)) < 128;
  }
  return ink;
}

TEST(CellTextWriter, DrawsTheLinesThatTheFontAsksFor) {
  TCellTextWriter writer;
  // Set from the font's glyphs, and through Qt's text layout.
  for (const QString& text : {QStringLiteral("500032"), QStringLiteral("\u20AC 500032")}) {
    const int plain = InkOf(writer, text, false, false);
    EXPECT_GT(InkOf(writer, text, false, true), plain) << text.toStdString();
    EXPECT_GT(InkOf(writer, text, true, false), plain) << text.toStdString();
  }
}

}  // namespace
}  // namespace salvent
