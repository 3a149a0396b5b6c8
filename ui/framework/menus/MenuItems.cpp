#include "ui/framework/menus/MenuItems.h"

#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {

TCmdSubmenuItem::TCmdSubmenuItem(const QString& caption, QWidget* owner) : QMenu(caption, owner) {
  Connect(this, &QMenu::aboutToShow, this, [this] { DoPopup(); });
}

void TCmdSubmenuItem::DoPopup() {
  if (OnPopup) OnPopup();
}

void TCmdVisibilityToggleItem::SetControl(QWidget* control) {
  fControl = control;
  if (control && text().isEmpty()) setText(GetCaption(control));
  Update();
}

void TCmdVisibilityToggleItem::DoUpdate() {
  SetChecked(fControl && OwnVisible(fControl));
  TAction::DoUpdate();
}

void TCmdVisibilityToggleItem::DoExecute() {
  if (fControl) fControl->setVisible(!OwnVisible(fControl));
  Update();
  TAction::DoExecute();
}

}  // namespace salvent
