#include "ui/shell/session/ConnectionInfo.h"

#include "engine/UlmarManager.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"

namespace salvent {

TConnectionInfo::TConnectionInfo(TfmBaseMain& main) : TShellModule(main) {
  Command(
      "ServerInfo", {.caption = "Connection &Info...", .category = "Session"},
      [] { ShowConnectionInfo(UlmarManager().Principal()); },
      [this](TAction& action) {
        const TQelClient& principal = UlmarManager().Principal();
        const bool connected = principal.State() == kcsConnected;
        action.setVisible(connected || Main.Session.OfflineMode);
        action.setEnabled(action.isVisible() && ((connected && principal.ConnectEstablished()) ||
                                                 (Main.Session.OfflineMode && UlmarManager().LoggingTurnedOn())));
      });
}

}  // namespace salvent
