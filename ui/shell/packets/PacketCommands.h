#pragma once

#include <cstdint>
#include <vector>

#include "ui/shell/ShellModule.h"

namespace salvent {

class IVynBrowser;

/// The packet editor, and the kinds of packets that the main window itself knows.
class TPacketCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TPacketCommands(TfmBaseMain& main);

  void GetOrderPackets(TOrderPacketManager& manager) override;

  void OrderPacketExecute();
  /// Puts the rows marked in the active table window into the packet of their kind: copies of the user's own orders,
  /// or, with `accept`, orders that accept the marked ones.
  void MakeAPacket(bool accept);

private:
  /// What the scan of the marked rows found out, for the accept dialog.
  struct TPacketSource {
    bool singleSec = true;
    QString recNoColumn;
    QString transaction;
    std::vector<std::uint32_t> rows;
  };
  /// Whether the rows marked in the window are of a kind of packet that takes them, as the first of them tells: the
  /// scan of MakeAPacket() checks the others.
  bool PacketTakes(const IVynBrowser& browser, bool accept);
  bool CanCreatePacket(const IVynBrowser& browser, bool accept, TPacketSource& source);
};

}  // namespace salvent
