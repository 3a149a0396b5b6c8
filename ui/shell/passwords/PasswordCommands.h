#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// Changing the user's own password, and registering the dialog in which administrators set other users' ones.
class TPasswordCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TPasswordCommands(TfmBaseMain& main);

  /// Opens the dialog in which the user changes their own password; OK once it is changed.
  TModalResult ChangePwdExecute();
};

/// The dialogs that actions of form resources open by name.
void RegisterPasswordDialogs();

}  // namespace salvent
