#include "edition/dialogs/NegdealDialogs.h"

#include "edition/dialogs/DualNegdealDialogs.h"
#include "edition/dialogs/elements/TransElemCcpTradeTypeFrame.h"
#include "edition/dialogs/elements/TransElemClientRefFrame.h"
#include "edition/dialogs/elements/TransElemCommissionFrame.h"
#include "edition/dialogs/elements/TransElemCpUserAliasFrame.h"
#include "edition/dialogs/elements/TransElemCuFirmFrame.h"
#include "edition/dialogs/elements/TransElemIDSwitcherFrame.h"
#include "edition/dialogs/elements/TransElemNegdealValueFrame.h"
#include "edition/dialogs/elements/TransElemPriceCFrame.h"
#include "edition/dialogs/elements/TransElemQtyCFrame.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "market/elements/TransElemRmCheckFrames.h"
#include "market/members/TransElemCalcProvisionFrame.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/rules/Boards.h"
#include "market/settings/CXSettings.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemRepoFrames.h"
#include "ui/transactions/frames/TransElemSettleCodeAFrame.h"
#include "ui/transactions/frames/TransElemSettleInfoFrame.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"

namespace salvent {
namespace {

constexpr TText ConfirmNegdeal{"ConfirmNegdeal", "negdeal / OTC negdeal"};
constexpr TText ConfirmNegdealSWAP{"ConfirmNegdealSWAP", "SWAP negdeal"};
constexpr TText ConfirmNegdealComplex{"ConfirmNegdealComplex", "complex negdeal"};
constexpr TText ConfirmNegdealSWAPComplex{"ConfirmNegdealSWAPComplex", "SWAP complex negdeal"};

constexpr TText AcceptNegdealButton{"AcceptNegdealButton", "Accept Negdeal"};

constexpr char sBuyPrompt[] = " Buy to account";
constexpr char sSellPrompt[] = " Sell from account";

/// The board method of negotiated deals.
constexpr std::int64_t NegdealMethodsMask = 0x4;
/// Firms of this type are offered as counterparties: members.
constexpr std::uint32_t MemberFirmType = 1;

/// A fixing without a price of its own trades at the fixing's price.
void PutFixingPrice(TVynParams& params) {
  const TFixing fixing = IsFixingSecurity(params);
  if (fixing.Fixing && !fixing.Wapv && !params.Find("PRICE")) params.Put("PRICE", 0).SetVisible(false);
}

/// The instruments of negotiated deals: swaps only, or none.
void AcceptDealInstruments(TfrmTransElemSecC& frame, bool swap) {
  frame.OrderMethods().Add(NegdealMethodsMask, mmAnyBitSet);
  frame.SecurityAccept = [swap](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && IsSwapInstrument(row) == swap;
  };
  frame.DefaultBoard = "CNGD";
}

}  // namespace

void ExcludeBoards(TfrmTransElemSecC& frame, const QStringList& boards) {
  TVynParam& criterion = frame.BoardsFilter().Need("BOARDID");
  criterion.SetRelation(prNE);
  for (const QString& board : boards) criterion.AddItem(board);
}

bool IsNegdealBoard(std::int64_t orderMethods) {
  return (orderMethods & NegdealMethodsMask) != 0;
}

void TdlgNegdealBase::FormCreate() {
  frmPrice->SetHidePriceInfo(true);
  frmQty->ShowFaceValue = true;
  frmCpFirm->SetFirmTypeMask(MemberFirmType);
  if (Account.Prepare(*this, frmTrdAcc, frmTrdAccFirm)) frmTrdAcc = nullptr;
  // Where deals name clients, the broker's reference holds none.
  if (TOrderAccount::ClientCodesInUse(*this)) RemoveFrame(frmClientRef);
  if (!Market() || !Market()->Options.Has(kmoSettleCode)) RemoveFrame(frmSettleCode);
  frmCommission->IsNegdeal = true;
  if (!frmCpUserAlias->Supported()) RemoveFrame(frmCpUserAlias);
  if (!frmCcpTradeType->Supported()) RemoveFrame(frmCcpTradeType);
  TdlgMarkedBuySell::FormCreate();
  if (Mode() == dmAccept) Ok->setText(AcceptNegdealButton());
  Account.Start(*this);
  ConfirmationOverridable = true;
}

bool TdlgNegdealBase::InputAccepted() const {
  return Account.Ready() && TdlgMarkedBuySell::InputAccepted();
}

void TdlgNegdealBase::GatherParams(TVynParams& params) {
  TdlgMarkedBuySell::GatherParams(params);
  Account.GatherParams(params);
  // The deal that this one accepts.
  if (Mode() == dmAccept) params.Put("ACCEPTEDORDERNO", OrdinalNumber()).SetVisible(false);
}

void TdlgNegdealBase::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgMarkedBuySell::FrameChanged(frame, sender);
  if (frmMember && sender == frmMember->FirmLookup()) Account.SetMemberFirm(frmMember->FirmID());
  Account.FrameChanged(sender);
}

