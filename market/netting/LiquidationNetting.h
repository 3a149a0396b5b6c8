#pragma once

#include <QString>

#include "store/VynFwd.h"

namespace salvent {

class TVynParams;

/// The terminal-wide liquidation-netting mode: while it is on, new orders and negotiated deals start with the central
/// counterparty's firm and account and a broker reference that names the clearing member being netted. It stays on
/// until it is switched off or the connection closes. Main thread only.
class TLiquidationNetting {
public:
  /// Whether the mode is on.
  static bool Active() { return !fFirmID.isEmpty(); }
  /// The netted member, and its name or empty.
  static const QString& FirmID() { return fFirmID; }
  static const QString& FirmName() { return fFirmName; }

  /// Switches the mode on for the member; a blank firm changes nothing.
  static void TurnOn(const QString& firmId, const QString& firmName);
  /// Switches the mode off.
  static void Cancel();

  /// What the main window's caption ends with while the mode is on; empty while it is off.
  static QString StatusMessage();
  /// Presets the parameters of a new order or deal while the mode is on; leaves them alone while it is off.
  static void UpdateParams(TVynParams& params);
  /// Whether a member may be netted: central counterparties and the exchange may not. A firm of unknown type may.
  static bool AcceptFirm(const TVynRecord& firm);

  /// The central counterparty, whose firm and account the netting orders carry.
  static inline QString CentralCounterpartyFirmID;
  static inline QString CentralCounterpartyAccount;

private:
  static inline QString fFirmID;
  static inline QString fFirmName;
};

}  // namespace salvent
