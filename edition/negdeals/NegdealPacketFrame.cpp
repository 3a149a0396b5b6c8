#include "edition/negdeals/NegdealPacketFrame.h"

#include "edition/dialogs/NegdealDialogs.h"
#include "foundation/utils/Utils.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {

QString TfrmNegdealPacket::ConfirmPrompt() {
  return AddTrailingSpace(TdlgBaseTransaction::ConfirmAction(dmEnter)) +
         (Swap() ? TdlgTransNegdealSwap::ConfirmPrompt() : TdlgTransNegdeal::ConfirmPrompt());
}

void TfrmNegdealPacket::BeforeExecute(TVynParams& params) {
  TfrmOrderPacket::BeforeExecute(params);
  // Each deal is completed as the deal dialog completes the one it sends.
  if (Swap()) {
    TdlgTransNegdealSwap::BeforeExecute(params);
  } else {
    TdlgTransNegdeal::BeforeExecute(params);
  }
}

}  // namespace salvent
