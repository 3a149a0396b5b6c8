#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <QStyleOptionSlider>
#include <QSvgRenderer>
#include <QTest>

#include <gmock/gmock.h>

#include "platform/CommandLine.h"
#include "platform/Exceptions.h"
#include "ui/toolkit/helpers/Colors.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/helpers/TextFitting.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/look/DefaultFont.h"
#include "ui/toolkit/look/FlatStyle.h"

namespace salvent {
namespace {

TEST(Colors, SurviveTheWayThroughHsv) {
  for (const QRgb color : {0xFF0000U, 0x00FF00U, 0x0000FFU, 0xFF00FFU, 0x808080U, 0x000000U, 0x3366CCU}) {
    EXPECT_EQ(HSVToRGB(RGBToHSV(color)), color);
  }
  EXPECT_EQ(RGBToHSV(0x0000FF).H, 240);
  EXPECT_EQ(HSVToRGB({360, 1, 300}), 0xFF0000U);
  EXPECT_EQ(Saturate(0x80C08040, 0), 0xFFC0C0C0);
  EXPECT_EQ(Saturate(0xFFFFC0C0, 2), 0xFFFF8181);
}

TEST(MenuItems, ShowTheColourGivenThemUnlessDisabled) {
  TFlatStyle style;
  QMenu menu;
  menu.setStyle(&style);
  QAction* coloured = menu.addAction("Coloured");
  QAction* plain = menu.addAction("Plain");
  QAction* disabled = menu.addAction("Disabled");
  for (QAction* item : {coloured, disabled}) SetMenuItemColor(item, Qt::blue);
  disabled->setEnabled(false);
  const QImage image = menu.grab().toImage();
  const auto bluePixels = [&](QAction* item) {
    const QRect area = menu.actionGeometry(item);
    const qreal scale = image.devicePixelRatio();
    int count = 0;
    for (int y = qRound(area.top() * scale); y < qRound((area.bottom() + 1) * scale); ++y) {
      for (int x = qRound(area.left() * scale); x < qRound((area.right() + 1) * scale); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        count += pixel.blue() > 160 && pixel.red() < 90 && pixel.green() < 90;
      }
    }
    return count;
  };
  EXPECT_GT(bluePixels(coloured), 10);
  EXPECT_EQ(bluePixels(plain), 0);
  EXPECT_EQ(bluePixels(disabled), 0);
  EXPECT_EQ(MenuItemColor(coloured), QColor(Qt::blue));
  EXPECT_FALSE(MenuItemColor(plain).isValid());
}

// A spin box steps a number as a number edit does, and looks so beside one: open arrowheads on the field's own ground,
// without a divider or a panel of buttons between the number and its arrows.
TEST(SpinBoxes, StepWithTheOpenArrowheadsOfANumberEditOnTheFieldsGround) {
  TFlatStyle style;
  struct TBox : QSpinBox {
    using QSpinBox::initStyleOption;
  } box;
  box.setStyle(&style);
  box.setRange(0, 10);
  box.setValue(5);
  box.resize(80, 24);
  QStyleOptionSpinBox option;
  box.initStyleOption(&option);
  const QImage image = box.grab().toImage();
  const qreal scale = image.devicePixelRatio();
  const QColor ground = box.palette().color(QPalette::Base);
  for (const QStyle::SubControl part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
    SCOPED_TRACE(part);
    const QRect button = style.subControlRect(QStyle::CC_SpinBox, &option, part, &box);
    const int top = qRound((button.top() + 2) * scale);
    const int bottom = qRound((button.bottom() - 1) * scale);
    int edge = 0;
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = qRound(button.left() * scale); x < qRound((button.right() + 1) * scale); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (x < qRound((button.left() + 2) * scale)) edge += pixel != ground;
        ink += pixel.lightness() < 160;
      }
    }
    EXPECT_EQ(edge, 0) << "nothing parts the arrows from the number";
    EXPECT_GT(ink, 3) << "the arrowhead shows";
  }
}

// A menu taller than the screen scrolls, as a long row menu does on a laptop at 200%, rather than setting its items
// out in columns, whose last runs off the screen's right edge.
TEST(MenuItems, OfAMenuTallerThanTheScreenScrollWithinIt) {
  TFlatStyle style;
  QMenu menu;
  menu.setStyle(&style);
  // Items so many and so wide that columns of them would be wider than the screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QString wide = QString("Suspend or unsuspend the trading of the user ").repeated(screen.width() / 600 + 1);
  for (int item = 0; item < 300; ++item) menu.addAction(wide + QString::number(item));
  menu.popup(screen.topLeft() + QPoint(screen.width() / 2, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  EXPECT_LE(menu.geometry().right(), screen.right());
  EXPECT_LE(menu.height(), screen.height());
  int beyond = 0;
  for (QAction* item : menu.actions()) beyond += menu.actionGeometry(item).right() >= menu.width();
  EXPECT_EQ(beyond, 0);
  menu.hide();
}

/// Gives the style the option that the bar paints itself with.
class TestScrollBar : public QScrollBar {
public:
  using QScrollBar::QScrollBar;
  QStyleOptionSlider Option() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    return option;
  }
};

TEST(ScrollBars, LookTheSameWithTheirGrooveCopiedAsDrawnWhereverTheSliderIs) {
  TFlatStyle style;
  QPalette tinted = QApplication::palette();
  for (const auto role : {QPalette::Button, QPalette::Window}) tinted.setColor(role, QColor(0xE0, 0xEC, 0xFF));
  for (const auto orientation : {Qt::Vertical, Qt::Horizontal}) {
    for (const QPalette& palette : {QApplication::palette(), tinted}) {
      for (const qreal scale : {1.0, 2.0}) {
        TestScrollBar bar(orientation);
        bar.setStyle(&style);
        bar.setPalette(palette);
        bar.setRange(0, 1000);
        bar.resize(orientation == Qt::Vertical ? QSize(16, 300) : QSize(300, 16));
        // The first value puts the groove in the cache, from which the others take it.
        for (const int value : {500, 0, 1000, 137}) {
          bar.setValue(value);
          const QStyleOptionSlider option = bar.Option();
          // The screen's pixels may have room for an alpha or not.
          for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const auto painted = [&](const QStyle& by) {
              QImage image(QSize(330, 330) * scale, format);
              image.setDevicePixelRatio(scale);
              image.fill(0xFF305070);
              QPainter painter(&image);
              by.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
              return image;
            };
            EXPECT_EQ(painted(style), painted(*style.baseStyle()))
                << orientation << " at " << value << " at " << scale << "x in "
                << palette.window().color().name().toStdString() << " on " << format;
          }
        }
      }
    }
  }
}

