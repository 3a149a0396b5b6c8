#include "edition/dialogs/DualNegdealDialogs.h"

#include "edition/dialogs/NegdealDialogs.h"
#include "edition/dialogs/elements/TransElemCpUserAliasFrame.h"
#include "edition/dialogs/elements/TransElemCuFirmFrame.h"
#include "edition/dialogs/elements/TransElemIDSwitcherFrame.h"
#include "edition/dialogs/elements/TransElemNegdealValueFrame.h"
#include "edition/dialogs/elements/TransElemPriceCFrame.h"
#include "edition/dialogs/elements/TransElemQtyCFrame.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "market/elements/TransElemRmCheckFrames.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/rules/Boards.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/transactions/frames/TransElemRepoFrames.h"
#include "ui/transactions/frames/TransElemSettleInfoFrame.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"

namespace salvent {
namespace {

constexpr std::int64_t NegdealMethodsMask = 0x4;
constexpr std::uint32_t MemberFirmType = 1;

}  // namespace

TdlgDualNegdealBase::TdlgDualNegdealBase(const TTransDialogArgs& args) : TdlgDualBase(args) {
  WithdrawTransaction = "WD_NEGDEAL";
}

void TdlgDualNegdealBase::FormCreate() {
  frmSec->OrderMethods().Add(NegdealMethodsMask, mmAnyBitSet);
  frmSec->DefaultBoard = "CNGD";
  frmCpFirm->SetFirmTypeMask(MemberFirmType);
  if (!frmCpUserAlias->Supported()) RemoveFrame(frmCpUserAlias);
  for (QCheckBox* withdraw : {WithdrawBuy, WithdrawSell}) withdraw->setEnabled(false);
  // As in the one-sided deal dialogs: a deal's price is agreed with the counterparty, and the market's is not shown.
  for (TfrmTransElemPriceC* price : {frmPriceBuy, frmPriceSell}) price->SetHidePriceInfo(true);
  TdlgDualBase::FormCreate();
  WithdrawParamNames.append("SENTRECV");
}

void TdlgDualNegdealBase::GatherParams(TVynParams& params) {
  TdlgDualBase::GatherParams(params);
  params.Put("SENTRECV", "S").SetVisible(false);
}

TdlgDualNegdeal::TdlgDualNegdeal(const TTransDialogArgs& args) : TdlgDualNegdealBase(args) {
  SetCaption("Enter Negdeal / OTC Negdeal");
  TransactionName = TdlgTransNegdeal::TransactionFor(IsAdministrator());
  CanSwapPQ = true;
  SetSides(Column{frmMember, frmSec, frmCpFirm, frmCpUserAlias}, {frmMatchRefBuy, frmNegdealValueValidatorBuy},
           {frmMatchRefSell, frmNegdealValueValidatorSell}, Column{frmSettleInfo, frmIDSwitcher, frmRmCheck});
}

QString TdlgDualNegdeal::ConfirmPrompt() {
  return TdlgTransNegdeal::ConfirmPrompt();
}

void TdlgDualNegdeal::BeforeExecute(TVynParams& params) {
  TdlgTransNegdeal::BeforeExecute(params);
}

void TdlgDualNegdeal::FormCreate() {
  frmSec->SecurityAccept = [](TVynView*, TVynRecord* row, bool& accept) { accept = accept && !IsSwapInstrument(row); };
  TdlgDualNegdealBase::FormCreate();
}

void TdlgDualNegdeal::SecurityChanged(TVynRecord* secRow) {
  TdlgDualNegdealBase::SecurityChanged(secRow);
  for (TfrmTransElemPriceC* price : {frmPriceBuy, frmPriceSell}) ApplyFixingRules(*price, secRow);
}

TdlgDualNegdealSwap::TdlgDualNegdealSwap(const TTransDialogArgs& args) : TdlgDualNegdealBase(args) {
  SetCaption("Enter SWAP Negdeal");
  TransactionName = TdlgTransNegdealSwap::TransactionFor(IsAdministrator());
  BuyBox->setTitle(" Sell/Buy ");
  SellBox->setTitle(" Buy/Sell ");
  Buy->setText("Sell/Buy");
  Sell->setText("Buy/Sell");
  SetSides(Column{frmMember, frmSec, frmCpFirm, frmCpUserAlias}, {frmYieldBuy, frmMatchRefBuy, frmPositionBuy},
           {frmYieldSell, frmMatchRefSell, frmPositionSell}, Column{frmSettleInfo, frmIDSwitcher, frmRmCheck});
}

QString TdlgDualNegdealSwap::ConfirmPrompt() {
  return TdlgTransNegdealSwap::ConfirmPrompt();
}

void TdlgDualNegdealSwap::BeforeExecute(TVynParams& params) {
  TdlgTransNegdealSwap::BeforeExecute(params);
}

void TdlgDualNegdealSwap::FormCreate() {
  frmSec->SecurityAccept = [](TVynView*, TVynRecord* row, bool& accept) { accept = accept && IsSwapInstrument(row); };
  for (TfrmTransElemPriceC* price : {frmPriceBuy, frmPriceSell}) {
    price->RequireValue = rvNotNull;
    price->SetNegativeAllowed(true);
  }
  frmPositionBuy->SetDirection(u'B');
  frmPositionSell->SetDirection(u'S');
  for (TfrmTransElemPositionSWAP* position : {frmPositionBuy, frmPositionSell}) position->SetBasePriceEditable(true);
  TdlgDualNegdealBase::FormCreate();
}

}  // namespace salvent
