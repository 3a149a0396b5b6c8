#pragma once

#include <QString>

#include "platform/FlagSet.h"

// What an edition tells the main window, before the window is created.
namespace salvent {

enum class TInterfaceBehaviourOption {
  ibControlActionsMenu,  ///< The edition itself decides between the administrator's and the trader's menu.
  ibNoChartsToolbar,
  ibSecFinderToolbar,
  ibBothFirmIdAndName,
  ibHideBoardInCaptions,
  ibNoMarkets,
  ibNoSelectBoards,
  ibCalcProvision,
  ibClearingFirmFilter,
  ibNoOPV,
  ibNoBCMessages,
  ibAllowLongBCMessages,
  ibLimitPasswordLength,
  ibNoWhatsNew,
};
using enum TInterfaceBehaviourOption;
using TInterfaceBehaviour = FlagSet<TInterfaceBehaviourOption>;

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
