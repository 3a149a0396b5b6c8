#include "ui/desktop/modules/Broadcasts.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {}  // namespace salvent
