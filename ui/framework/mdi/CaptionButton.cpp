#include "ui/framework/mdi/CaptionButton.h"

#include <array>

#include <QPainter>
#include <QPainterPath>

#include "ui/framework/mdi/CaptionPanel.h"

namespace salvent {

using enum THeaderButton;

namespace {

constexpr std::array ButtonNames{"CloseButton", "MaximizeButton", "MinimizeButton"};
constexpr std::array<QRgb, 3> TinyColors{0xFFFF0000, 0xFF008000, 0xFF0000FF};

constexpr QRgb CloseColor = 0xFFDC143C;
constexpr QRgb HoveredCloseColor = 0xFFFF0000;
constexpr QRgb DisabledColor = 0xFF808080;
constexpr QRgb CloseFigureColor = 0xFFD3D3D3;
constexpr QRgb FigureColor = 0xFF696969;

}  // namespace

TCaptionButton::TCaptionButton(TCaptionPanel* panel, THeaderButton style)
    : QAbstractButton(panel), fPanel(panel), fStyle(style) {
  setObjectName(ButtonNames[static_cast<int>(style)]);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
}

void TCaptionButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (fPanel->Header().TinySize) return PaintTiny(painter);

  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Background());
  painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 3, 3);
  const bool close = fStyle == hbClose;
  painter.translate(QRectF(rect()).center());
  painter.strokePath(Figure(), QPen(QColor(close && isEnabled() ? CloseFigureColor : FigureColor), close ? 1.6 : 1));
}

/// A coloured block with a white figure of whole pixels, five high around the centre, as the header is thin.
void TCaptionButton::PaintTiny(QPainter& painter) const {
  painter.fillRect(rect(), TinyColors[static_cast<int>(fStyle)]);
  painter.setPen(QPen(Qt::white, 1));
  const QPoint c = rect().center();
  const auto line = [&](int x1, int y1, int x2, int y2) { painter.drawLine(c + QPoint(x1, y1), c + QPoint(x2, y2)); };
  const auto restore = [&] {
    painter.drawRect(QRect(c + QPoint(-2, -1), c + QPoint(1, 2)).adjusted(0, 0, -1, -1));
    line(-1, -2, 2, -2);
    line(2, -2, 2, 1);
  };
  const TWindowState own = fStyle == hbMaximize ? TWindowState::wsMaximized : TWindowState::wsMinimized;
  if (fStyle == hbClose) {
    line(-2, -2, 2, 2);
    line(-2, 2, 2, -2);
  } else if (fPanel->Status() == own) {
    restore();
  } else if (fStyle == hbMaximize) {
    painter.drawRect(QRect(c + QPoint(-2, -2), c + QPoint(2, 2)).adjusted(0, 0, -1, -1));
    line(-2, -1, 2, -1);
  } else {
    painter.fillRect(QRect(c + QPoint(-2, 1), c + QPoint(2, 2)), Qt::white);
  }
}

QColor TCaptionButton::Background() const {
  if (!isEnabled()) return DisabledColor;
  const bool hovered = underMouse() && !isDown();
  if (fStyle == hbClose) return hovered ? HoveredCloseColor : CloseColor;
  return TCaptionPanel::FrameColor(fPanel->IsLit() != hovered);
}

/// Around the origin; lines run through half pixels so that they stay sharp.
QPainterPath TCaptionButton::Figure() const {
  QPainterPath path;
  const TWindowState own = fStyle == hbMaximize ? TWindowState::wsMaximized : TWindowState::wsMinimized;
  if (fStyle == hbClose) {
    path.addPolygon(QList<QPointF>{{-3.5, -3.5}, {3.5, 3.5}});
    path.addPolygon(QList<QPointF>{{-3.5, 3.5}, {3.5, -3.5}});
  } else if (fPanel->Status() == own && fStyle == hbMaximize) {
    path.addRect(-4.5, -1.5, 6, 6);
    path.addPolygon(QList<QPointF>{{-1.5, -2.5}, {-1.5, -4.5}, {4.5, -4.5}, {4.5, 1.5}, {2.5, 1.5}});
  } else if (fPanel->Status() == own) {
    path.addRect(-3.5, -2.5, 7, 5);
  } else if (fStyle == hbMaximize) {
    path.addRect(-3.5, -3.5, 7, 7);
  } else {
    path.addPolygon(QList<QPointF>{{-3.5, 0.5}, {3.5, 0.5}});
  }
  return path;
}

}  // namespace salvent
