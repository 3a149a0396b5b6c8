#include "ui/controls/styles/ColorBox.h"

#include <algorithm>

#include <QPainter>

#include "platform/Text.h"
#include "ui/controls/styles/ColorText.h"

namespace salvent {

TfrmColorBox::TfrmColorBox(QWidget* owner) : TfrBase(owner) {
  ColorBox->setMaxVisibleItems(16);
  // As wide as the longest name, which in Russian is half as long again as in English.
  ColorBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // In the order of the names that the user reads, which in another language isn't that of the English ones.
  std::vector<std::pair<QString, QRgb>> colors;
  for (const QRgb color : StandardColors()) colors.emplace_back(ColorCaption(color), color);
  std::ranges::sort(colors, [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
  for (const auto& [caption, color] : colors) AddColor(color);
  SetSelected(0xFFFFFFFF);
  SetLayout(ColorBox);
  setFocusProxy(ColorBox);
  WhenChanged({ColorBox}, [this] { Q_EMIT OnChange(); });
}

void TfrmColorBox::SetSelected(QRgb color) {
  if (ColorBox->findData(color) < 0) AddColor(color);
  ColorBox->setCurrentIndex(ColorBox->findData(color));
}

void TfrmColorBox::AddColor(QRgb color) {
  const QSize size = ColorBox->iconSize();
  QPixmap swatch(size * devicePixelRatio());
  swatch.setDevicePixelRatio(devicePixelRatio());
  swatch.fill(palette().color(QPalette::Dark));
  // The border is a pixel wide at 100% and grows with the scale.
  QPainter painter(&swatch);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect({}, size).adjusted(1, 1, -1, -1), QColor::fromRgba(color));
  painter.end();

  QIcon icon(swatch);
  icon.addPixmap(swatch, QIcon::Selected);
  ColorBox->addItem(icon, ColorCaption(color), color);
}

}  // namespace salvent
