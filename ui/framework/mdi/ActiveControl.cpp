#include "ui/framework/mdi/ActiveControl.h"

#include <utility>

#include <QApplication>
#include <QFocusEvent>

#include "platform/Exceptions.h"

namespace salvent {

using enum TActivity;

TCustomActiveControl::TCustomActiveControl(QWidget* owner) : TWinControl(owner) {
  setFocusPolicy(Qt::ClickFocus);
  fFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActive(); });
}

bool TCustomActiveControl::HoldsFocus() const {
  const QWidget* focused = window()->focusWidget();
  return focused && isAncestorOf(focused);
}

void TCustomActiveControl::FocusChild() {
  QWidget* target = CanFocus(fSelected) ? fSelected.data() : nextInFocusChain();
  while (target != this && !(CanFocus(target) && (target == fSelected || target->focusPolicy() & Qt::TabFocus))) {
    target = target->nextInFocusChain();
  }
  target->setFocus(Qt::OtherFocusReason);
  UpdateActive();
}

bool TCustomActiveControl::CanFocus(const QWidget* child) const {
  return child && child != this && isAncestorOf(child) && child->isEnabled() && child->isVisibleTo(this);
}

bool TCustomActiveControl::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate || type == QEvent::ParentChange) {
    UpdateActive();
  }
  return TWinControl::event(event);
}

void TCustomActiveControl::focusInEvent(QFocusEvent* /*event*/) {
  FocusChild();
}

void TCustomActiveControl::mousePressEvent(QMouseEvent* event) {
  if (!HoldsFocus()) FocusChild();
  TWinControl::mousePressEvent(event);
}

void TCustomActiveControl::UpdateActive() {
  TActivity activity = acInactive;
  if (HoldsFocus()) {
    activity = isActiveWindow() ? acComplete : acSelected;
    if (QWidget* focused = window()->focusWidget(); focused != this) fSelected = focused;
  }
  if (std::exchange(fActivity, activity) == activity) return;
  if (activity != acInactive) raise();
  Guarded([this] { ActiveChanged(); });
}

}  // namespace salvent
