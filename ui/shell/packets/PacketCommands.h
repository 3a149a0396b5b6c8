#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The packet editor, and the kinds of packets that the main window itself knows.
class TPacketCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TPacketCommands(TfmBaseMain& main);

  void GetOrderPackets(TOrderPacketManager& manager) override;

  void OrderPacketExecute();
};

}  // namespace salvent
