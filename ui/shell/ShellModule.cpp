#include "ui/shell/ShellModule.h"

#include "ui/shell/BaseMainForm.h"

namespace salvent {

TShellModule::TShellModule(TfmBaseMain& main) : TmdlTEBaseActions(&main), Main(main) {}

}  // namespace salvent
