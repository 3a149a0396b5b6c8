#include "edition/dialogs/TransferDialogs.h"

#include "edition/dialogs/elements/TransElemCuFirmFrame.h"
#include "edition/dialogs/elements/TransElemQtyCFrame.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "market/elements/TransElemRmCheckFrames.h"
#include "market/members/TransElemMemberFrame.h"
#include "store/tables/VynRecord.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemSecFrame.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"

namespace salvent {
namespace {

constexpr TText ConfirmTransfer{"ConfirmTransfer", "transfer order"};
constexpr TText ConfirmRiskTransfer{"ConfirmRiskTransfer", "risk transfer order"};
constexpr TText sPosition{"TransTransfer", "Position", "Position to %s"};
constexpr TText sAssignment{"TransTransfer", "Assignment", "assign to"};
constexpr TText sWithdrawal{"TransTransfer", "Withdrawal", "withdraw"};

constexpr char sTransferBuyPrompt[] = " Assign to ";
constexpr char sTransferSellPrompt[] = " Withdraw from ";
constexpr char sRiskBuyPrompt[] = " Buy to account";
constexpr char sRiskSellPrompt[] = " Sell from account";
/// TRANSFERTYPE by the state of its box: the whole value, or what is available of it.
constexpr const char* sTransferTypes[] = {" ", "F"};

/// The board methods of transfers, and of negotiated deals.
constexpr std::int64_t TransferMethodsMask = 0x8;
constexpr std::int64_t NegdealMethodsMask = 0x4;
constexpr std::uint32_t MemberFirmType = 1;
/// The longest trading account that the engine takes.
constexpr int TrdAccLength = 12;
/// The part of a firm's identifier that its trading accounts begin with.
constexpr int FirmPrefixLength = 7;

}  // namespace

TdlgTransTransfer::TdlgTransTransfer(const TTransDialogArgs& args, bool member)
    : TdlgMarkedBuySell(args), fBuyPrompt(sTransferBuyPrompt), fSellPrompt(sTransferSellPrompt) {
  SetCaption("Enter Transfer Order");
  Ok->setText("Enter Transfer");
  TransactionName = TransactionFor(IsAdministrator());
  IterationOrder = ioTabOrder;
  BuyTab->setText("Assign");
  SellTab->setText("Withdraw");
  if (member) fTrdAccFirmFrame = Add<TfrmTransElemFirm>("frmTrdAccFirm");
  SetContent(Column{frmSec, frmMember, frmQty, frmValue, TransferType, frmSource, fTrdAccFirmFrame, frmTarget,
                    frmRmCheckUser, frmRmCheckAdmin});
}

QString TdlgTransTransfer::ConfirmPrompt() {
  return ConfirmTransfer();
}

QString TdlgTransTransfer::PositionPrompt(QChar direction) {
  if (direction == u'B') return sPosition(sAssignment());
  if (direction == u'S') return sPosition(sWithdrawal());
  return {};
}

void TdlgTransTransfer::FormCreate() {
  if (fTrdAccFirmFrame) {
    fTrdAccFirmFrame->FirmIDName = "CPFIRMID";
    fTrdAccFirmFrame->SetClearingFirmID(Manager()->FirmID());
  }
  frmSec->OrderMethods().Add(TransferMethodsMask, mmAnyBitSet);
  // An engine whose transfer takes a value moves an amount; another one a quantity.
  if (HasTransactionField("VALUE")) {
    RemoveFrame(frmQty);
    frmValue->ParamName = "VALUE";
  } else {
    RemoveFrame(frmValue);
    TransferType->hide();
  }
  frmTarget->TrdAccName = "CPACCOUNT";
  frmTarget->BrokerRefName = "CPBROKERREF";
  frmTarget->ClientCodeName = "CPCLIENTCODE";
  TdlgMarkedBuySell::FormCreate();
  if (!IsAdministrator() || frmRmCheckAdmin->isHidden()) RemoveFrame(frmRmCheckAdmin);
  if (frmRmCheckAdmin || frmRmCheckUser->isHidden()) {
    RemoveFrame(frmRmCheckUser);
  } else {
    // Only the board of transfers checks the limits of a member's transfer.
    frmRmCheckUser->SetFrameEnabled(false);
  }
  IndicateBuySell();
}

void TdlgTransTransfer::DisplayParams(TVynParams& params) {
  // A new transfer withdraws, unless the member's form or the parameters say otherwise.
  if (DialogClass().Meta == &TdlgTransTransfer::staticMetaObject && !params.Find("BUYSELL")) params.Put("BUYSELL", "S");
  TdlgMarkedBuySell::DisplayParams(params);
  if (!TransferType->isHidden()) TransferType->setChecked(First(params.Get("TRANSFERTYPE")) == u'F');
}

void TdlgTransTransfer::GatherParams(TVynParams& params) {
  TdlgMarkedBuySell::GatherParams(params);
  if (!fTrdAccFirmFrame) {
    const QString firm = frmTarget->FirmID().isEmpty() ? Manager()->FirmID() : frmTarget->FirmID();
    params.Put("CPFIRMID", firm).SetVisible(false);
  }
  if (!TransferType->isHidden()) {
    params.Put("TRANSFERTYPE", sTransferTypes[TransferType->isChecked() ? 1 : 0]).SetVisible(true);
  }
}

void TdlgTransTransfer::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgMarkedBuySell::FrameChanged(frame, sender);
  if (frmMember && sender == frmMember->FirmLookup()) {
    const QString firm = frmMember->FirmID().isEmpty() ? Manager()->FirmID() : frmMember->FirmID();
    frmSource->SetFirmID(firm);
    if (fTrdAccFirmFrame) {
      fTrdAccFirmFrame->SetClearingFirmID(firm);
      fTrdAccFirmFrame->SetFirmID(firm);
    } else {
      frmTarget->SetFirmID(firm);
    }
  } else if (fTrdAccFirmFrame && sender == fTrdAccFirmFrame->Lookup()) {
    frmTarget->SetFirmID(fTrdAccFirmFrame->GetFirmID());
  }
}

