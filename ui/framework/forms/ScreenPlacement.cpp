#include "ui/framework/forms/ScreenPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {
namespace {

struct TSpan {
  int start;
  int length;
};

TSpan StayInsideSpan(TSpan span, TSpan bounds, bool fit) {
  const int length = fit ? std::min(span.length, bounds.length) : span.length;
  if (span.start + span.length > bounds.start + bounds.length) return {bounds.start + bounds.length - length, length};
  if (span.start < bounds.start) return {bounds.start, length};
  return span;
}

QMargins FrameAround(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inside = window.geometry();
  return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
          frame.bottom() - inside.bottom()};
}

}  // namespace

QRect StayInsideRect(const QRect& rect, const QRect& bounds, bool fitToRect) {
  const TSpan across = StayInsideSpan({rect.x(), rect.width()}, {bounds.x(), bounds.width()}, fitToRect);
  const TSpan down = StayInsideSpan({rect.y(), rect.height()}, {bounds.y(), bounds.height()}, fitToRect);
  return {across.start, down.start, across.length, down.length};
}

QPoint PlaceInside(const QRect& rect, const QRect& workArea) {
  const QRect inside = StayInsideRect(rect, workArea, false);
  return {std::max(inside.x(), workArea.x()), std::max(inside.y(), workArea.y())};
}

QRect StayOnMonitor(const QRect& rect, const QScreen& display, bool fitToMonitor) {
  return StayInsideRect(rect, display.availableGeometry(), fitToMonitor);
}

QRect StayOnScreen(const QRect& rect, const QPoint& point, bool fitToScreen) {
  return StayOnMonitor(rect, DisplayAt(point), fitToScreen);
}

QScreen& DisplayAt(const QPoint& point) {
  if (QScreen* screen = QGuiApplication::screenAt(point)) return *screen;
  return *std::ranges::min(QGuiApplication::screens(), {}, [&](const QScreen* screen) {
    return (screen->geometry().center() - point).manhattanLength();
  });
}

QRect WorkAreaOf(const QRect& rect) {
  return DisplayAt(CenterOf(rect)).availableGeometry();
}

QMargins WindowFrameOf(const QWidget& window) {
  QMargins frame = FrameAround(window);
  if (frame.isNull() && MainForm()) frame = FrameAround(*MainForm());
  frame.setTop(std::max(frame.top(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window)));
  return frame;
}

QPoint CenterOf(const QRect& rect) {
  return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2};
}

QRect CenteredIn(const QSize& size, const QRect& area) {
  return {{(2 * area.x() + area.width() - size.width()) / 2, (2 * area.y() + area.height() - size.height()) / 2}, size};
}

}  // namespace salvent
