#include "ui/shell/session/ConnectionInfo.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/shell/status/StatusPanel.h"

namespace salvent {
namespace {

constexpr TText NotEncrypted{"NotEncrypted", "Not encrypted"};
constexpr TText NotEncryptedHint{"NotEncryptedHint",
                                 "Not encrypted: %s. What you send, your password included, can be read on the way."};
constexpr QRgb NotEncryptedColor = 0xFF800000;

/// A gateway session connected over a channel that carries everything in the clear. An offline one has no channel.
bool InTheClear(const TQelClient& client) {
  return client.DllKind() == dllBridge && client.State() == kcsConnected && !client.OfflineMode() &&
         client.ChannelStatus() == kchNotSecure;
}

}  // namespace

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

void TConnectionInfo::FormCreate() {
  fChannelState = Main.CreateStatusPanel(NotEncrypted(), {});
  fChannelState->setObjectName("ChannelState");
  fChannelState->SetColors(QColor::fromRgba(NotEncryptedColor), Qt::white);
  On(fChannelState, &TStatusPanel::DoubleClicked, [] {
    for (TQelClient* client : UlmarManager().Sessions()) {
      if (InTheClear(*client)) return ShowConnectionInfo(*client);
    }
  });
}

void TConnectionInfo::HalfSecondTimer(unsigned /*tick*/) {
  ShowChannelState();
}

void TConnectionInfo::ShowChannelState() {
  QStringList names;
  for (const TQelClient* client : UlmarManager().Sessions()) {
    if (InTheClear(*client)) names << client->Name();
  }
  fChannelState->setToolTip(names.isEmpty() ? QString() : NotEncryptedHint(names.join(", ")));
  fChannelState->setVisible(!names.isEmpty());
}

}  // namespace salvent
