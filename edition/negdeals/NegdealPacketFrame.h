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

  /// A fixing security other than a "_WAPV" one trades at the fixing's price, so a deal in it may name no price; the
  /// account is the default one of the deal's firm where deals name no client. Also for a deal sent otherwise.
  static void CompleteNegdeal(TVynParams& params, bool swap);

private:
  bool Swap() const { return TransName().contains("SWAP", Qt::CaseInsensitive); }
};

}  // namespace salvent
