#pragma once

#include <cstdint>

#include <QString>

#include "platform/FlagSet.h"

namespace salvent {

/// How far a logon has come.
enum class TInitializationState {
  isNone,
  isInitializing,       ///< Connecting, or loading the first tables.
  isInitializingStep2,  ///< Either the boards are selected or the user's type is known.
  isInitialized,        ///< Tables may be opened.
};
using enum TInitializationState;

/// What a logon waits for before the session opens, in whichever order they come.
enum class TInitMilestone { imBoardsSelected, imUserTypeKnown };
using enum TInitMilestone;
using TInitMilestones = FlagSet<TInitMilestone>;

/// What the main window's modules share of the user's session.
struct TSessionState {
  TInitializationState InitState = isNone;
  /// Of this logon: the user's type comes again with every load of the users, and counts once.
  TInitMilestones Reached;
  bool Opened = false;
  /// The opening ran to its end.
  bool Good = false;
  /// Set from KelmaSessionClosed() until AfterSessionClosed().
  bool Closing = false;
  /// The connection is gone, and the windows were kept with their last data.
  bool OfflineMode = false;

  // What the user chose at the last logon.
  bool WantOffline = false;
  QString OfflinePath;
  bool LastUsedLayout = true;
  bool LoggingTurnedOn = false;
  QString LoggingFolder;

  /// The tick of the last refresh error shown; 0 at every logon.
  std::int64_t LastRefreshErrorTime = 0;

  /// The window closes as soon as the session has ended. Never cleared.
  bool QuitPending = false;
  /// The child windows are to be refreshed when the shown time next changes.
  bool ChildrenUpdate = false;
};

}  // namespace salvent
