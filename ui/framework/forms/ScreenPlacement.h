#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace salvent {

/// The window system's coordinates have 16 bits: a stored place or size beyond them is damaged.
constexpr int MaxScreenCoordinate = 32767;

/// The rectangle moved so that it lies inside `bounds`. One that is too large is shrunk with `fitToRect`, and
/// otherwise sticks out at one side: at the left or top when it reached past the right or bottom edge.
QRect StayInsideRect(const QRect& rect, const QRect& bounds, bool fitToRect);
/// Where a window of the rectangle goes to lie inside the work area. One larger than the work area keeps its top and
/// left edges, with its caption and labels, on the screen.
QPoint PlaceInside(const QRect& rect, const QRect& workArea);
QRect StayOnMonitor(const QRect& rect, const QScreen& display, bool fitToMonitor);
/// Keeps the rectangle in the work area of the display that holds the point.
QRect StayOnScreen(const QRect& rect, const QPoint& point, bool fitToScreen);

/// The display that holds the point, or else the nearest.
QScreen& DisplayAt(const QPoint& point);
/// The work area of the display that holds the rectangle's centre.
QRect WorkAreaOf(const QRect& rect);

/// The frame that the window manager draws around a window: its own once it has shown, else the main window's, with
/// a title bar at least as high as the style's. Until a window is shown, nobody knows its frame for sure.
QMargins WindowFrameOf(const QWidget& window);

/// The left plus half the width, and the top plus half the height; QRect::center() is up to a pixel less.
QPoint CenterOf(const QRect& rect);
QRect CenteredIn(const QSize& size, const QRect& area);

}  // namespace salvent
