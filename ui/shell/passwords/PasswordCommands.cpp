#include "ui/shell/passwords/PasswordCommands.h"

#include "ui/shell/BaseMainForm.h"
#include "ui/shell/passwords/ChangePwdDialog.h"

namespace salvent {

TPasswordCommands::TPasswordCommands(TfmBaseMain& main) : TShellModule(main) {
  Command(
      "ChangePwd", {.caption = "Change &Password...", .category = "Session"}, [this] { ChangePwdExecute(); },
      [this](TAction& action) { action.setEnabled(Main.AllowedToOpenTables()); });
}

TModalResult TPasswordCommands::ChangePwdExecute() {
  TTransDialogArgs args = DialogArgs();
  args.market = mktAnything;
  TdlgBaseTransaction* dialog = OpenDialog<TdlgChangePwd>(args);
  dialog->RestoreParams({});
  return dialog->ShowModal();
}

}  // namespace salvent
