#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The network addresses from which a firm may connect, edited from the row of the firm.
class TAddressCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TAddressCommands(TfmBaseMain& main);

  void FormCreate() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

private:
  TVynExecuteAction* AdminFirmIpAddr;
};

/// The engine dialogs that actions and form resources open by name.
void RegisterEngineDialogs();

}  // namespace salvent