TdlgTransNegdeal::TdlgTransNegdeal(const TTransDialogArgs& args) : TdlgNegdealBase(args) {
  SetCaption("Enter Negdeal / OTC Negdeal");
  Ok->setText("Enter Negdeal");
  TransactionName = TransactionFor(IsAdministrator());
  SetContent(Column{frmSec, frmCpFirm, frmCpUserAlias, frmPrice, frmQty, frmMatchRef, frmMember, frmTrdAccFirm,
                    frmClientRef, frmTrdAcc, frmSettleCode, frmSettleInfo, frmCalcProvision, frmIDSwitcher,
                    frmCcpTradeType, frmRmCheck, frmCommission, frmNegdealValueValidator});
}

QString TdlgTransNegdeal::ConfirmPrompt() {
  return ConfirmNegdeal();
}

void TdlgTransNegdeal::FormCreate() {
  AcceptDealInstruments(*frmSec, false);
  TdlgNegdealBase::FormCreate();
}

void TdlgTransNegdeal::SecurityChanged(TVynRecord* secRow) {
  TdlgNegdealBase::SecurityChanged(secRow);
  ApplyFixingRules(*frmPrice, secRow);
}

void TdlgTransNegdeal::BeforeExecute(TVynParams& params) {
  PutFixingPrice(params);
  TOrderAccount::BeforeExecute(params);
}

TdlgTransNegdealSwap::TdlgTransNegdealSwap(const TTransDialogArgs& args) : TdlgNegdealBase(args) {
  SetCaption("Enter SWAP Negdeal");
  Ok->setText("Enter Negdeal");
  TransactionName = TransactionFor(IsAdministrator());
  IterationOrder = ioTabOrder;
  BuyTab->setText("Sell/Buy");
  SellTab->setText("Buy/Sell");
  SetContent(Column{frmSec, frmCpFirm, frmCpUserAlias, frmPrice, frmYield, frmQty, frmMatchRef, frmPositionSWAP,
                    frmMember, frmTrdAccFirm, frmClientRef, frmTrdAcc, frmSettleCode, frmSettleInfo, frmCalcProvision,
                    frmIDSwitcher, frmCcpTradeType, frmRmCheck, frmCommission});
}

QString TdlgTransNegdealSwap::ConfirmPrompt() {
  return ConfirmNegdealSWAP();
}

void TdlgTransNegdealSwap::FormCreate() {
  AcceptDealInstruments(*frmSec, true);
  // A swap's price is in points, and may be zero or negative.
  frmPrice->RequireValue = rvNotNull;
  frmPrice->SetNegativeAllowed(true);
  frmPositionSWAP->SetBasePriceEditable(true);
  TdlgNegdealBase::FormCreate();
}

void TdlgTransNegdealSwap::BeforeExecute(TVynParams& params) {
  TOrderAccount::BeforeExecute(params);
}

TdlgComplexBase::TdlgComplexBase(const TTransDialogArgs& args, bool counterparty)
    : TdlgMarkedBuySell(args), fBuyPrompt(sBuyPrompt), fSellPrompt(sSellPrompt) {
  if (counterparty) frmTrdAccFirm = Add<TfrmTransElemFirm>("frmTrdAccFirm");
  IterationOrder = ioTabOrder;
}

void TdlgComplexBase::FormCreate() {
  frmPrice->SetHidePriceInfo(true);
  frmQty->ShowFaceValue = true;
  const QString ownFirm = Manager()->FirmID();
  if (frmTrdAccFirm) {
    frmTrdAccFirm->FirmIDName = "CPFIRMID";
    frmTrdAccFirm->SetClearingFirmID(ownFirm);
  } else {
    // Between two accounts of the firm the deal is entered from its second direction alone.
    BuySell->removeTab(0);
  }
  frmTarget->TrdAccName = "CPACCOUNT";
  frmTarget->BrokerRefName = "CPBROKERREF";
  frmTarget->ClientCodeName = "CPCLIENTCODE";
  if (!Market() || !Market()->Options.Has(kmoSettleCode)) RemoveFrame(frmSettleCode);
  frmCommission->IsNegdeal = true;
  TdlgMarkedBuySell::FormCreate();
  ConfirmationOverridable = true;
  IndicateBuySell();
}

