#pragma once

#include <QScrollArea>

#include "ui/toolkit/layout/Layout.h"

namespace salvent {

/// Columns side by side where the screen has room for them, and one below the other on a screen too narrow, as a
/// laptop's at 200%, rather than a body that scrolls across.
TLayoutItem Stacking(const Row& columns);
/// A column of a Stacking() row, as the buttons beside a list, that lies across as a row below what stood beside it
/// once the row lays its columns one below the other.
TLayoutItem Turning(const Column& controls);
/// An empty place, in a row or added to a grid's cell, into which `item`, laid out elsewhere in the same form, rises
/// once the form is too tall for its screen even with its lists at their fewest lines, and still fits the screen's
/// width with it there: a group of options beside the boxes above it, or a switch beside a caption. Where the screen
/// has room it takes none, and a place in a cell that shows something else stays empty.
TLayoutItem RoomFor(const TLayoutItem& item);

/// Holds what lies above a form's button row, or what the form marked Scrollable, once the form is too tall or too wide
/// for its screen, so that the buttons stay in sight. It is as large as what it holds, up to a limit each way, and
/// brings the focused control into view.
class TBodyScroller : public QScrollArea {
  Q_OBJECT

public:
  /// Keeps the form within `room`: once the form is taller, its lists give up height first (`ShareListHeights()`);
  /// once it is still taller, or wider, or has a scroller already, what scrolls moves into a scroller. The form's
  /// scroller, or null while the form fits or has nothing to scroll.
  static TBodyScroller* FitInto(QWidget& form, QSize room);
  /// Whether the last FitInto() moved what RoomFor() names into its room or back, so that the tab order changed.
  static bool Rearranged(const QWidget& form);
  /// The form's scroller, or null while it has none.
  static TBodyScroller* Of(const QWidget& form);

  /// Whether part of what it holds is out of sight below or above it.
  bool Scrolls() const;
  /// Whether part of what it holds is out of sight beside it.
  bool ScrollsSideways() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit TBodyScroller(QWidget* form);

  void SetLimit(QSize limit);
  /// Brings the focused control into view.
  void FollowFocus(QWidget* focused);
  bool TakesTheWheel(const QObject* target) const;

  QSize fLimit{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

}  // namespace salvent
