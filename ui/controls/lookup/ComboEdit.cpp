#include "ui/controls/lookup/ComboEdit.h"

#include <QKeyEvent>

#include "ui/controls/edits/EditButton.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/forms/KeyStroke.h"

namespace salvent {

TCustomKelmaComboEdit::TCustomKelmaComboEdit(QWidget* parent)
    : QLineEdit(parent), fButton(new TEditButton(this, Qt::DownArrow)) {
  setTextMargins(0, 0, TEditButton::Width, 0);
  Connect(fButton, &QAbstractButton::pressed, this, [this] {
    fButton->setDown(false);  // The list takes the mouse, and with it the release.
    setFocus(Qt::MouseFocusReason);
    ToggleList();
  });
}

void TCustomKelmaComboEdit::SetListAvailable(bool available) {
  fButton->setEnabled(available);
}

bool TCustomKelmaComboEdit::IsOnButton(QPoint point) const {
  return fButton->geometry().contains(point);
}

bool TCustomKelmaComboEdit::IsToggleKey(const QKeyEvent& event) {
  const TKeyStroke key = TKeyStroke::From(event);
  return key.Is(Qt::Key_Up, Qt::AltModifier) || key.Is(Qt::Key_Down, Qt::AltModifier);
}

TKeyStroke TCustomKelmaComboEdit::HandlerStroke(const QKeyEvent& event) {
  TKeyStroke stroke = TKeyStroke::From(event);
  if (stroke.key == Qt::Key_Return || stroke.key == Qt::Key_Tab || stroke.character == u'\n') stroke.key = 0;
  return stroke;
}

void TCustomKelmaComboEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  fButton->setGeometry(TEditButton::Strip(*this));
}

}  // namespace salvent
