#pragma once

#include <QPainter>
#include <QPolygon>

#include "platform/FlagSet.h"

namespace salvent {

enum class TTextFormats { tfBottom, tfCenter, tfLeft, tfRight, tfTop, tfVerticalCenter, tfWordBreak };
using TTextFormat = FlagSet<TTextFormats>;

/// Draws in whole pixels with a pen, a brush, a font and a pen position, on a painter that it doesn't own. Slanted and
/// round shapes are antialiased and only outlined; text has the brush's colour. Right and bottom edges are exclusive.
class TPXOCanvas {
public:
  /// A monochrome canvas draws every line white.
  TPXOCanvas(QPainter& painter, const QRect& targetRect, bool monochrome = false);

  QPainter& RawCanvas() const { return fPainter; }
  const QRect& TargetRect() const { return fTargetRect; }

  /// Restricts drawing to the target rectangle, until EndDraw() gives the painter its former state back.
  void BeginDraw();
  void EndDraw() { fPainter.restore(); }
  void IntersectClipRect(const QRect& rect) { fPainter.setClipRect(rect, Qt::IntersectClip); }

  void InitPen(const QColor& color, int width = 1, Qt::PenStyle style = Qt::SolidLine);
  void InitBrush(const QColor& color) { fBrush = color; }
  void DropBrush() { fBrush.setStyle(Qt::NoBrush); }
  void AssignFont(const QFont& font) { fPainter.setFont(font); }
  void SetFont(double size);

  QPoint PenPos() const { return fPenPos; }
  void MoveTo(int x, int y) { fPenPos = {x, y}; }
  void LineTo(int x, int y);
  void Line(int x1, int y1, int x2, int y2);
  void VLine(int x, int y1, int y2) { Line(x, y1, x, y2); }

  void Rectangle(const QRect& rect) { Outline(rect, fPen); }
  /// Outlines the rectangle in the brush's colour.
  void FrameRect(const QRect& rect) { Outline(rect, QPen(fBrush.color())); }
  void FillRect(const QRect& rect) { fPainter.fillRect(rect, fBrush); }
  /// `width` and `height` are those of the corners' ellipse.
  void RoundRect(const QRect& rect, int width, int height);
  void Circle(int x, int y, int radius) { Ellipse({x - radius, y - radius, 2 * radius, 2 * radius}); }
  void Ellipse(const QRect& rect);
  // A single point is drawn as a circle of radius 1.
  void Polyline(const QPolygon& points);
  void Polygon(const QPolygon& points);
  void Curve(const QPolygon& points) { Polyline(points); }

  void Draw(int x, int y, const QPixmap& picture) { fPainter.drawPixmap(x, y, picture); }
  void StretchDraw(const QRect& rect, const QPixmap& picture);

  void TextOut(int x, int y, const QString& text) { TextRect({{x, y}, TextExtent(text)}, text, {}); }
  /// One line; without formats at the left and the bottom.
  void TextRect(const QRect& rect, const QString& text, TTextFormat format);
  /// Draws in the part of the rectangle from (x, y) on, and nothing when that point lies outside.
  void TextRect(const QRect& rect, int x, int y, const QString& text);
  int TextWidth(const QString& text) const { return TextExtent(text).width(); }
  QSize TextExtent(const QString& text) const { return fPainter.fontMetrics().size(Qt::TextSingleLine, text); }
  /// Replaces `rect` by the place that the text takes in it.
  QSize TextMetrics(QRect& rect, const QString& text, TTextFormat format) const;

private:
  template <class Shape>
  void Stroke(bool antialiased, const QPen& pen, Shape drawShape);
  void Outline(const QRect& rect, const QPen& pen);

  QPainter& fPainter;
  QRect fTargetRect;
  bool fMonochrome;
  QPen fPen;
  QBrush fBrush{Qt::black};
  QPoint fPenPos;
};

}  // namespace salvent
