#include "edition/dialogs/OrderDialog.h"

#include "edition/dialogs/DualOrderDialogs.h"
#include "edition/dialogs/NegdealDialogs.h"
#include "edition/dialogs/elements/TransElemCcpTradeTypeFrame.h"
#include "edition/dialogs/elements/TransElemClientRefFrame.h"
#include "edition/dialogs/elements/TransElemCommissionFrame.h"
#include "edition/dialogs/elements/TransElemPriceCFrame.h"
#include "edition/dialogs/elements/TransElemQtyCFrame.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "market/elements/TransElemRmCheckFrames.h"
#include "market/members/TransElemCalcProvisionFrame.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/rules/Boards.h"
#include "market/settings/CXSettings.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemMktLimitFrame.h"
#include "ui/transactions/frames/TransElemPriceOptionFrames.h"
#include "ui/transactions/frames/TransElemSecFrame.h"
#include "ui/transactions/frames/TransElemSettleInfoFrame.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"
#include "ui/transactions/frames/TransElemTimeFrames.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"
#include "ui/transactions/frames/TransElemValueFrame.h"

namespace salvent {
namespace {

constexpr TText ConfirmOrder{"ConfirmOrder", "order"};
constexpr TText ConfirmOrderSWAP{"ConfirmOrderSWAP", "SWAP order"};

/// The board methods of market and limit orders, and that of the orders at the auction's price.
constexpr std::int64_t OrderMethodsMask = 0x1000003;
constexpr std::int64_t SwapOrderMethodsMask = 0x3;

/// Invisible, so that the confirmation doesn't list it.
void PutHidden(TVynParams& params, const QString& name, const Variant& value) {
  params.Put(name, value).SetVisible(false);
}

}  // namespace

void TdlgOrderBase::FormCreate() {
  if (Account.Prepare(*this, frmTrdAcc, frmTrdAccFirm)) frmTrdAcc = nullptr;
  // Where orders name clients, the broker's reference holds none.
  if (TOrderAccount::ClientCodesInUse(*this)) RemoveFrame(frmClientRef);
  if (!frmCcpTradeType->Supported()) RemoveFrame(frmCcpTradeType);
  // An exchange whose orders don't expire by themselves takes no lifetime.
  if (!HasTransactionField("LIFETIME")) RemoveFrame(frmLifeTime);
  TdlgMarkedBuySell::FormCreate();
  Account.Start(*this);
  ConfirmationOverridable = true;
}

bool TdlgOrderBase::InputAccepted() const {
  return Account.Ready() && TdlgMarkedBuySell::InputAccepted();
}

void TdlgOrderBase::GatherParams(TVynParams& params) {
  TdlgMarkedBuySell::GatherParams(params);
  Account.GatherParams(params);
}

void TdlgOrderBase::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgMarkedBuySell::FrameChanged(frame, sender);
  if (frmMember && sender == frmMember->FirmLookup()) Account.SetMemberFirm(frmMember->FirmID());
  Account.FrameChanged(sender);
}

void TdlgOrderBase::CompleteOrder(TVynParams& params) {
  for (const char* name : {"PRICE", "QUANTITY", "HIDDEN"}) {
    if (!params.Find(name)) PutHidden(params, name, 0);
  }
  TOrderAccount::BeforeExecute(params);
}

TdlgTransOrder::TdlgTransOrder(const TTransDialogArgs& args) : TdlgOrderBase(args) {
  SetCaption("Enter Order");
  TransactionName = TransactionFor(IsAdministrator());
  // The order on the left, whose account and what it costs on the right: a laptop's screen holds it all.
  // On a laptop at 200%, the account lies below the order, and the two scroll down together.
  SetContent(Stacking(
      salvent::Row{Column{frmSec, frmMktLimit, frmPrice, frmWaPrice, frmQty, frmHidden, frmValue, Stretch()}, Space(),
                   Column{frmLifeTime, frmImmCancel, frmSplitFlag, frmMember, frmTrdAccFirm, frmClientRef, frmTrdAcc,
                          frmSettleInfo, frmCalcProvision, frmCcpTradeType, frmRmCheck, frmCommission, Stretch()}}));
}

QString TdlgTransOrder::ConfirmPrompt() {
  return ConfirmOrder();
}

void TdlgTransOrder::FormCreate() {
  frmSec->OrderMethods().Add(OrderMethodsMask, mmAnyBitSet);
  frmSec->SecurityAccept = [](TVynView*, TVynRecord* row, bool& accept) { accept = accept && !IsSwapInstrument(row); };
  frmSec->DefaultBoard = "DVNQ";
  frmQty->ShowFaceValue = true;
  frmImmCancel->ShowBOC = true;
  TdlgOrderBase::FormCreate();
}

