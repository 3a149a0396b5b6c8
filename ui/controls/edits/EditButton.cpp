#include "ui/controls/edits/EditButton.h"

#include <QLineEdit>
#include <QPainter>

#include "ui/toolkit/drawing/Chevron.h"
#include "ui/toolkit/look/Look.h"

namespace salvent {

TEditButton::TEditButton(QLineEdit* edit, Qt::ArrowType arrow) : QAbstractButton(edit), fArrow(arrow) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  setAttribute(Qt::WA_Hover);
}

QRect TEditButton::Strip(const QLineEdit& edit) {
  constexpr int frame = 2;
  return {edit.width() - frame - Width, frame, Width, edit.height() - 2 * frame};
}

void TEditButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (isEnabled() && (isDown() || underMouse())) {
    painter.fillRect(rect(), palette().color(isDown() ? QPalette::Mid : QPalette::Midlight));
  }
  const QColor color = isEnabled() ? QColor(SecondaryTextColor) : palette().color(QPalette::Dark);
  DrawChevron(painter, QRectF(rect()).center(), fArrow, color);
}

}  // namespace salvent
