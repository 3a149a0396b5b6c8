#pragma once

#include "edition/orders/OrderPacketFrame.h"

namespace salvent {

/// The page of a packet of negotiated deals: its rows come from the accept packet or from a file, and the page
/// completes each one for sending as the deal dialog would.
class TfrmNegdealPacket : public TfrmOrderPacket {
  Q_OBJECT

public:
  using TfrmOrderPacket::TfrmOrderPacket;

  QString ConfirmPrompt() override;
  void BeforeExecute(TVynParams& params) override;
  /// A deal's price and quantity answer to the criteria as an order's do.
  bool ValidatesRows() const override { return true; }

private:
  bool Swap() const { return TransName().contains("SWAP", Qt::CaseInsensitive); }
};

}  // namespace salvent
