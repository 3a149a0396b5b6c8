#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// Today's turnover of boards and of the securities of one board, added up.
class TTotalsCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TTotalsCommands(TfmBaseMain& main);
};

}  // namespace salvent
