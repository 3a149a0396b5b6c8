#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <gmock/gmock.h>

#include "tests/ui/toolkit/support/Input.h"
#include "ui/controls/grid/RasterFill.h"

namespace salvent {
namespace {

using testing::Each;

constexpr QRgb Line = 0xFFD9DCE3;
const QRect Rects[] = {{3, 2, 200, 1}, {40, 0, 1, 21}, {77, 5, 2, 30}, {0, 0, 0, 9}, {150, 30, 90, 40}};

/// The rectangles filled on a grey image of the format, by the painter or by a fill of the raster, once `setUp` has set
/// the painter up.
QImage Filled(bool raster, QImage::Format format, const std::function<void(QPainter&)>& setUp, QRgb color = Line) {
  QImage image(260, 90, format);
  image.fill(0xFF808890);
  QPainter painter(&image);
  setUp(painter);
  const TRasterFill fill(painter);
  for (const QRect& rect : Rects) {
    raster ? fill.Fill(rect, color) : painter.fillRect(rect, QColor::fromRgba(color));
  }
  return image;
}

TEST(RasterFill, FillsThePixelsThatThePainterWould) {
  const std::vector<std::pair<const char*, std::function<void(QPainter&)>>> cases = {
      {"as it is", [](QPainter&) {}},
      {"moved", [](QPainter& painter) { painter.translate(-5, 7); }},
      {"at twice the size", [](QPainter& painter) { painter.scale(2, 2); }},
      {"clipped", [](QPainter& painter) { painter.setClipRegion(QRegion(10, 0, 50, 90) + QRegion(0, 4, 260, 20)); }},
      {"moved and clipped",
       [](QPainter& painter) {
         painter.setClipRect(60, 10, 100, 50);
         painter.translate(3, 3);
         painter.scale(3, 3);
       }},
      // Left to the painter.
      {"between pixels", [](QPainter& painter) { painter.translate(0.5, 0); }},
      {"stretched", [](QPainter& painter) { painter.scale(2, 1); }},
      {"translucent", [](QPainter& painter) { painter.setOpacity(0.5); }},
      {"another blend", [](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_Multiply); }},
  };
  for (const QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB16}) {
    for (const auto& [name, setUp] : cases) {
      EXPECT_EQ(Filled(true, format, setUp), Filled(false, format, setUp)) << name << " in format " << format;
    }
  }
  const auto none = [](QPainter&) {};
  EXPECT_EQ(Filled(true, QImage::Format_RGB32, none, 0x80C01020), Filled(false, QImage::Format_RGB32, none, 0x80C01020))
      << "in a translucent colour";
}

/// The lengths of the runs of one colour down a column of the image, or along a row of it, in turn.
std::vector<std::pair<QRgb, int>> Runs(const QImage& image, bool down, int at) {
  std::vector<std::pair<QRgb, int>> runs;
  for (int i = 0; i < (down ? image.height() : image.width()); ++i) {
    const QRgb pixel = down ? image.pixel(at, i) : image.pixel(i, at);
    if (runs.empty() || runs.back().first != pixel) runs.emplace_back(pixel, 0);
    ++runs.back().second;
  }
  return runs;
}

TEST(RasterFill, KeepsALineOfOneUnitAsBroadEverywhereAtAFractionalScale) {
  constexpr QRgb Cell = 0xFFFBE3E0, Back = 0xFFFFFFFF;
  for (const qreal scale : {1.25, 1.5, 1.75, 2.5}) {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Back);
    QPainter painter(&image);
    painter.scale(scale, scale);
    const TRasterFill fill(painter);
    // Rows of 18 under a line each, and cells of widths that fall every way on the pixels beside a line each.
    for (int top = 3; top + 19 < 300 / scale; top += 19) {
      int left = 1;
      for (int width = 17; left + width + 1 < 300 / scale; left += width + 1, ++width) {
        painter.fillRect(QRect(left, top, width, 18), QColor::fromRgba(Cell));
        fill.Line({left + width, top, 1, 19}, Line);
      }
      fill.Line({1, top + 18, left - 1, 1}, Line);
    }
    painter.end();
    const int breadth = static_cast<int>(scale);
    for (const bool down : {true, false}) {
      // Down through a cell of the third column, and across through one of the second row.
      const std::vector<std::pair<QRgb, int>> runs = Runs(image, down, static_cast<int>((down ? 48 : 31) * scale));
      // Past the margin, cells and lines take turns to the end of the last line.
      ASSERT_GT(runs.size(), 4U);
      for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        const auto [color, length] = runs[i];
        EXPECT_EQ(color, i % 2 == 1 ? Cell : Line) << "at " << scale << (down ? " down" : " across") << ", run " << i;
        if (color == Line)
          EXPECT_EQ(length, breadth) << "at " << scale << (down ? " down" : " across") << ", run " << i;
      }
    }
  }
}

TEST(RasterFill, LeavesThePixelsOutsideTheClipAsTheyAreAtAFractionalScale) {
  QImage pattern(80, 80, QImage::Format_RGB32);
  for (int y = 0; y < pattern.height(); ++y) {
    for (int x = 0; x < pattern.width(); ++x) pattern.setPixel(x, y, qRgb(x * 37 % 256, y * 11 % 256, 90));
  }
  for (const qreal scale : {1.25, 1.5}) {
    // A clip whose edges fall between pixels, and one of several rectangles.
    for (const QRegion& clip : {QRegion(3, 5, 41, 27), QRegion(3, 5, 41, 27) + QRegion(20, 40, 9, 9)}) {
      const auto drawn = [&](bool lines) {
        QImage image = pattern.copy();
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.setClipRegion(clip);
        if (!lines) {
          painter.fillRect(0, 0, 80, 80, Qt::black);
          return image;
        }
        const TRasterFill fill(painter);
        for (int at = 1; at < 60; at += 5) {
          fill.Line({at, 0, 1, 60}, Line);
          fill.Line({0, at, 60, 1}, Line);
        }
        return image;
      };
      const QImage inside = drawn(false), image = drawn(true);
      int outside = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (inside.pixel(x, y) == qRgb(0, 0, 0)) continue;
          ++outside;
          EXPECT_EQ(image.pixel(x, y), pattern.pixel(x, y)) << "at " << scale << ", " << x << ":" << y;
        }
      }
      EXPECT_GT(outside, 1000) << "at " << scale;
    }
  }
}

