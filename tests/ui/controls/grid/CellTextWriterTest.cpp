#include <QImage>
#include <QPainter>

#include "ui/controls/grid/CellTextWriter.h"

namespace salvent {
namespace {

constexpr QRgb Paper = 0xFFF4F8FF;
constexpr QRgb Ink = 0xFF1A2B3C;
constexpr QSize Strip{240, 20};

/// A target with one strip a row, where the writer draws the same texts in every strip.
class Strips {
public:
  Strips(qreal scale, QImage::Format format) : fImage(QSize(Strip.width(), Strip.height() * 3) * scale, format) {
    fImage.setDevicePixelRatio(scale);
    fImage.fill(QColor::fromRgba(Paper));
    fPainter.begin(&fImage);
  }

  QPainter& Painter() { return fPainter; }

  void Write(TCellTextWriter& writer, int strip, const QStringList& texts) {
    TCellCanvas canvas{fPainter, Paper, Ink, QFont()};
    canvas.Font.setPixelSize(13);
    for (int column = 0; column < texts.size(); ++column) {
      const QRect cell(QPoint(column * 80, strip * Strip.height()), QSize(80, Strip.height()));
      writer.Draw(canvas, cell.adjusted(3, 1, -3, -1), texts[column], column == 0 ? Qt::AlignLeft : Qt::AlignRight);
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

}  // namespace
}  // namespace salvent
