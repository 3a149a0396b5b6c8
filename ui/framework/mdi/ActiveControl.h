#pragma once

#include <QPointer>

#include "ui/framework/mdi/WinControl.h"

namespace salvent {

enum class TActivity {
  acInactive,  ///< The focus is elsewhere.
  acSelected,  ///< The focus of the control's form is inside it, but another form is active.
  acComplete,  ///< The keyboard focus is inside it.
};

/// A control that knows whether the focus is inside it, and comes to the front when it is. Focusing it, or clicking its
/// own surface, gives the focus to the child that had it last.
class TCustomActiveControl : public TWinControl {
  Q_OBJECT

public:
  explicit TCustomActiveControl(QWidget* owner);
  ~TCustomActiveControl() override { disconnect(fFocusWatch); }

  TActivity Activity() const { return fActivity; }
  bool HoldsFocus() const;
  /// Focuses the child that had the focus last, else the first one in tab order, else the control itself.
  void FocusChild();

protected:
  virtual void ActiveChanged() {}

  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  bool CanFocus(const QWidget* child) const;
  void UpdateActive();

  TActivity fActivity = TActivity::acInactive;
  QPointer<QWidget> fSelected;
  QMetaObject::Connection fFocusWatch;
};

}  // namespace salvent