/// The pixels of an image of the format that the painter draws over, once `setUp` has set it up, with `draw`.
QImage Drawn(QImage::Format format, const std::function<void(QPainter&)>& setUp,
             const std::function<void(QPainter&)>& draw) {
  QImage image(260, 90, format);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = format == QImage::Format_RGB32 ? 255 : 255 - x % 3 * 70;
      image.setPixel(x, y, qPremultiply(qRgba(x * 5 % 256, y * 11 % 256, x * y % 256, alpha)));
    }
  }
  QPainter painter(&image);
  setUp(painter);
  draw(painter);
  return image;
}

TEST(RasterFill, BlendsShadesAsThePainterDrawsTheirImage) {
  // Runs of clear pixels, longer and shorter than those that the blending passes over at once, between pixels of every
  // coverage.
  constexpr int Width = 203, Height = 17, Stride = Width + 13;
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(Stride) * Height, 0);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      if (x % 83 < 23 && (x + y) % 5 != 0) coverage[static_cast<std::size_t>(y) * Stride + x] = (x * 37 + y * 11) % 256;
    }
  }
  struct TCase {
    const char* Name;
    QPoint At;
    std::function<void(QPainter&)> SetUp;
  };
  const TCase cases[] = {
      {"as it is", {31, 9}, [](QPainter&) {}},
      {"moved", {31, 9}, [](QPainter& painter) { painter.translate(-5, 7); }},
      {"at twice the size", {31, 9}, [](QPainter& painter) { painter.scale(2, 2); }},
      {"clipped across", {31, 9}, [](QPainter& painter) { painter.setClipRect(100, 14, 57, 90); }},
      {"moved and clipped",
       {31, 9},
       [](QPainter& painter) {
         painter.setClipRect(60, 10, 100, 50);
         painter.translate(3, 3);
         painter.scale(3, 3);
       }},
      {"reaching out of the image", {-40, 80}, [](QPainter&) {}},
      {"clipped to nothing", {31, 9}, [](QPainter& painter) { painter.setClipRect(QRect()); }},
  };
  for (const QRgb color : {0xFF000000U, 0xFFC01030U, 0x90005090U}) {
    QRgb shades[256];
    for (unsigned c = 0; c < 256; ++c) shades[c] = Shade(qPremultiply(color), c);
    QImage shaded(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) shaded.setPixel(x, y, shades[coverage[static_cast<std::size_t>(y) * Stride + x]]);
    }
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
      for (const auto& [name, at, setUp] : cases) {
        std::vector<std::uint8_t> used = coverage;
        const QImage blended = Drawn(format, setUp, [&](QPainter& painter) {
          const TRasterFill fill(painter);
          ASSERT_TRUE(fill.CanBlend()) << name;
          fill.Blend({at, QSize(Width, Height)}, used.data(), Stride, shades);
        });
        const QImage painted = Drawn(format, setUp, [&](QPainter& painter) {
          painter.resetTransform();
          painter.drawImage(at, shaded);
        });
        EXPECT_EQ(blended, painted) << name << " in format " << format << " in " << std::hex << color;
        EXPECT_THAT(used, Each(0)) << name << ": the coverage is left clear";
      }
    }
  }
  Drawn(
      QImage::Format_RGB32, [](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_Source); },
      [](QPainter& painter) { EXPECT_FALSE(TRasterFill(painter).CanBlend()) << "replacing what is there"; });
}

/// Fills across its whole width in whatever part of it is repainted, leaving the clipping to the system.
class TStripes : public QWidget {
public:
  using QWidget::QWidget;

  QRgb Color = Line;

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const TRasterFill fill(painter);
    fill.Fill(rect(), 0xFFFFFFFF);
    for (int y = 2; y < height(); y += 6) fill.Fill({0, y, width(), 2}, Color);
  }
};

TEST(RasterFill, FillsOnTheScreenOnlyThePartOfAWidgetThatIsRepainted) {
  QWidget window;
  window.resize(300, 120);
  TStripes stripes(&window);
  stripes.setGeometry(20, 30, 250, 60);
  test::ShowActive(&window);
  test::Settle();
  const auto screen = [&] { return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage(); };
  const QImage before = screen();

  stripes.Color = 0xFF2060C0;
  const QRect part(90, 10, 40, 30);
  stripes.repaint(part);
  QImage partly = screen();
  stripes.repaint();
  const QImage after = screen();

  const qreal scale = before.devicePixelRatio();
  const QRect pixels = QTransform::fromScale(scale, scale).mapRect(part.translated(stripes.pos()));
  ASSERT_NE(before.copy(pixels), after.copy(pixels));
  EXPECT_EQ(partly.copy(pixels), after.copy(pixels));
  QImage expected = before;
  for (QImage* image : {&partly, &expected})
    QPainter(image).fillRect(QRectF(pixels.topLeft() / scale, pixels.size() / scale), Qt::red);
  EXPECT_EQ(partly, expected);
}

}  // namespace
}  // namespace salvent
