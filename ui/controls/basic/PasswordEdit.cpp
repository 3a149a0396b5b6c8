#include "ui/controls/basic/PasswordEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "platform/Secrets.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {

TKelmaPasswordEdit::TKelmaPasswordEdit(QWidget* owner)
    : QLineEdit(owner), fButton(addAction(Images().Icon(imgReveal), TrailingPosition)) {
  setEchoMode(Password);
  fButton->setVisible(false);
  const auto* eye = findChild<QToolButton*>();
  connect(eye, &QToolButton::pressed, this, [this] { setEchoMode(fDisableEye ? Password : Normal); });
  connect(eye, &QToolButton::released, this, [this] { setEchoMode(Password); });
  connect(this, &QLineEdit::textChanged, this, &TKelmaPasswordEdit::ProcessChanging);
  connect(this, &QLineEdit::returnPressed, this, &TKelmaPasswordEdit::HidePassword);
}

TKelmaPasswordEdit::~TKelmaPasswordEdit() {
  const QSignalBlocker quiet(this);
  Wipe();
}

void TKelmaPasswordEdit::Wipe() {
  // The copy shares the edit's buffer; once the edit lets go of it, the copy alone holds it and may overwrite it.
  QString held = text();
  clear();
  salvent::Wipe(held);
}

bool TKelmaPasswordEdit::IsButtonVisible() const {
  return fButton->isVisible();
}

void TKelmaPasswordEdit::HidePassword() {
  fDisableEye = !text().isEmpty();
  setEchoMode(Password);
  UpdateButton();
}

void TKelmaPasswordEdit::ProcessChanging() {
  // A text that the user didn't type is a stored password.
  if (text().isEmpty() || !isModified()) {
    HidePassword();
  } else {
    UpdateButton();
  }
}

void TKelmaPasswordEdit::UpdateButton() {
  fButton->setVisible(!fDisableEye && hasFocus() && !text().isEmpty());
}

void TKelmaPasswordEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  UpdateButton();
}

void TKelmaPasswordEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  HidePassword();
}

QMenu* TKelmaPasswordEdit::CreateContextMenu() {
  QMenu* menu = createStandardContextMenu();
  for (QAction* paste : menu->actions()) {
    if (!paste->text().startsWith(QLineEdit::tr("&Paste"))) continue;
    paste->setObjectName("Paste");
    disconnect(paste, nullptr, this, nullptr);
    connect(paste, &QAction::triggered, this, &TKelmaPasswordEdit::HidePassword);
  }
  return menu;
}

void TKelmaPasswordEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace salvent
