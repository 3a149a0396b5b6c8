#pragma once

#include <QScrollArea>

namespace salvent {

/// Holds what lies above a form's button row, or what the form marked Scrollable, once the form is too tall for its
/// screen, so that the buttons stay in sight. It is as tall as what it holds, up to a limit, and brings the focused
/// control into view.
class TBodyScroller : public QScrollArea {
  Q_OBJECT

public:
  /// Keeps the form within `height` by moving what scrolls into a scroller, once the form is taller or has one
  /// already. The form's scroller, or null while the form fits or has nothing to scroll.
  static TBodyScroller* FitToHeight(QWidget& form, int height);
  /// The form's scroller, or null while it has none.
  static TBodyScroller* Of(const QWidget& form);

  /// Whether part of what it holds is out of sight.
  bool Scrolls() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit TBodyScroller(QWidget* form);

  void SetHeightLimit(int height);
  /// Brings the focused control into view.
  void FollowFocus(QWidget* focused);
  bool TakesTheWheel(const QObject* target) const;

  int fHeightLimit = QWIDGETSIZE_MAX;
};

}  // namespace salvent
