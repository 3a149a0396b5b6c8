#include "ui/shell/ShellModule.h"

#include "ui/shell/BaseMainForm.h"

namespace salvent {

TShellModule::TShellModule(TfmBaseMain& main) : TmdlTEBaseActions(&main), Main(main) {}

TTransDialogArgs TShellModule::DialogArgs(TDialogMode mode) const {
  return {.owner = &Main,
          .manager = &UlmarManager(),
          .store = &Main.MainStore(),
          .valueSets = &Main.ValueSets(),
          .mode = mode,
          .market = Main.GetCurrentMarket()};
}

}  // namespace salvent
