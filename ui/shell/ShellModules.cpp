#include "ui/shell/BaseMainForm.h"

namespace salvent {

// The order is that in which the modules' hooks are called.
void TfmBaseMain::CreateModules() {
  // The window itself.

  // The logon and the session.

  // The session's data.

  // The desktop and its commands.

  // The user's options.
}

}  // namespace salvent
