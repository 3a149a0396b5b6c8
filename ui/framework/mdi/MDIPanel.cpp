#include "ui/framework/mdi/MDIPanel.h"

#include <utility>

#include <QPaintEvent>
#include <QPainter>

#include "platform/Exceptions.h"

namespace salvent {

TMDIPanel::TMDIPanel(QWidget* parent) : QWidget(parent), fWasResized(parent->isVisible()) {
  setGeometry(parent->contentsRect());
  parent->installEventFilter(this);
}

void TMDIPanel::SetColor(const QColor& color) {
  fColor = color;
  update();
}

bool TMDIPanel::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->contentsRect());
    const bool firstSize = !std::exchange(fWasResized, true);
    if (OnResized) Guarded([&] { OnResized(firstSize); });
  }
  return false;
}

void TMDIPanel::paintEvent(QPaintEvent* event) {
  if (fColor.isValid()) QPainter(this).fillRect(event->rect(), fColor);
}

}  // namespace salvent
