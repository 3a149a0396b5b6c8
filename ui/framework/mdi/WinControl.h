#pragma once

#include <optional>

#include <QWidget>

namespace salvent {

/// A control that the user moves by dragging it and sizes by dragging its border, which is its contents margins.
class TWinControl : public QWidget {
  Q_OBJECT

public:
  explicit TWinControl(QWidget* owner);

protected:
  virtual bool CanMoveFrom(QPoint point) const = 0;
  virtual bool CanSizeable() const = 0;
  /// Corrects the bounds that the mouse proposes, before they are applied.
  virtual void AdjustBounds(QRect& bounds) = 0;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  /// Every step of a drag starts again from the press, so that a snapped control comes loose where it was caught.
  struct TDrag {
    QPoint pressedPos;
    QRect pressedBounds;
    /// None for a move.
    Qt::Edges edges;
  };

  /// The edges that a drag from the point would size.
  Qt::Edges HitTest(QPoint point) const;
  QRect DraggedBounds(QPoint delta) const;

  std::optional<TDrag> fDrag;
};

}  // namespace salvent
