#include "ui/toolkit/drawing/Canvas.h"

#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/look/DefaultFont.h"

namespace salvent {
namespace {

int TextFlags(TTextFormat format) {
  using enum TTextFormats;
  const auto horizontal = format.Has(tfRight)    ? Qt::AlignRight
                          : format.Has(tfCenter) ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
  const auto vertical = format.Has(tfTop)              ? Qt::AlignTop
                        : format.Has(tfVerticalCenter) ? Qt::AlignVCenter
                                                       : Qt::AlignBottom;
  return (horizontal | vertical).toInt() | Qt::TextSingleLine;
}

}  // namespace

TPXOCanvas::TPXOCanvas(QPainter& painter, const QRect& targetRect, bool monochrome)
    : fPainter(painter), fTargetRect(targetRect), fMonochrome(monochrome) {}

template <class Shape>
void TPXOCanvas::Stroke(bool antialiased, const QPen& pen, Shape drawShape) {
  fPainter.setPen(pen);
  fPainter.setBrush(Qt::NoBrush);
  fPainter.setRenderHint(QPainter::Antialiasing, antialiased);
  drawShape();
  fPainter.setRenderHint(QPainter::Antialiasing, false);
}

void TPXOCanvas::BeginDraw() {
  fPainter.save();
  IntersectClipRect(fTargetRect);
}

void TPXOCanvas::InitPen(const QColor& color, int width, Qt::PenStyle style) {
  fPen = QPen(fMonochrome ? QColor(Qt::white) : color, width, style);
}

void TPXOCanvas::SetFont(double size) {
  QFont font = fPainter.font();
  SetFontSize(font, size);
  AssignFont(font);
}

void TPXOCanvas::LineTo(int x, int y) {
  Stroke(x != fPenPos.x() && y != fPenPos.y(), fPen, [&] { fPainter.drawLine(fPenPos, {x, y}); });
  MoveTo(x, y);
}

void TPXOCanvas::Line(int x1, int y1, int x2, int y2) {
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

void TPXOCanvas::Outline(const QRect& rect, const QPen& pen) {
  Stroke(false, pen, [&] { fPainter.drawRect(rect.adjusted(0, 0, -1, -1)); });
}

void TPXOCanvas::RoundRect(const QRect& rect, int width, int height) {
  Stroke(true, fPen, [&] { fPainter.drawRoundedRect(rect, width / 2.0, height / 2.0); });
}

void TPXOCanvas::Ellipse(const QRect& rect) {
  Stroke(true, fPen, [&] { fPainter.drawEllipse(rect); });
}

void TPXOCanvas::Polyline(const QPolygon& points) {
  if (points.size() == 1) Circle(points.front().x(), points.front().y(), 1);
  if (points.size() < 2) return;
  Stroke(true, fPen, [&] { fPainter.drawPolyline(points); });
  fPenPos = points.back();
}

void TPXOCanvas::Polygon(const QPolygon& points) {
  if (points.size() < 2) return Polyline(points);
  Stroke(true, fPen, [&] { fPainter.drawPolygon(points); });
}

void TPXOCanvas::StretchDraw(const QRect& rect, const QPixmap& picture) {
  if (rect.size() == picture.size()) {
    fPainter.drawPixmap(rect, picture);
  } else {
    SmoothStretchDraw(fPainter, picture, rect);
  }
}

void TPXOCanvas::TextRect(const QRect& rect, const QString& text, TTextFormat format) {
  fPainter.setPen(fBrush.color());
  fPainter.drawText(rect, TextFlags(format), text);
}

void TPXOCanvas::TextRect(const QRect& rect, int x, int y, const QString& text) {
  if (rect.contains(x, y)) TextRect({QPoint(x, y), rect.bottomRight()}, text, TTextFormats::tfTop);
}

QSize TPXOCanvas::TextMetrics(QRect& rect, const QString& text, TTextFormat format) const {
  rect = fPainter.fontMetrics().boundingRect(rect, TextFlags(format), text);
  return rect.size();
}

}  // namespace salvent
