#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// Changing the user's own password.
class TPasswordCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TPasswordCommands(TfmBaseMain& main);

  /// Opens the dialog in which the user changes their own password; OK once it is changed.
  TModalResult ChangePwdExecute();
};

}  // namespace salvent
