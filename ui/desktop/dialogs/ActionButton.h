#pragma once

#include "ui/toolkit/forms/Form.h"

namespace salvent {

/// Gives the form a push button for the action, named "btn" and the action's name.
inline QPushButton* AddActionButton(TForm& form, TAction* action) {
  QPushButton* button = form.AddButton("btn" + action->objectName(), action->text());
  BindAction(button, action);
  return button;
}

}  // namespace salvent