void TdlgTransOrder::SecurityChanged(TVynRecord* secRow) {
  TdlgOrderBase::SecurityChanged(secRow);
  ApplyFixingRules(*frmPrice, secRow);
  frmValue->SetEnabled(!IsFixingSecurity(secRow).Fixing);
}

void TdlgTransOrder::GatherParams(TVynParams& params) {
  TdlgOrderBase::GatherParams(params);
  params.Put("PRICEYIELDENTERTYPE", frmWaPrice->Checked() ? "W" : "P");
}

void TdlgTransOrder::BeforeExecute(TVynParams& params) {
  const QString type = VarToStr(params.Get("MKTLIMIT"));
  const QChar kind = type.isEmpty() ? QChar() : type.front();
  const TFixing fixing = IsFixingSecurity(params);
  if ((fixing.Fixing && !fixing.Wapv) || kind == u'M' || kind == u'W') {
    PutHidden(params, "PRICEYIELDENTERTYPE", "P");
    params.Put("SPLITFLAG", "S");
  }
  if (VarToStr(params.Get("PRICEYIELDENTERTYPE")) == "W") params.Delete("PRICE");
  CompleteOrder(params);
}

TdlgTransOrderSwap::TdlgTransOrderSwap(const TTransDialogArgs& args) : TdlgOrderBase(args) {
  SetCaption("Enter SWAP Order");
  TransactionName = TransactionFor(IsAdministrator());
  IterationOrder = ioTabOrder;
  // The near leg of a swap sells what the far leg buys back.
  BuyTab->setText("Sell/Buy");
  SellTab->setText("Buy/Sell");
  SetContent(Stacking(salvent::Row{
      Column{frmSec, frmPrice, frmYield, frmQty, frmHidden, frmLifeTime, frmPositionSWAP, Stretch()}, Space(),
      Column{frmMember, frmTrdAccFirm, frmClientRef, frmTrdAcc, frmSettleInfo, frmCalcProvision, frmCcpTradeType,
             frmRmCheck, frmCommission, Stretch()}}));
}

QString TdlgTransOrderSwap::ConfirmPrompt() {
  return ConfirmOrderSWAP();
}

void TdlgTransOrderSwap::FormCreate() {
  frmSec->OrderMethods().Add(SwapOrderMethodsMask, mmAnyBitSet);
  frmSec->SecurityAccept = [](TVynView*, TVynRecord* row, bool& accept) { accept = accept && IsSwapInstrument(row); };
  frmPrice->RequireValue = rvNotNull;
  frmPrice->SetNegativeAllowed(true);
  if (!HasTransactionField("HIDDEN")) frmHidden->HideAndAdjustRest();
  TdlgOrderBase::FormCreate();
}

void TdlgTransOrderSwap::BeforeExecute(TVynParams& params) {
  PutHidden(params, "PRICEYIELDENTERTYPE", "P");
  PutHidden(params, "MKTLIMIT", "L");
  PutHidden(params, "SPLITFLAG", "S");
  CompleteOrder(params);
}

const TTransactionDialogClass& OrderDialogClass(QChar instrumentType, TDialogMode mode) {
  const bool swap = instrumentType == u'W';
  if (mode == dmEnter && CXProfile().DualOrderDialogs) {
    return swap ? ClassOf<TdlgDualOrderSwap>() : ClassOf<TdlgDualOrder>();
  }
  return swap ? ClassOf<TdlgTransOrderSwap>() : ClassOf<TdlgTransOrder>();
}

}  // namespace salvent

namespace salvent {

const TTransactionDialogClass& EntryDialogClass(const TVynRecord* security, TDialogMode mode) {
  const QChar type = security && HasShellServices() ? ShellServices().GetSecInstrType(security) : QChar(u'?');
  const TUlmarManager* manager = TUlmarManager::Instance();
  const TVynTable* boards = manager ? manager->Store().Tables().Find("BOARDS") : nullptr;
  const TVynRecord* board = boards && security ? boards->Records().Find({security->GetDataN("SECBOARD")}) : nullptr;
  // A board of orders may take deals too; it is one of deals when it takes no orders.
  constexpr std::int64_t OrderMethods = 0x3;
  const std::int64_t methods = board ? board->AsInt64("ORDERMETHODS") : 0;
  if (IsNegdealBoard(methods) && (methods & OrderMethods) == 0) return NegdealDialogClass(type, mode);
  return OrderDialogClass(type, mode);
}

}  // namespace salvent
