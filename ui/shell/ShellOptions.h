#pragma once

#include <QString>

#include "ui/desktop/shell/InterfaceBehaviour.h"

// What an edition tells the main window, before the window is created.
namespace salvent {

/// The terminal's identity towards the engine, and how it treats a session.
struct TShellOptions {
  QString InterfaceID;
  int InterfaceVersion = -1;
  int PrevInterfaceVersion = 0;
  /// Empty for an edition without a clearing session.
  QString RiskIfaceID;
  int RiskIfaceVersion = -1;
  int PrevRiskIfaceVersion = 0;
  QString SoftwareID;

  /// Comma-separated, and empty for all; ":Role" at the end gives every accepted user that role.
  QString AllowedUserRoles;
  /// Replaces the role that the engine reports.
  QString UserRoleOverride;
  /// The boards that are selected without asking.
  QString AutoSelectBoards;
  /// Session snapshots may be saved and opened.
  bool AllowSnapshot = false;

  TInterfaceBehaviour GUIBehaviour;
};

}  // namespace salvent
