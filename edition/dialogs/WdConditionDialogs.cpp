#include "edition/dialogs/WdConditionDialogs.h"

#include <QLabel>
#include <QRegularExpression>

#include "edition/dialogs/NegdealDialogs.h"
#include "edition/dialogs/elements/TransElemCuFirmFrame.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "market/accounts/OrderAccount.h"
#include "market/rules/Boards.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/TransElemAccountFrames.h"
#include "ui/transactions/frames/TransElemCondPriceFrame.h"
#include "ui/transactions/frames/TransElemCpFirmFrame.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {
namespace {

constexpr TText ConfirmWdOrders{"ConfirmWdOrders", "withdraw orders"};
constexpr TText ConfirmWdNegdeals{"ConfirmWdNegdeals", "withdraw negdeals"};
constexpr TText ConfirmNegdealsReject{"ConfirmNegdealsReject", "reject negdeals"};
constexpr TText SwapTabs{"TransOrderSwap", "BuySell.Tabs.Strings", "Sell/Buy\nBuy/Sell"};
constexpr TText FirmPrompt{"TransElemCpFirm", "FirmPrompt", "Firm:"};

/// The board methods of orders, of orders at the auction's price, and of deals.
constexpr std::int64_t OrderMethodsMask = 0x1000003;
constexpr std::int64_t NegdealMethodsMask = 0x4;

const QColor NeutralColor{0xF5, 0xF5, 0xF5};

}  // namespace

void TdlgWdConditionBase::FormCreate() {
  frmSec->EnableEmptyLookups = true;
  Again->hide();
  TdlgMarkedBuySell::FormCreate();
  RepeatLink->hide();
  SaveBuySellList = {BuyTab->text(), SellTab->text()};
  SwapBuySellList = SwapTabs().split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts);
  On(WdBuySell, &QCheckBox::toggled, &TdlgWdConditionBase::WdBuySellClick);
}

void TdlgWdConditionBase::DisplayParams(TVynParams& params) {
  TdlgMarkedBuySell::DisplayParams(params);
  const QChar side = First(params.Get("BUYSELL"));
  WdBuySell->setChecked(side != u'B' && side != u'S');
  WdBuySellClick();
}

void TdlgWdConditionBase::WdBuySellClick() {
  // Both directions: no tab is the chosen one.
  BuySell->setEnabled(!WdBuySell->isChecked());
  IndicateBuySell();
}

void TdlgWdConditionBase::IndicateBuySell() {
  TdlgMarkedBuySell::IndicateBuySell();
  if (!WdBuySell->isChecked()) return;
  // Both directions take the colour of neither.
  for (int index = 0; index < BuySell->count(); ++index) BuySell->setTabIcon(index, {});
  SetBackColor(BuySellPanel, NeutralColor);
}

void TdlgWdConditionBase::SecurityChanged(TVynRecord* secRow) {
  TdlgMarkedBuySell::SecurityChanged(secRow);
  const QStringList& captions = secRow && IsSwapInstrument(secRow) ? SwapBuySellList : SaveBuySellList;
  for (int index = 0; index < std::min<int>(BuySell->count(), captions.size()); ++index) {
    BuySell->setTabText(index, captions[index]);
  }
}

void TdlgWdConditionBase::GatherParams(TVynParams& params) {
  TdlgMarkedBuySell::GatherParams(params);
  if (WdBuySell->isChecked()) params.Put("BUYSELL", " ");
}

bool TdlgWdConditionBase::Confirm(const TVynParams& params) {
  return ConfirmTransaction(this, Prompt(), TransactionName, params, GetConfirmFlags());
}

void TdlgWdConditionBase::DropIfDisabled(TVynParams& params, const TfrmBaseTransaction* element, const QString& name) {
  if (!element || !element->FrameEnabled() || VarToStr(params.Get(name)).trimmed().isEmpty()) params.Delete(name);
}

TdlgTransWdOrders::TdlgTransWdOrders(const TTransDialogArgs& args) : TdlgWdConditionBase(args) {
  SetCaption("Withdraw Orders by Condition");
  TransactionName = DefaultTransName();
  Ok->setText("Withdraw Orders");
  SetContent(Column{frmSec, WdBuySell, frmCondPrice, frmTrader, frmFirm, frmTrdAcc});
}

QString TdlgTransWdOrders::ConfirmPrompt() {
  return ConfirmWdOrders();
}

void TdlgTransWdOrders::FormCreate() {
  const TKelmaMessage* withdrawal = Manager()->FindTransaction("WD_ORDERS");
  fWdClientCode = withdrawal && withdrawal->Input.Find("CLIENTCODE");
  frmSec->OrderMethods().Add(OrderMethodsMask, mmAnyBitSet);
  frmFirm->CpFirmIdName = "FIRMID";
  frmFirm->RequireValue = rvAny;
  frmFirm->findChild<QLabel*>("CpFirm")->setText(FirmPrompt());
  frmTrader->TraderIdName = "TRADERID";
  frmTrdAcc->NoDefaults = true;
  if (TOrderAccount::ClientCodesInUse(*this)) {
    frmTrdAcc->ClientLookup()->setEnabled(fWdClientCode);
    // A reference is no condition.
    frmTrdAcc->ReferenceLookup()->hide();
    frmTrdAcc->findChild<QLabel*>("Ref")->hide();
  } else {
    RemoveFrame(frmTrdAcc);
  }
  TdlgWdConditionBase::FormCreate();
}