bool ImagePluginsLoaded() {
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("imageformats/");
}

TEST(ExtensionButtons, LookAsFusionDrawsThemAndLoadNoImagePlugin) {
  TFlatStyle style;
  const bool loadedBefore = ImagePluginsLoaded();
  const QIcon first = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr);
  if (!loadedBefore) EXPECT_FALSE(ImagePluginsLoaded());
  EXPECT_EQ(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr).cacheKey(),
            first.cacheKey())
      << "Read once";

  for (const auto pixmap : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      QStyleOption option;
      option.direction = direction;
      const QIcon ours = style.standardIcon(pixmap, &option, nullptr);
      const QIcon fusion = style.baseStyle()->standardIcon(pixmap, &option, nullptr);
      EXPECT_EQ(ours.availableSizes(), fusion.availableSizes());
      for (const int size : {5, 8, 12, 16, 24, 32, 48}) {
        for (const qreal scale : {1.0, 1.25, 2.0}) {
          for (const auto mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            EXPECT_EQ(ours.pixmap(QSize(size, size), scale, mode).toImage(),
                      fusion.pixmap(QSize(size, size), scale, mode).toImage())
                << pixmap << " " << direction << " at " << size << " px " << scale << "x in mode " << mode;
          }
        }
      }
    }
  }
}

TEST(TextFitting, KeepsTheLongestBeginningThatFits) {
  const QFontMetrics metrics(QApplication::font());
  const auto fitted = [&](const QString& text, int width) {
    return ModifyStringWithEndEllipses(text, metrics, {0, 0, width, 20});
  };

  EXPECT_EQ(fitted("Settlement code", metrics.horizontalAdvance("Settl...")), "Settl...");
  EXPECT_EQ(fitted("Settlement code", 1), "S...");
  EXPECT_EQ(fitted("A", 1), "A");
}

TEST(Images, EveryDrawingIsValidAndEveryNumberedIconExists) {
  for (const QFileInfo& file : QDir(":/images").entryInfoList({"*.svg"})) {
    EXPECT_TRUE(QSvgRenderer(file.filePath()).isValid()) << file.fileName().toStdString();
  }
  for (int i = 0; i < AdditionalPageImages().Count(); ++i) {
    EXPECT_FALSE(AdditionalPageImages().Icon(i).pixmap(16).isNull()) << i;
  }
  EXPECT_FALSE(RenderImages().Icon(riMarkGray).pixmap(16).isNull());
  EXPECT_TRUE(Images().Icon(imgNone).isNull());
}

TEST(Cursors, HaveTheirHotSpotAtTheCentreAndRestoreInTurn) {
  EXPECT_EQ(LoadCursor("TurboModeCursor").hotSpot(), QPoint(16, 16));
  EXPECT_THROW(LoadCursor("Missing"), EFOpenError);
  {
    const TWaitCursor outer;
    TWaitCursor{};
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(DefaultFont, FollowsTheSwitchesAndThenWhatIsInstalled) {
  const struct {
    QStringList arguments, installed;
    const char* family;
    float size;
  } cases[] = {
      {{}, {"System-UI", "Noto Sans"}, "Noto Sans", 11.4F},
      {{}, {"system-ui"}, "system-ui", 11.7F},
      {{"-FontSize", "big"}, {"Serif"}, "sans-serif", 11.4F},
      {{"-fontfamily:Absent", "-FontSize", "13"}, {"Noto Sans"}, "Absent", 13},
      {{"-FontSize", "1e300"}, {"Noto Sans"}, "Noto Sans", 72},
      {{"-FontSize", "0.01"}, {"Noto Sans"}, "Noto Sans", 4},
      {{"-FontSize", "-12"}, {"Noto Sans"}, "Noto Sans", 11.4F},
  };
  for (const auto& [arguments, installed, family, size] : cases) {
    SetCommandLine(arguments);
    const TDefaultFont font(installed);
    EXPECT_EQ(font.GetDefaultFontFamilyName(), family);
    EXPECT_EQ(font.GetDefaultFontSize(), size);
  }
  SetCommandLine({});
}

}  // namespace
}  // namespace salvent
