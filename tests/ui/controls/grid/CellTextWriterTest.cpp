#include <memory>
#include <optional>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>

#include "ui/controls/grid/CellTextWriter.h"

namespace salvent {
namespace {

constexpr QRgb White = 0xFFFFFFFF;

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

/// A band of cells in two colours, three cells to a colour, and from the seventh cell on in one size after another, so
/// that the writer makes more faces than it keeps; two of the texts go through Qt's layout, one is cut short and one
/// struck out.
QImage PaintBand(bool batched, TCellTextWriter& writer) {
  QImage image(900, 30, QImage::Format_ARGB32_Premultiplied);
  image.fill(White);
  QPainter painter(&image);
  std::optional<TCellTextWriter::TBatch> batch;
  if (batched) batch.emplace(writer, painter);
  const QStringList texts = {"1 250,75", "Buy",    "Купить", "مرحبا", "EURRUB_TOM", "a text far too long for its cell",
                             "12",       "Сделка", "中文",   "0,5",   "x",          "BOARD",
                             "-3",       "Q",      "ok"};
  int left = 0;
  for (int i = 0; i < texts.size(); ++i) {
    QFont font = QApplication::font();
    if (i >= 6) font.setPixelSize(8 + i);
    font.setStrikeOut(i == 4);
    const int width = i == 5 ? 40 : 60;
    TCellCanvas canvas{.Painter = painter, .Stroke = i / 3 % 2 == 0 ? 0xFF000000 : 0xFFC00000, .Font = font};
    writer.Draw(canvas, QRect(left, 2, width, 26), texts[i], i % 3 == 0 ? Qt::AlignRight : Qt::AlignLeft);
    left += width;
  }
  batch.reset();
  painter.end();
  return image;
}

QImage PaintBand(bool batched) {
  TCellTextWriter writer;
  return PaintBand(batched, writer);
}

TEST(CellTextWriter, DrawsTheTextsOfABatchAsItDrawsThemOneByOne) {
  const QImage single = PaintBand(false);
  QImage blank(single.size(), single.format());
  blank.fill(White);
  ASSERT_NE(single, blank);
  EXPECT_EQ(PaintBand(true), single);
}

TEST(CellTextWriter, DrawsAlikeWithTheFacesOfAnotherWriterOnceThatOneIsGone) {
  const QImage alone = PaintBand(true);
  auto first = std::make_unique<TCellTextWriter>();
  TCellTextWriter second;
  EXPECT_EQ(PaintBand(true, *first), alone);
  EXPECT_EQ(PaintBand(true, second), alone);
  first.reset();
  EXPECT_EQ(PaintBand(true, second), alone);
  EXPECT_EQ(PaintBand(false, second), PaintBand(false));
}

TEST(CellTextWriter, MeasuresAFontOfAScreenOfAnotherResolutionAsThatScreenShowsIt) {
  QImage usual(10, 10, QImage::Format_RGB32);
  QImage dense = usual;
  dense.setDotsPerMeterX(usual.dotsPerMeterX() * 2);
  dense.setDotsPerMeterY(usual.dotsPerMeterY() * 2);
  const QFont font(QApplication::font(), &usual);
  const QFont denseFont(QApplication::font(), &dense);
  ASSERT_EQ(font, denseFont);
  TCellTextWriter first;
  TCellTextWriter second;
  const QString text = "EURRUB_TOM 1 250,75";

  const int width = first.Width(font, text);
  const int denseWidth = QFontMetrics(denseFont).horizontalAdvance(text);
  EXPECT_NEAR(second.Width(denseFont, text), denseWidth, 1);
  EXPECT_GT(second.Width(denseFont, text), width * 3 / 2);
  // The same writer, as that of a window moved to the other screen, and back.
  EXPECT_NEAR(first.Width(denseFont, text), denseWidth, 1);
  EXPECT_EQ(first.Width(font, text), width);
}

TEST(CellTextWriter, DrawsAtOnceWhatGoesToAnotherPainterThanTheBatchs) {
  QImage band(100, 30, QImage::Format_ARGB32_Premultiplied);
  QImage other = band;
  band.fill(White);
  other.fill(White);
  const QImage blank = other;
  QPainter bandPainter(&band);
  QPainter otherPainter(&other);
  TCellTextWriter writer;
  const TCellTextWriter::TBatch batch(writer, bandPainter);
  TCellCanvas canvas{.Painter = otherPainter, .Stroke = 0xFF000000, .Font = QApplication::font()};

  writer.Draw(canvas, QRect(0, 0, 100, 30), "Sell", Qt::AlignLeft);

  otherPainter.end();
  EXPECT_NE(other, blank);
}

}  // namespace
}  // namespace salvent