void TdlgTransWdOrders::DisplayParams(TVynParams& params) {
  TdlgWdConditionBase::DisplayParams(params);
  // A member withdraws the orders of its own firm.
  frmFirm->SetFrameEnabled(IsAdministrator());
}

void TdlgTransWdOrders::SecurityChanged(TVynRecord* secRow) {
  TdlgWdConditionBase::SecurityChanged(secRow);
  const TFixing fixing = IsFixingSecurity(secRow);
  frmCondPrice->SetNegativeAllowed((secRow && IsSwapInstrument(secRow)) || (fixing.Fixing && fixing.Wapv));
}

bool TdlgTransWdOrders::InputAccepted() const {
  // A board without a security, or a security without a board, names nothing.
  return !Executing() && CurrentBoard().isEmpty() == CurrentSec().isEmpty();
}

void TdlgTransWdOrders::GatherParams(TVynParams& params) {
  TdlgWdConditionBase::GatherParams(params);
  if (CurrentBoard().isEmpty()) {
    params.Delete("SECBOARD");
    params.Delete("SECCODE");
  }
  DropIfDisabled(params, frmTrader, frmTrader->TraderIdName);
  DropIfDisabled(params, frmFirm, frmFirm->CpFirmIdName);
  if (!frmTrdAcc || !frmTrdAcc->Lookup()->CurrentRow()) params.Delete("ACCOUNT");
  if (!fWdClientCode || !frmTrdAcc || VarToStr(frmTrdAcc->ClientLookup()->KeyValue()).isEmpty())
    params.Delete("CLIENTCODE");
  params.Delete("BROKERREF");
  // A price condition without a price is none.
  if (!params.Find("PRICE") || !VarAssigned(params.Get("PRICE"))) params.Delete("CONDITION");
}

TdlgTransWdNegdeals::TdlgTransWdNegdeals(const TTransDialogArgs& args) : TdlgWdConditionBase(args) {
  SetCaption("Withdraw Negdeals by Condition");
  TransactionName = DefaultTransName();
  Ok->setText("Withdraw Orders");
  SetContent(Column{frmSec, WdBuySell, frmTrader, frmCpFirm});
}

QString TdlgTransWdNegdeals::ConfirmPrompt() {
  return ConfirmWdNegdeals();
}

void TdlgTransWdNegdeals::FormCreate() {
  frmSec->OrderMethods().Add(NegdealMethodsMask, mmAnyBitSet);
  ExcludeBoards(*frmSec, {"RFSM"});
  frmCpFirm->CpFirmIdName = "FIRMID";
  frmCpFirm->RequireValue = rvAny;
  TdlgWdConditionBase::FormCreate();
}

void TdlgTransWdNegdeals::DisplayParams(TVynParams& params) {
  fSentRecv = params.Get("SENTRECV");
  const QString sentRecv = VarToStr(fSentRecv);
  // The sent deals are the user's; the received ones come from a firm.
  frmTrader->SetFrameEnabled(sentRecv == "S");
  frmCpFirm->SetFrameEnabled(sentRecv != "S");
  if (sentRecv == "R") {
    HelpContext = 20430;
  } else if (sentRecv != "S") {
    frmCpFirm->findChild<QLabel*>("CpFirm")->setText(fFirmCaption);
  }
  TdlgWdConditionBase::DisplayParams(params);
}

bool TdlgTransWdNegdeals::InputAccepted() const {
  return !Executing() && (!CurrentBoard().isEmpty() || CurrentSec().isEmpty());
}

void TdlgTransWdNegdeals::GatherParams(TVynParams& params) {
  TdlgWdConditionBase::GatherParams(params);
  if (CurrentSec().isEmpty()) {
    params.Delete("SECBOARD");
    params.Delete("SECCODE");
    if (!CurrentBoard().isEmpty()) params.Put("BOARDID", CurrentBoard());
  }
  DropIfDisabled(params, frmTrader, frmTrader->TraderIdName);
  DropIfDisabled(params, frmCpFirm, frmCpFirm->CpFirmIdName);
  params.Put("SENTRECV", fSentRecv).SetVisible(false);
}

TdlgTransRejectNegdeals::TdlgTransRejectNegdeals(const TTransDialogArgs& args) : TdlgTransWdNegdeals(args) {
  SetCaption(Translate("TransRejectNegdeals", "Caption", "Reject Negdeals by Condition"));
  WdBuySell->setText(Translate("TransRejectNegdeals", "WdBuySell.Caption", "Reject buy and sell orders"));
  Ok->setText(Translate("TransRejectNegdeals", "Ok.Caption", "Reject Orders"));
}

QString TdlgTransRejectNegdeals::ConfirmPrompt() {
  return ConfirmNegdealsReject();
}

bool TdlgTransRejectNegdeals::Confirm(const TVynParams& params) {
  return ConfirmTransaction(this, Prompt(), TransactionName, params, {});
}

}  // namespace salvent
