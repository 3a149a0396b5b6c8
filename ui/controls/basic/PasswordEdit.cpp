#include "ui/controls/basic/PasswordEdit.h"

#include <algorithm>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "platform/Secrets.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {

TKelmaPasswordEdit::TKelmaPasswordEdit(QWidget* owner)
    : QLineEdit(owner), fButton(addAction(Images().Icon(imgReveal), TrailingPosition)) {
  setEchoMode(Password);
  fButton->setVisible(false);
  const auto* eye = findChild<QToolButton*>();
  connect(eye, &QToolButton::pressed, this, [this] { setEchoMode(fDisableEye ? Password : Normal); });
  connect(eye, &QToolButton::released, this, [this] { setEchoMode(Password); });
  connect(this, &QLineEdit::textEdited, this, &TKelmaPasswordEdit::ForgetEdits);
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
  // Unlike clear(), which keeps what it removes as a step to undo.
  setText(QString());
  salvent::Wipe(held);
  {
    // The steps that the edit's undo history dropped stay in its memory until others take their place: a filler as
    // long as the longest edit does.
    const QSignalBlocker quiet(this);
    insert(QString(2 * fLongestEdit + 4, u'*'));
    setText(QString());
  }
  fLongestEdit = 0;
}

/// Each character typed or pasted is a step in the edit's undo history: a password keeps none of them.
void TKelmaPasswordEdit::ForgetEdits() {
  fLongestEdit = std::max(fLongestEdit, text().size());
  const int caret = cursorPosition();
  const QSignalBlocker quiet(this);
  setText(text());
  setModified(true);
  setCursorPosition(caret);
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
  if (QAction* paste = TakePasteAction(this, menu)) {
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
