#include "edition/dialogs/DualOrderDialogs.h"

#include "edition/dialogs/OrderDialog.h"
#include "edition/dialogs/elements/TransElemPriceCFrame.h"
#include "edition/dialogs/elements/TransElemQtyCFrame.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "market/elements/TransElemRmCheckFrames.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/rules/Boards.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemMktLimitFrame.h"
#include "ui/transactions/frames/TransElemPriceOptionFrames.h"
#include "ui/transactions/frames/TransElemSettleInfoFrame.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"
#include "ui/transactions/frames/TransElemValueFrame.h"

namespace salvent {
namespace {

/// The board methods of market and limit orders, and that of the orders at the auction's price.
constexpr std::int64_t OrderMethodsMask = 0x1000003;
constexpr std::int64_t SwapOrderMethodsMask = 0x3;

}  // namespace

TdlgDualOrder::TdlgDualOrder(const TTransDialogArgs& args) : TdlgDualBase(args) {
  SetCaption("Enter Order");
  TransactionName = TdlgTransOrder::TransactionFor(IsAdministrator());
  CanSwapPQ = true;
  SetSides(Column{frmMember, frmSec, salvent::Row{frmMktLimit, frmImmCancel}}, {frmHiddenBuy, frmValueBuy},
           {frmHiddenSell, frmValueSell}, Column{frmSettleInfo, frmRmCheck});
}

QString TdlgDualOrder::ConfirmPrompt() {
  return TdlgTransOrder::ConfirmPrompt();
}

void TdlgDualOrder::BeforeExecute(TVynParams& params) {
  TdlgTransOrder::BeforeExecute(params);
  params.Put("PRICEYIELDENTERTYPE", "P").SetVisible(false);
  params.Put("SPLITFLAG", "S").SetVisible(false);
}

void TdlgDualOrder::FormCreate() {
  frmSec->OrderMethods().Add(OrderMethodsMask, mmAnyBitSet);
  frmSec->SecurityAccept = [](TVynView*, TVynRecord* row, bool& accept) { accept = accept && !IsSwapInstrument(row); };
  frmSec->DefaultBoard = "DVNQ";
  frmImmCancel->ShowBOC = true;
  TdlgDualBase::FormCreate();
  for (auto [hidden, value, price, qty] : {std::tuple{frmHiddenBuy, frmValueBuy, frmPriceBuy, frmQtyBuy},
                                           std::tuple{frmHiddenSell, frmValueSell, frmPriceSell, frmQtySell}}) {
    hidden->SetQtyFrame(qty);
    value->SetPriceFrame(price);
    value->SetQtyFrame(qty);
    value->SetHiddenQtyFrame(hidden);
  }
}

void TdlgDualOrder::SecurityChanged(TVynRecord* secRow) {
  TdlgDualBase::SecurityChanged(secRow);
  for (TfrmTransElemPriceC* price : {frmPriceBuy, frmPriceSell}) ApplyFixingRules(*price, secRow);
  const bool fixing = IsFixingSecurity(secRow).Fixing;
  for (TfrmTransElemValue* value : {frmValueBuy, frmValueSell}) value->SetEnabled(!fixing);
}

TdlgDualOrderSwap::TdlgDualOrderSwap(const TTransDialogArgs& args) : TdlgDualBase(args) {
  SetCaption("Enter SWAP Order");
  TransactionName = TdlgTransOrderSwap::TransactionFor(IsAdministrator());
  // The near leg of a swap sells what the far leg buys back.
  BuyBox->setTitle(" Sell/Buy ");
  SellBox->setTitle(" Buy/Sell ");
  Buy->setText("Sell/Buy");
  Sell->setText("Buy/Sell");
  SetSides(Column{frmMember, frmSec}, {frmYieldBuy, frmHiddenBuy, frmPositionBuy},
           {frmYieldSell, frmHiddenSell, frmPositionSell}, Column{frmSettleInfo, frmRmCheck});
}

QString TdlgDualOrderSwap::ConfirmPrompt() {
  return TdlgTransOrderSwap::ConfirmPrompt();
}

void TdlgDualOrderSwap::BeforeExecute(TVynParams& params) {
  TdlgTransOrderSwap::BeforeExecute(params);
}

void TdlgDualOrderSwap::FormCreate() {
  frmSec->OrderMethods().Add(SwapOrderMethodsMask, mmAnyBitSet);
  frmSec->SecurityAccept = [](TVynView*, TVynRecord* row, bool& accept) { accept = accept && IsSwapInstrument(row); };
  frmSec->DefaultBoard = "DVNQ";
  // A swap's price is in points, and may be zero or negative.
  for (TfrmTransElemPriceC* price : {frmPriceBuy, frmPriceSell}) {
    price->RequireValue = rvNotNull;
    price->SetNegativeAllowed(true);
  }
  frmPositionBuy->SetDirection(u'B');
  frmPositionSell->SetDirection(u'S');
  TdlgDualBase::FormCreate();
  const bool hiddenAllowed = HasTransactionField("HIDDEN");
  for (auto [hidden, qty] : {std::pair{frmHiddenBuy, frmQtyBuy}, std::pair{frmHiddenSell, frmQtySell}}) {
    hidden->SetQtyFrame(qty);
    hidden->SetFrameEnabled(hiddenAllowed);
  }
}

}  // namespace salvent