void TdlgTransTransfer::BoardChanged(TVynRecord* boardRow) {
  TdlgMarkedBuySell::BoardChanged(boardRow);
  if (frmRmCheckUser) frmRmCheckUser->SetFrameEnabled(boardRow && boardRow->AsString("BOARDID") == "TRAN");
}

void TdlgTransTransfer::IndicateBuySell() {
  TdlgMarkedBuySell::IndicateBuySell();
  const bool withdrawing = GetDirection() == u'S';
  frmSource->Box()->setTitle(withdrawing ? fSellPrompt : fBuyPrompt);
  frmTarget->Box()->setTitle(withdrawing ? fBuyPrompt : fSellPrompt);
}

TdlgTransTransferComplex::TdlgTransTransferComplex(const TTransDialogArgs& args) : TdlgTransTransfer(args, true) {
  SetCaption("Enter Transfer Order to Trading Member");
  fTrdAccFirmFrame->findChild<QLabel*>("Firm")->setText("Trading member:");
}

void TdlgTransTransferComplex::FormCreate() {
  if (Mode() != dmPacket) {
    if (!IsAdministrator()) fTrdAccFirmFrame->SetExcludeClearingFirm(true);
    frmTarget->SetTrdAccLevel(taclSecondAndThird);
  }
  TdlgTransTransfer::FormCreate();
}

void TdlgTransTransferComplex::SetupFocus() {
  TdlgTransTransfer::SetupFocus();
  if (fTrdAccFirmFrame && fTrdAccFirmFrame->Lookup()->isEnabled()) fTrdAccFirmFrame->Lookup()->setFocus();
}

TdlgTransRiskTransfer::TdlgTransRiskTransfer(const TTransDialogArgs& args)
    : TdlgMarkedBuySell(args), fBuyPrompt(sRiskBuyPrompt), fSellPrompt(sRiskSellPrompt) {
  SetCaption("Risk Transfer");
  Ok->setText("Transfer Risk");
  const bool supported = Manager()->FindTransaction("RISK_TRANSFER") != nullptr;
  TransactionName = supported ? "RISK_TRANSFER" : "COMPLEX_NEGDEAL";
  IterationOrder = ioTabOrder;
  TTextLimit::Set(edCpTrdAcc, TrdAccLength);
  On(edCpTrdAcc, &QLineEdit::textEdited, [this](const QString& text) {
    const int cursor = edCpTrdAcc->cursorPosition();
    edCpTrdAcc->setText(text.toUpper());
    edCpTrdAcc->setCursorPosition(cursor);
  });
  SetContent(Column{frmSec, frmQty, frmSource, Inside(frmTarget, Column{frmCpFirm, Field(CpTrdAcc, edCpTrdAcc)})});
}

QString TdlgTransRiskTransfer::ConfirmPrompt() {
  return ConfirmRiskTransfer();
}

void TdlgTransRiskTransfer::FormCreate() {
  frmSec->OrderMethods().Add(NegdealMethodsMask, mmAnyBitSet);
  frmSec->SecurityAccept = [](TVynView*, TVynRecord* row, bool& accept) { accept = accept && !IsSwapInstrument(row); };
  frmQty->ShowFaceValue = true;
  frmCpFirm->SetFirmTypeMask(MemberFirmType);
  TdlgMarkedBuySell::FormCreate();
  ConfirmationOverridable = true;
  IndicateBuySell();
}

void TdlgTransRiskTransfer::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgMarkedBuySell::FrameChanged(frame, sender);
  if (sender == frmCpFirm->Lookup()) {
    edCpTrdAcc->setPlaceholderText(VarToStr(frmCpFirm->Lookup()->KeyValue()).left(FirmPrefixLength));
  }
}

bool TdlgTransRiskTransfer::InputAccepted() const {
  return TdlgMarkedBuySell::InputAccepted() && !TTextLimit::Value(edCpTrdAcc->text()).isEmpty();
}

QWidget* TdlgTransRiskTransfer::EmptyRequiredBox() const {
  if (QWidget* box = TdlgMarkedBuySell::EmptyRequiredBox()) return box;
  return LeftEmpty(edCpTrdAcc) ? edCpTrdAcc : nullptr;
}

void TdlgTransRiskTransfer::GatherParams(TVynParams& params) {
  TdlgMarkedBuySell::GatherParams(params);
  params.Put("CPACCOUNT", TTextLimit::Value(edCpTrdAcc->text()));
}

void TdlgTransRiskTransfer::IndicateBuySell() {
  TdlgMarkedBuySell::IndicateBuySell();
  const bool selling = GetDirection() == u'S';
  frmSource->Box()->setTitle(selling ? fSellPrompt : fBuyPrompt);
  frmTarget->setTitle(selling ? fBuyPrompt : fSellPrompt);
}

}  // namespace salvent
