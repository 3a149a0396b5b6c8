#include "ui/framework/mdi/WinControl.h"

#include <algorithm>

#include <QMouseEvent>

#include "platform/Exceptions.h"

namespace salvent {

namespace {

/// How far a corner reaches along the border, which is too thin to aim at a corner of its own size.
constexpr int CornerReach = 12;

Qt::CursorShape SizingCursor(Qt::Edges edges) {
  if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) return Qt::SizeFDiagCursor;
  if (edges == (Qt::LeftEdge | Qt::BottomEdge) || edges == (Qt::RightEdge | Qt::TopEdge)) return Qt::SizeBDiagCursor;
  if (edges.testAnyFlags(Qt::LeftEdge | Qt::RightEdge)) return Qt::SizeHorCursor;
  return edges ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

}  // namespace

TWinControl::TWinControl(QWidget* owner) : QWidget(owner) {
  setMouseTracking(true);
}

void TWinControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Qt::Edges edges = HitTest(event->pos());
  if (edges || CanMoveFrom(event->pos())) fDrag = {event->globalPosition().toPoint(), geometry(), edges};
}

void TWinControl::mouseMoveEvent(QMouseEvent* event) {
  if (!event->buttons().testFlag(Qt::LeftButton)) fDrag.reset();
  if (!fDrag) return setCursor(SizingCursor(HitTest(event->pos())));

  const QPoint delta = event->globalPosition().toPoint() - fDrag->pressedPos;
  if (delta.isNull()) return;
  QRect bounds = DraggedBounds(delta);
  if (Guarded([&] { AdjustBounds(bounds); })) setGeometry(bounds);
}

void TWinControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) fDrag.reset();
}

Qt::Edges TWinControl::HitTest(QPoint point) const {
  Qt::Edges edges;
  if (!CanSizeable() || !rect().contains(point) || contentsRect().contains(point)) return edges;
  if (point.x() < CornerReach)
    edges |= Qt::LeftEdge;
  else if (point.x() >= width() - CornerReach)
    edges |= Qt::RightEdge;
  if (point.y() < CornerReach)
    edges |= Qt::TopEdge;
  else if (point.y() >= height() - CornerReach)
    edges |= Qt::BottomEdge;
  return edges;
}

QRect TWinControl::DraggedBounds(QPoint delta) const {
  const auto& [pressedPos, bounds, edges] = *fDrag;
  if (!edges) return bounds.translated(delta);
  // An edge stops at the minimum size rather than push the opposite one along.
  const QSize slack = bounds.size() - minimumSize();
  return bounds.adjusted(edges.testFlag(Qt::LeftEdge) ? std::min(delta.x(), slack.width()) : 0,
                         edges.testFlag(Qt::TopEdge) ? std::min(delta.y(), slack.height()) : 0,
                         edges.testFlag(Qt::RightEdge) ? std::max(delta.x(), -slack.width()) : 0,
                         edges.testFlag(Qt::BottomEdge) ? std::max(delta.y(), -slack.height()) : 0);
}

}  // namespace salvent
