#pragma once

#include "platform/FlagSet.h"

namespace salvent {

/// How a transaction is confirmed.
enum class TConfirmFlag {
  cfForce,    ///< Even when the profile has confirmations off.
  cfBreak,    ///< The question also offers Abort.
  cfConfirm,  ///< Yes needs a ticked check box.
  cfAlways,   ///< This and the next override the profile when they stand alone, cfBreak apart.
  cfNever,
};
using enum TConfirmFlag;
using TConfirmFlags = FlagSet<TConfirmFlag>;

}  // namespace salvent
