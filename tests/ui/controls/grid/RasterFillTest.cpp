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
