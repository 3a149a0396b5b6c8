#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace salvent {

/// Draws a small open arrowhead, seven pixels across.
void DrawChevron(QPainter& painter, QPointF center, Qt::ArrowType direction, const QColor& color);

}  // namespace salvent
