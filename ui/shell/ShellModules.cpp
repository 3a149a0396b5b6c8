#include "ui/shell/BaseMainForm.h"
#include "ui/shell/access/AddressCommands.h"
#include "ui/shell/access/BrokerRefs.h"
#include "ui/shell/access/FirmLimitCommands.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/actions/ActionRights.h"
#include "ui/shell/alerts/AlertCommands.h"
#include "ui/shell/commands/DataCommands.h"
#include "ui/shell/commands/ExportCommands.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/shell/desktop/DesktopKeeper.h"
#include "ui/shell/desktop/WindowCommands.h"
#include "ui/shell/finder/SecurityFinder.h"
#include "ui/shell/firms/FirmFilter.h"
#include "ui/shell/frame/EngineFunctions.h"
#include "ui/shell/frame/FrameCommands.h"
#include "ui/shell/messages/MessageCommands.h"
#include "ui/shell/options/OptionsCommands.h"
#include "ui/shell/packets/PacketCommands.h"
#include "ui/shell/passwords/PasswordCommands.h"
#include "ui/shell/query/OrderQueryCommands.h"
#include "ui/shell/query/TotalsCommands.h"
#include "ui/shell/schedule/ScheduleCommands.h"
#include "ui/shell/session/BoardSelection.h"
#include "ui/shell/session/ClearingWatch.h"
#include "ui/shell/session/Connecting.h"
#include "ui/shell/session/ConnectionInfo.h"
#include "ui/shell/session/DataHandlers.h"
#include "ui/shell/session/SessionFlow.h"
#include "ui/shell/session/Snapshots.h"
#include "ui/shell/session/SystemClock.h"
#include "ui/shell/signals/SignalCommands.h"
#include "ui/shell/validation/ValidationCommands.h"
#include "ui/shell/valuesets/ValueSetCommands.h"

namespace salvent {

// The order is that in which the modules' hooks are called.
void TfmBaseMain::CreateModules() {
  // The window itself.
  AddModule<TActionHost>();
  AddModule<TActionRights>();
  AddModule<TEngineFunctions>();
  AddModule<TFrameCommands>();

  // The logon and the session.
  AddModule<TSessionFlow>();
  AddModule<TConnecting>();
  AddModule<TBoardSelection>();
  AddModule<TSnapshots>();
  AddModule<TConnectionInfo>();
  AddModule<TClearingWatch>();
  AddModule<TSystemClock>();
  AddModule<TPasswordCommands>();

  // The session's data.
  AddModule<TDataHandlers>();
  AddModule<TTableCommands>();
  AddModule<TDataCommands>();
  AddModule<TSecurityFinder>();
  AddModule<TExportCommands>();
  AddModule<TValueSetCommands>();
  AddModule<TPacketCommands>();
  AddModule<TMessageCommands>();
  AddModule<TScheduleCommands>();
  AddModule<TSignalCommands>();
  AddModule<TAlertCommands>();
  AddModule<TAddressCommands>();
  AddModule<TFirmLimitCommands>();
  AddModule<TBrokerRefs>();
  AddModule<TFirmFilter>();
  AddModule<TTotalsCommands>();
  AddModule<TOrderQueryCommands>();
  AddModule<TValidationCommands>();

  // The desktop and its commands.
  AddModule<TDesktopKeeper>();
  AddModule<TWindowCommands>();

  // The user's options.
  AddModule<TOptionsCommands>();
}

}  // namespace salvent
