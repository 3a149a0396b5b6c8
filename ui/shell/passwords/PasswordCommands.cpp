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
  TdlgBaseTransaction* dialog = OpenDialog<TdlgChangePwd>({.owner = &Main,
                                                           .manager = &UlmarManager(),
                                                           .store = &Main.MainStore(),
                                                           .valueSets = &Main.ValueSets(),
                                                           .mode = dmEnter,
                                                           .market = mktAnything});
  dialog->RestoreParams({});
  return dialog->ShowModal();
}

}  // namespace salvent
