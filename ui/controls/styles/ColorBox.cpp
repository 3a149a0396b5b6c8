#include "ui/controls/styles/ColorBox.h"

#include <QPainter>

#include "ui/controls/styles/ColorText.h"

namespace salvent {

TfrmColorBox::TfrmColorBox(QWidget* owner) : TfrBase(owner) {
  ColorBox->setMaxVisibleItems(16);
  for (const QRgb color : StandardColors()) AddColor(color);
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
  QPixmap swatch(ColorBox->iconSize() * devicePixelRatio());
  swatch.fill(QColor::fromRgba(color));
  QPainter painter(&swatch);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  painter.end();

  QIcon icon(swatch);
  icon.addPixmap(swatch, QIcon::Selected);
  ColorBox->addItem(icon, ColorToString(color), color);
}

}  // namespace salvent
