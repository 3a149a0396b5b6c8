#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

struct TEnumOrderTypesBroadcast;

/// The negotiated deals: the packets of deals and of swap deals, and the accepting of received deals through them. The
/// deals marked in a table window become a packet of deals that accept them, on the opposite side, with the offering
/// firm as the counterparty.
class TNegdealCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TNegdealCommands(TfmBaseMain& main);

  void FormCreate() override;
  void HandleBroadcast(TBroadcast& broadcast) override;
  void GetOrderPackets(TOrderPacketManager& manager) override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

  /// NEGDEAL or NEGDEAL_SWAP, with OPR_ in front for an administrator.
  static QString TransactionFor(bool swap, bool administrator);

private:
  /// The packet kind of a deal's row, or of a row of a deal packet, by its instrument.
  void EnumOrderTypes(TEnumOrderTypesBroadcast& types) const;

  /// Turns a received deal into the parameters of the deal that accepts it. No menu offers it: it serves the accept
  /// packet.
  TVynSimpleAction* NegdealAccept;
};

}  // namespace salvent
