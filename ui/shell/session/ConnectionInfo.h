#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The command that shows how the principal session is connected.
class TConnectionInfo : public TShellModule {
  Q_OBJECT

public:
  explicit TConnectionInfo(TfmBaseMain& main);
};

}  // namespace salvent
