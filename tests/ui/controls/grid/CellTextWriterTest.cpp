#include <vector>

#include <QImage>
#include <QPainter>

#include "ui/controls/grid/CellTextWriter.h"

namespace salvent {
namespace {

constexpr QRgb Paper = 0xFFF4F8FF;
constexpr QRgb Ink = 0xFF1A2B3C;
constexpr QSize Strip{240, 20};

QFont Font(int pixels, bool italic = false) {
  QFont font;
  font.setPixelSize(pixels);
  font.setItalic(italic);
  return font;
}

/// A target with one strip a row, where the writer draws the same texts in every strip.
class Strips {
public:
  Strips(qreal scale, QImage::Format format) : fImage(QSize(Strip.width(), Strip.height() * 3) * scale, format) {
    fImage.setDevicePixelRatio(scale);
    fImage.fill(QColor::fromRgba(Paper));
    fPainter.begin(&fImage);
  }

  QPainter& Painter() { return fPainter; }

  /// The texts' rects keep that far from the strip's top and bottom.
  void Write(TCellTextWriter& writer, int strip, const QStringList& texts, const QFont& font = Font(13),
             int inset = 1) {
    TCellCanvas canvas{fPainter, Paper, Ink, font};
    for (int column = 0; column < texts.size(); ++column) {
      const QRect cell(QPoint(column * 80, strip * Strip.height()), QSize(80, Strip.height()));
      writer.Draw(canvas, cell.adjusted(3, inset, -3, -inset), texts[column],
                  column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
  }

  QImage Shot(int strip) {
    if (fPainter.isActive()) fPainter.end();
    const qreal scale = fImage.devicePixelRatio();
    return fImage.copy(QRect(QPoint(0, strip * Strip.height()) * scale, Strip * scale));
  }

private:
  QImage fImage;
  QPainter fPainter;
};

TEST(CellTextWriter, CopiesATextThatShowsAgainWithTheSamePixels) {
  const QStringList texts{"Jöfj, Йёщ", "-1,234.50", "ЮЛ 7/8"};
  for (const qreal scale : {1.0, 2.0}) {
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
      Strips target(scale, format);
      TCellTextWriter writer;
      // Drawn, then drawn and kept, then copied.
      for (int strip = 0; strip < 3; ++strip) target.Write(writer, strip, texts);
      const QImage drawn = target.Shot(0);
      EXPECT_EQ(target.Shot(1), drawn) << scale << " " << format;
      EXPECT_EQ(target.Shot(2), drawn) << scale << " " << format;
    }
  }
}

TEST(CellTextWriter, DrawsOverWhatLiesUnderATextInsteadOfCoveringIt) {
  const QStringList texts{"under", "12.5"};
  Strips target(1, QImage::Format_RGB32);
  Strips fresh(1, QImage::Format_RGB32);
  for (Strips* strips : {&target, &fresh}) strips->Painter().fillRect(QRect(0, 48, 240, 2), QColor(Qt::red));
  TCellTextWriter writer;
  for (int strip = 0; strip < 3; ++strip) target.Write(writer, strip, texts);
  TCellTextWriter first;
  fresh.Write(first, 2, texts);

  EXPECT_EQ(target.Shot(2), fresh.Shot(2));
}

TEST(CellTextWriter, CopiesNoPictureThatWouldCutGlyphsReachingOutOfTheirCell) {
  // A font taller than its rect, whose glyphs reach above and below it; a slanted one, whose glyphs lean out at the
  // sides.
  const struct {
    QFont Font;
    int Inset;
  } cases[] = {{Font(22), 5}, {Font(30, true), 0}};
  const QStringList texts{"fjgf", "Ёjff"};
  for (const qreal scale : {1.0, 2.0}) {
    for (const auto& [font, inset] : cases) {
      Strips target(scale, QImage::Format_RGB32);
      TCellTextWriter writer;
      // Seen, then drawn from a picture; a strip apart, so that neither reaches into the other.
      for (const int strip : {0, 2}) target.Write(writer, strip, texts, font, inset);
      Strips fresh(scale, QImage::Format_RGB32);
      TCellTextWriter first;
      fresh.Write(first, 2, texts, font, inset);
      EXPECT_EQ(target.Shot(2), fresh.Shot(2)) << scale << " " << font.pixelSize();
    }
  }
}

TEST(CellTextWriter, KeepsPicturesWithinOneBudgetHoweverManyTablesAreOpen) {
  const qsizetype before = TCellTextWriter::PictureKilobytes();
  {
    std::vector<TCellTextWriter> writers(8);
    Strips target(2, QImage::Format_RGB32);
    for (int number = 0; number < 400; ++number) {
      const QStringList texts{QString::number(number), QString::number(-number)};
      for (TCellTextWriter& writer : writers) {
        // Seen, then pictured; each over a clean strip.
        for (const int strip : {0, 2}) {
          target.Painter().fillRect(QRect(QPoint(0, strip * Strip.height()), Strip), QColor::fromRgba(Paper));
          target.Write(writer, strip, texts);
        }
      }
    }
    const qsizetype kept = TCellTextWriter::PictureKilobytes() - before;
    EXPECT_GT(kept, 8 * 1024);
    EXPECT_LE(kept, 32 * 1024);
  }
  EXPECT_EQ(TCellTextWriter::PictureKilobytes(), before);
}

}  // namespace
}  // namespace salvent
