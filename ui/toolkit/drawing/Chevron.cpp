#include "ui/toolkit/drawing/Chevron.h"

#include <QPainter>

namespace salvent {

void DrawChevron(QPainter& painter, QPointF center, Qt::ArrowType direction, const QColor& color) {
  constexpr QPointF pointingDown[] = {{-3, -1.5}, {0, 1.5}, {3, -1.5}};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.translate(center);
  painter.rotate(direction == Qt::LeftArrow    ? 90
                 : direction == Qt::UpArrow    ? 180
                 : direction == Qt::RightArrow ? 270
                                               : 0);
  painter.drawPolyline(pointingDown, std::size(pointingDown));
  painter.restore();
}

}  // namespace salvent