void TdlgComplexBase::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgMarkedBuySell::FrameChanged(frame, sender);
  if (frmTrdAccFirm && sender == frmTrdAccFirm->Lookup()) frmTarget->SetFirmID(frmTrdAccFirm->GetFirmID());
}

void TdlgComplexBase::GatherParams(TVynParams& params) {
  TdlgMarkedBuySell::GatherParams(params);
  if (!frmTrdAccFirm) {
    const QString firm = frmTarget->FirmID().isEmpty() ? Manager()->FirmID() : frmTarget->FirmID();
    params.Put("CPFIRMID", firm).SetVisible(false);
  }
}

void TdlgComplexBase::IndicateBuySell() {
  TdlgMarkedBuySell::IndicateBuySell();
  const bool selling = GetDirection() == SellingDirection();
  frmSource->Box()->setTitle(selling ? fSellPrompt : fBuyPrompt);
  frmTarget->Box()->setTitle(selling ? fBuyPrompt : fSellPrompt);
}

TdlgTransNegdealComplex::TdlgTransNegdealComplex(const TTransDialogArgs& args, bool counterparty)
    : TdlgComplexBase(args, counterparty) {
  SetCaption("Enter Complex Negdeal");
  Ok->setText("Enter Negdeal");
  TransactionName = DefaultTransName();
  SetContent(Column{frmSec, frmPrice, frmQty, frmMatchRef, frmSource, frmTrdAccFirm, frmTarget, frmSettleCode,
                    frmSettleInfo, frmCalcProvision, frmCommission, frmNegdealValueValidator});
}

QString TdlgTransNegdealComplex::ConfirmPrompt() {
  return ConfirmNegdealComplex();
}

void TdlgTransNegdealComplex::FormCreate() {
  AcceptDealInstruments(*frmSec, false);
  // Over the counter every deal has the central counterparty on its other side.
  ExcludeBoards(*frmSec, {"OTCT", "OTCF"});
  TdlgComplexBase::FormCreate();
}

void TdlgTransNegdealComplex::SecurityChanged(TVynRecord* secRow) {
  TdlgComplexBase::SecurityChanged(secRow);
  ApplyFixingRules(*frmPrice, secRow);
}

void TdlgTransNegdealComplex::BeforeExecute(TVynParams& params) {
  PutFixingPrice(params);
}

TdlgTransNegdealSwapComplex::TdlgTransNegdealSwapComplex(const TTransDialogArgs& args, bool counterparty)
    : TdlgComplexBase(args, counterparty) {
  SetCaption("Enter SWAP Complex Negdeal");
  Ok->setText("Enter Negdeal");
  TransactionName = DefaultTransName();
  BuyTab->setText("Sell/Buy");
  SellTab->setText("Buy/Sell");
  SetContent(Column{frmSec, frmPrice, frmYield, frmQty, frmPositionSWAP, frmSettleCode, frmSource, frmTrdAccFirm,
                    frmTarget, frmMatchRef, frmSettleInfo, frmCalcProvision, frmCommission});
}

QString TdlgTransNegdealSwapComplex::ConfirmPrompt() {
  return ConfirmNegdealSWAPComplex();
}

void TdlgTransNegdealSwapComplex::FormCreate() {
  AcceptDealInstruments(*frmSec, true);
  frmPrice->RequireValue = rvNotNull;
  frmPrice->SetNegativeAllowed(true);
  frmPositionSWAP->SetBasePriceEditable(true);
  TdlgComplexBase::FormCreate();
}

const TTransactionDialogClass& NegdealDialogClass(QChar instrumentType, TDialogMode mode) {
  const bool swap = instrumentType == u'W';
  if (mode == dmEnter && CXProfile().DualOrderDialogs) {
    return swap ? ClassOf<TdlgDualNegdealSwap>() : ClassOf<TdlgDualNegdeal>();
  }
  return swap ? ClassOf<TdlgTransNegdealSwap>() : ClassOf<TdlgTransNegdeal>();
}

}  // namespace salvent
