#include "ui/controls/edits/Refusal.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/SectionEdit.h"
#include "ui/controls/edits/SpinEdit.h"
#include "ui/toolkit/forms/KeyStroke.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

bool Refuses(const QWidget* box) {
  if (const auto* section = dynamic_cast<const TRefusingBox*>(box)) return section->Refused();
  if (const auto* number = qobject_cast<const TKelmaNumberEdit*>(box)) return number->Refused();
  if (const auto* spin = qobject_cast<const TKelmaSpinEdit*>(box)) return spin->Refused();
  if (const auto* edit = qobject_cast<const QLineEdit*>(box)) return TTextLimit::Exceeded(edit);
  return false;
}

/// Whether the user can write in the box, and so mend what it refuses.
bool Writable(const QWidget* box) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(box)) return !edit->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(box)) return !spin->isReadOnly();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(box)) return !memo->isReadOnly();
  return true;
}

/// The tabs of which the widget is a page, or null.
QTabWidget* TabsOfPage(const QWidget* widget) {
  const QWidget* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

/// Whether the window shows the box, or would once its tab is chosen.
bool Shown(const QWidget* box, const QWidget* window) {
  for (const QWidget* widget = box; widget && widget != window; widget = widget->parentWidget()) {
    if (widget->isHidden() && !TabsOfPage(widget)) return false;
  }
  return true;
}

/// Whether the user left the box empty, or wrote only spaces in it, or in a memo only blank lines. The text of a combo
/// box is the combo box's.
bool Empty(const QWidget* box) {
  if (const auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText().trimmed().isEmpty();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(box)) return memo->toPlainText().trimmed().isEmpty();
  const auto* edit = qobject_cast<const QLineEdit*>(box);
  return edit && !qobject_cast<const QComboBox*>(edit->parentWidget()) && edit->text().trimmed().isEmpty();
}

/// The window's first box that refuses what it holds, once the box in focus has taken or refused what the user is still
/// typing in it, which Enter would.
QWidget* FindRefusedBoxOnEnter(QWidget* window) {
  if (auto* typing = dynamic_cast<TRefusingBox*>(window->focusWidget())) typing->TakeTyped();
  return FindRefusedBox(window);
}

/// Chooses the tabs that show the box and puts the focus on it.
void Reach(QWidget* box) {
  for (QWidget* page = box; page; page = page->parentWidget()) {
    if (QTabWidget* tabs = TabsOfPage(page)) tabs->setCurrentWidget(page);
  }
  box->setFocus();
}

}  // namespace

QWidget* FindRefusedBox(const QWidget* window) {
  for (QWidget* box : window->findChildren<QWidget*>()) {
    if (box->isEnabled() && Writable(box) && Refuses(box) && Shown(box, window)) return box;
  }
  return nullptr;
}

bool PointAtRefusal(QWidget* box) {
  if (!box) return false;
  Reach(box);
  if (auto* section = dynamic_cast<TRefusingBox*>(box)) {
    section->ShowRefusal();
  } else if (auto* number = qobject_cast<TKelmaNumberEdit*>(box)) {
    number->ShowLimits();
  } else if (auto* spin = qobject_cast<TKelmaSpinEdit*>(box)) {
    spin->ShowRange();
  } else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
    TTextLimit::ShowNote(edit);
  }
  return true;
}

QWidget* FindEmptyBox(const QWidget* container) {
  QWidget* window = container->window();
  for (QWidget* box = window->nextInFocusChain(); box && box != window; box = box->nextInFocusChain()) {
    if (container->isAncestorOf(box) && (box->focusPolicy() & Qt::TabFocus) && LeftEmpty(box)) return box;
  }
  return nullptr;
}

bool LeftEmpty(const QWidget* box) {
  return box->isEnabled() && Writable(box) && Empty(box) && Shown(box, box->window());
}

bool PointAtEmptyBox(QWidget* box) {
  if (!box) return false;
  Reach(box);
  TInputNote::Of(box).Show(RequiredNote(box));
  return true;
}

bool EnterGoesToRefusal(QWidget* window, const TKeyStroke& stroke) {
  const bool pressesButton = qobject_cast<QPushButton*>(window->focusWidget());
  return stroke.Is(Qt::Key_Return) && !pressesButton && PointAtRefusal(FindRefusedBoxOnEnter(window));
}

bool EnterGoesToEmptyBox(QWidget* window, const TKeyStroke& stroke, QWidget* box) {
  const bool pressesButton = qobject_cast<QPushButton*>(window->focusWidget());
  // Only while the box is empty: Enter in a message that the user is writing starts a new line.
  if (!stroke.Is(Qt::Key_Return) || pressesButton || !LeftEmpty(box)) return false;
  return PointAtRefusal(FindRefusedBoxOnEnter(window)) || PointAtEmptyBox(box);
}

}  // namespace salvent
