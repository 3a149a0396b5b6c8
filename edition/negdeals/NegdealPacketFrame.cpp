#include "edition/negdeals/NegdealPacketFrame.h"

#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "market/accounts/OrderAccount.h"
#include "market/rules/Boards.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

constexpr TText ConfirmNegdeal{"ConfirmNegdeal", "negdeal / OTC negdeal"};
constexpr TText ConfirmNegdealSWAP{"ConfirmNegdealSWAP", "SWAP negdeal"};

}  // namespace

QString TfrmNegdealPacket::ConfirmPrompt() {
  return AddTrailingSpace(TdlgBaseTransaction::ConfirmAction(dmEnter)) +
         (Swap() ? ConfirmNegdealSWAP : ConfirmNegdeal)();
}

void TfrmNegdealPacket::BeforeExecute(TVynParams& params) {
  TfrmOrderPacket::BeforeExecute(params);
  CompleteNegdeal(params, Swap());
}

void TfrmNegdealPacket::CompleteNegdeal(TVynParams& params, bool swap) {
  if (!swap && !params.Find("PRICE") && HasShellServices()) {
    const auto [fixing, wapv] = IsFixingSecurity(ShellServices().FindSecurity(params));
    if (fixing && !wapv) params.Put("PRICE", 0).SetVisible(false);
  }
  TOrderAccount::BeforeExecute(params);
}

}  // namespace salvent
