#pragma once

#include <QSize>

class QPainter;
class QRect;
class QWidget;

namespace salvent {

class TMDIFrame;

/// What a frame hosts. The frame owns the interior control, and closes when that is destroyed.
class IMDIChild {
public:
  virtual ~IMDIChild() = default;

  /// The control for the frame's client area; may be null.
  virtual QWidget* Interior() = 0;
  /// Tells the child which frame hosts it now; null when none does any more.
  virtual void SetFrame(TMDIFrame* frame) = 0;
  /// The least size of a client area `width` wide that shows some of the child's work, such as a table's header and a
  /// row of it, with a scroll bar below them where its columns are wider; invalid where the caption alone will do.
  virtual QSize WorkingSize(int /*width*/) const { return {}; }
  /// The part of the working size's height that the child gives up first where its sheet has no room for all of it,
  /// such as a table's row, which leaves its header whole.
  virtual int SpareWorkHeight() const { return 0; }
  /// The height beyond the working size that the child has next where its sheet has room beyond every window's
  /// working size, such as a table's second row; none where it shares that room with the others.
  virtual int WantedWorkHeight() const { return 0; }
  /// The least size of a client area through which the child scrolls its work where its sheet has no room for the
  /// working size, as a window of controls that the user can't size scrolls them below its caption; invalid for a
  /// child that doesn't scroll so.
  virtual QSize ScrollingWorkSize() const { return {}; }
};

/// Offered by a child that can paint a thumbnail of itself.
class IMDIChildPreview {
public:
  virtual ~IMDIChildPreview() = default;

  virtual void DrawPreview(QPainter& painter, const QRect& bounds, const QRect& clip) = 0;
};

}  // namespace salvent
