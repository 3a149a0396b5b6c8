#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>

#include "ui/controls/grid/GlyphComposer.h"
#include "ui/controls/grid/RasterFill.h"

namespace salvent {
namespace {

/// The glyphs of a text, laid out from its origin on the places where a glyph may start.
struct TLaidText {
  TLaidText(const QRawFont& font, const QString& text) : Indexes(font.glyphIndexesForString(text)) {
    qreal x = 0.3;
    for (const QPointF& advance : font.advancesForGlyphIndexes(Indexes)) {
      Positions.emplace_back(TGlyphComposer::Snapped(x), 0);
      x += advance.x();
    }
  }

  QList<quint32> Indexes;
  std::vector<QPointF> Positions;
};

/// With as many pixels to a unit as the scale.
QImage Painted(const std::function<void(QPainter&)>& paint, int scale = 1) {
  QImage image(420 * scale, 40 * scale, QImage::Format_RGB32);
  image.fill(0xFFF4F6FA);
  QPainter painter(&image);
  painter.scale(scale, scale);
  paint(painter);
  return image;
}

int LargestDifference(const QImage& one, const QImage& other) {
  int largest = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
      largest = std::max(
          {largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  }
  return largest;
}

TEST(GlyphComposer, DrawsTheGlyphsAsQtDrawsThemOneByOne) {
  for (const auto [pixelSize, scale] : {std::pair{11, 1}, {13, 1}, {17, 1}, {11, 2}, {13, 3}}) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    const TLaidText laid(raw, "Купить 1 250,75 EURRUB_TOM fij");
    TGlyphComposer composer(raw);
    for (const QColor color :
         {QColor(Qt::black), QColor(0x20, 0x20, 0x20), QColor(0xC0, 0x10, 0x30), QColor(0, 0x60, 0xFF, 0x90)}) {
      const auto pen = [&](QPainter& painter) {
        painter.setPen(color);
        return QPointF(7, 27);
      };
      const QImage qt = Painted(
          [&](QPainter& painter) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setRawData(laid.Indexes.constData(), laid.Positions.data(), static_cast<int>(laid.Indexes.size()));
            painter.drawGlyphRun(pen(painter), run);
          },
          scale);
      const auto composed = [&](const std::function<void(QPainter&)>& setUp) {
        return Painted(
            [&](QPainter& painter) {
              setUp(painter);
              ASSERT_TRUE(composer.CanDraw(painter));
              composer.Draw(painter, pen(painter), laid.Indexes.constData(), laid.Positions.data(),
                            static_cast<int>(laid.Indexes.size()));
            },
            scale);
      };
      const QImage blended = composed([](QPainter&) {});
      ASSERT_NE(qt, Painted([](QPainter&) {}, scale));
      // Where two glyphs' edges share a pixel, the coverages add up with their own rounding.
      EXPECT_LE(LargestDifference(blended, qt), 2)
          << pixelSize << " px at " << scale << "x in " << color.name().toStdString();
      // A corner far from the text cut out of the clip leaves the run's image to the painter.
      const QImage handedOver = composed([](QPainter& painter) {
        painter.setClipRegion(QRegion(0, 0, 420, 40) - QRegion(419, 0, 1, 1));
        ASSERT_FALSE(TRasterFill(painter).CanBlend());
      });
      EXPECT_EQ(blended, handedOver) << pixelSize << " px at " << scale << "x in " << color.name().toStdString();
    }
  }
}

TEST(GlyphComposer, LeavesToQtThePaintersThatWouldMoveOrBlendTheRunOtherwise) {
  const QRawFont raw = QRawFont::fromFont(QApplication::font());
  const TGlyphComposer composer(raw);
  const std::vector<std::pair<const char*, std::function<void(QPainter&)>>> cases = {
      {"scaled by a fraction", [](QPainter& painter) { painter.scale(1.5, 1.5); }},
      {"stretched", [](QPainter& painter) { painter.scale(2, 1); }},
      {"scaled beyond the masks", [](QPainter& painter) { painter.scale(8, 8); }},
      {"between pixels", [](QPainter& painter) { painter.translate(0.5, 0); }},
      {"rotated", [](QPainter& painter) { painter.rotate(90); }},
      {"translucent", [](QPainter& painter) { painter.setOpacity(0.5); }},
      {"another blend", [](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_Xor); }},
      {"gradient pen", [](QPainter& painter) { painter.setPen(QPen(QBrush(QLinearGradient(0, 0, 9, 9)), 1)); }},
  };
  for (const auto& [name, setUp] : cases) {
    Painted([&](QPainter& painter) {
      EXPECT_TRUE(composer.CanDraw(painter));
      setUp(painter);
      EXPECT_FALSE(composer.CanDraw(painter)) << name;
    });
  }
  Painted([&](QPainter& painter) {
    painter.translate(3, -2);
    EXPECT_TRUE(composer.CanDraw(painter)) << "moved by whole pixels";
    painter.scale(2, 2);
    EXPECT_TRUE(composer.CanDraw(painter)) << "two pixels to a unit";
  });
}

}  // namespace
}  // namespace salvent
