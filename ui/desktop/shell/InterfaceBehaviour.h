#pragma once

#include "platform/FlagSet.h"

namespace salvent {

/// How an edition's interface differs from the common one.
enum class TInterfaceBehaviourOption {
  ibControlActionsMenu,  ///< The edition itself decides on the "Actions" and administration menus.
  ibNoChartsToolbar,
  ibSecFinderToolbar,
  ibBothFirmIdAndName,  ///< Window captions show a firm's identifier and its name.
  ibHideBoardInCaptions,
  ibNoMarkets,
  ibNoSelectBoards,
  ibCalcProvision,  ///< The packet editor computes the provision.
  ibClearingFirmFilter,
  ibNoOPV,
  ibNoBCMessages,
  ibAllowLongBCMessages,
  ibLimitPasswordLength,  ///< To 8 characters.
  ibNoWhatsNew,
};
using enum TInterfaceBehaviourOption;
using TInterfaceBehaviour = FlagSet<TInterfaceBehaviourOption>;

}  // namespace salvent
