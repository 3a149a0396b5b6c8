#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// A firm's external limit by money, changed from the row of one of its positions or prepared in packets.
class TFirmLimitCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TFirmLimitCommands(TfmBaseMain& main);

  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
  void GetOrderPackets(TOrderPacketManager& manager) override;

private:
  TVynExecuteAction* AdminFirmLimitExt;
};

}  // namespace salvent
