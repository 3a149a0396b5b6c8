#include "ui/controls/basic/ShadowPanel.h"

#include <QEvent>
#include <QPainter>

namespace salvent {

TShadowPanel::TShadowPanel(QWidget* target, int alpha, const QColor& color) : QWidget(target), fBlendColor(color) {
  fBlendColor.setAlpha(alpha * color.alpha() / 255);
  setCursor(Qt::ForbiddenCursor);
  setAttribute(Qt::WA_NoMousePropagation);
  target->installEventFilter(this);
  UpdateShadow();
  show();
}

void TShadowPanel::UpdateShadow() {
  setGeometry(parentWidget()->contentsRect());
  raise();
}

void TShadowPanel::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), fBlendColor);
}

bool TShadowPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) UpdateShadow();
  return QWidget::eventFilter(watched, event);
}

}  // namespace salvent
