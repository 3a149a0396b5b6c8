#include "edition/dialogs/DualBaseDialog.h"

#include <QBoxLayout>

#include "edition/dialogs/MarkedBuySellDialog.h"
#include "edition/dialogs/elements/TransElemCcpTradeTypeFrame.h"
#include "edition/dialogs/elements/TransElemClientRefFrame.h"
#include "edition/dialogs/elements/TransElemPriceCFrame.h"
#include "edition/dialogs/elements/TransElemQtyCFrame.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaIface.h"
#include "foundation/utils/Utils.h"
#include "market/elements/TransElemRmCheckFrames.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/settings/CXSettings.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/layout/ReadingOrder.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"

namespace salvent {
namespace {

/// The BUYSELL of each mode.
constexpr char16_t BSM[] = {u' ', u'B', u'S'};

const QColor NeutralBoxColor{0xF5, 0xF5, 0xF5};

/// Restores a value when the scope ends, also by an exception.
template <class T>
class TSwitchedOff {
public:
  TSwitchedOff(T& value, T during) : fValue(value), fSaved(std::exchange(value, during)) {}
  ~TSwitchedOff() { fValue = fSaved; }
  Q_DISABLE_COPY_MOVE(TSwitchedOff)

private:
  T& fValue;
  T fSaved;
};

/// The box layout at any depth of `layout` that holds the widget itself.
QBoxLayout* LayoutHolding(QLayout* layout, const QWidget* widget) {
  if (!layout) return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0) return box;
  for (int i = 0; i < layout->count(); ++i) {
    if (QBoxLayout* found = LayoutHolding(layout->itemAt(i)->layout(), widget)) return found;
  }
  return nullptr;
}

}  // namespace

TdlgDualBase::TdlgDualBase(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  Ok->setText("Buy and Sell");
  for (QPushButton* button : {Buy, Sell}) {
    WhenClicked(button, [this, button] { BuyClick(button); });
  }
}

void TdlgDualBase::SetSides(const TLayoutItem& above, const TLayoutItems& buyExtras, const TLayoutItems& sellExtras,
                            const TLayoutItem& below) {
  const auto side = [](TFrame* price, TFrame* qty, const TLayoutItems& extras, TFrame* firm, TFrame* clientRef,
                       TFrame* trdAcc, QCheckBox* withdraw, QPushButton* send) {
    TLayoutItems items{price, qty};
    items.insert(items.end(), extras.begin(), extras.end());
    items.insert(items.end(), {firm, clientRef, trdAcc, Stretch(), salvent::Row{withdraw, Stretch(), send}});
    return Column(items);
  };
  SetContent(Column{above,
                    salvent::Row{Inside(BuyBox, side(frmPriceBuy, frmQtyBuy, buyExtras, frmTrdAccFirmBuy,
                                                     frmClientRefBuy, frmTrdAccBuy, WithdrawBuy, Buy)),
                                 Inside(SellBox, side(frmPriceSell, frmQtySell, sellExtras, frmTrdAccFirmSell,
                                                      frmClientRefSell, frmTrdAccSell, WithdrawSell, Sell))},
                    frmCcpTradeType, below});
}

void TdlgDualBase::FormCreate() {
  fCloseOnSuccess = CloseOnSuccess = CXProfile().CloseOnSuccess;
  fFutureShowSuccess = !CXProfile().AsyncTransactions;
  const bool administrator = IsAdministrator();
  WithdrawParamNames = {"BUYSELL", "SECBOARD", "SECCODE", administrator ? "USERFIRMID=FIRMID" : "FIRMID"};
  for (TfrmTransElemQtyC* qty : {frmQtyBuy, frmQtySell}) qty->ShowFaceValue = true;
  frmQtyBuy->SetDirection(u'B');
  frmQtySell->SetDirection(u'S');
  // Where orders name clients, the broker's reference holds none; elsewhere each side's account is its firm's default.
  if (TOrderAccount::ClientCodesInUse(*this)) {
    RemoveFrame(frmClientRefBuy);
    RemoveFrame(frmClientRefSell);
  }
  if (!frmCcpTradeType->Supported()) RemoveFrame(frmCcpTradeType);
  if (AccountBuy.Prepare(*this, frmTrdAccBuy, frmTrdAccFirmBuy)) frmTrdAccBuy = nullptr;
  if (AccountSell.Prepare(*this, frmTrdAccSell, frmTrdAccFirmSell)) frmTrdAccSell = nullptr;
  TdlgBaseTE::FormCreate();
  AccountBuy.Start(*this);
  AccountSell.Start(*this);
  SetBackColor(BuyBox, ShellServices().GetEntryColor(u'B', NeutralBoxColor));
  SetBackColor(SellBox, ShellServices().GetEntryColor(u'S', NeutralBoxColor));
}

void TdlgDualBase::DoShow() {
  TdlgBaseTE::DoShow();
  if (CXProfile().ShowQuantityFirst != fPQExchanged) SwapPriceAndQuantity();
}

void TdlgDualBase::SettingsChanged() {
  TdlgBaseTE::SettingsChanged();
  fCloseOnSuccess = CloseOnSuccess = CXProfile().CloseOnSuccess;
  fFutureShowSuccess = !CXProfile().AsyncTransactions;
  if (CXProfile().ShowQuantityFirst != fPQExchanged) SwapPriceAndQuantity();
}

void TdlgDualBase::SwapPriceAndQuantity() {
  if (!CanSwapPQ) return;
  for (QGroupBox* box : {BuyBox, SellBox}) {
    auto* price = FindNearestFrame<TfrmTransElemPriceBase>(box);
    auto* qty = FindNearestFrame<TfrmTransElemQtyBase>(box);
    QBoxLayout* column = price ? LayoutHolding(box->layout(), price) : nullptr;
    if (!price || !qty || !column) continue;
    const int first = column->indexOf(price);
    const int second = column->indexOf(qty);
    if (first < 0 || second < 0) continue;
    // The one above takes the other's place, and the tab order follows.
    QWidget* upper = first < second ? static_cast<QWidget*>(price) : qty;
    QWidget* lower = first < second ? static_cast<QWidget*>(qty) : price;
    column->removeWidget(upper);
    column->removeWidget(lower);
    column->insertWidget(std::min(first, second), lower);
    column->insertWidget(std::max(first, second), upper);
  }
  SetTabOrder(FocusableControls(this));
  fPQExchanged = !fPQExchanged;
}

QGroupBox* TdlgDualBase::BoxOf(TBuySellMode mode) const {
  return mode == bsBuy ? BuyBox : mode == bsSell ? SellBox : nullptr;
}

bool TdlgDualBase::ShouldIterate(const TfrmBaseTransaction& frame, TFrameCode code) const {
  if (fBuySellMode == bsBoth || code == TFrameCode::SecurityChanged) return true;
  // The other side's box is left out.
  const QGroupBox* other = BoxOf(fBuySellMode == bsBuy ? bsSell : bsBuy);
  return !other->isAncestorOf(&frame);
}

bool TdlgDualBase::InputAccepted() const {
  const bool accounts =
      (fBuySellMode == bsSell || AccountBuy.Ready()) && (fBuySellMode == bsBuy || AccountSell.Ready());
  return accounts && TdlgBaseTE::InputAccepted();
}

void TdlgDualBase::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTE::FrameChanged(frame, sender);
  // The member an administrator enters the orders for clears the accounts of both sides; each side chooses its firm.
  for (TOrderAccount* account : {&AccountBuy, &AccountSell}) {
    if (sender == frmMember->FirmLookup()) account->SetMemberFirm(frmMember->FirmID());
    account->FrameChanged(sender);
  }
}

bool TdlgDualBase::InputAcceptedFor(TBuySellMode mode) const {
  const TSwitchedOff<TBuySellMode> side(fBuySellMode, mode);
  return InputAccepted();
}

void TdlgDualBase::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  const bool idle = !Executing();
  Buy->setEnabled(idle && InputAcceptedFor(bsBuy));
  Sell->setEnabled(idle && InputAcceptedFor(bsSell));
}

void TdlgDualBase::DisplayParams(TVynParams& params) {
  // Parameters with a direction fill only that side.
  const QChar side = Initializing() ? First(params.Get("BUYSELL")) : QChar();
  const TSwitchedOff<TBuySellMode> mode(fBuySellMode, side == u'B' ? bsBuy : side == u'S' ? bsSell : bsBoth);
  TdlgBaseTE::DisplayParams(params);
}

void TdlgDualBase::GatherParams(TVynParams& params) {
  if (fBuySellMode == bsBoth) throw EInvalidOperation("That shouldn`t have ever happened!");
  TdlgBaseTE::GatherParams(params);
  params.Put("BUYSELL", QString(BSM[static_cast<int>(fBuySellMode)]));
  (fBuySellMode == bsBuy ? AccountBuy : AccountSell).GatherParams(params);
}

TConfirmFlags TdlgDualBase::GetConfirmFlags() const {
  return OverriddenConfirmFlags(TdlgBaseTE::GetConfirmFlags(), CurrentBoard(), CurrentSec());
}

void TdlgDualBase::PreExecute(const QString& transName, TVynParams& params) {
  TdlgBaseTE::PreExecute(transName, params);
  fIsConfirmed = true;
  const QCheckBox* withdraw = fBuySellMode == bsBuy ? WithdrawBuy : WithdrawSell;
  if (!withdraw->isChecked() || !withdraw->isEnabled()) return;
  TVynParams withdrawal;
  for (const QString& entry : WithdrawParamNames) {
    const QString name = entry.section(u'=', 0, 0);
    const TVynParam* param = params.Find(name);
    if (!param) continue;
    withdrawal.Put(entry.contains(u'=') ? entry.section(u'=', 1) : name, param->Value());
  }
  // Its outcome is not waited for: the side's own transaction follows it in the queue.
  Manager()->Execute(WithdrawTransaction, withdrawal, {this, [](TKelmaJob&) {}});
}

void TdlgDualBase::BuyClick(QPushButton* sender) {
  // The side's answer comes later, and closes the dialog after a success as the profile says.
  const TSwitchedOff<bool> closing(CloseOnSuccess, false);
  const TSwitchedOff<TBuySellMode> mode(fBuySellMode, sender == Buy ? bsBuy : bsSell);
  EnterOrder();
}

void TdlgDualBase::OkClick() {
  fSellPending = true;
  BuyClick(Buy);
  // The buy side was declined, invalid or cancelled: the sell side is offered at once.
  if (fSellPending && !fIsConfirmed) {
    fSellPending = false;
    BuyClick(Sell);
  }
}

void TdlgDualBase::OnTransactionExecuted(TKelmaJob& job) {
  ShowSuccess = fFutureShowSuccess;
  {
    // OK closes the dialog only after its second side.
    const TSwitchedOff<bool> closing(CloseOnSuccess, fCloseOnSuccess && !fSellPending);
    TdlgBaseTE::OnTransactionExecuted(job);
  }
  if (job.Success) ++fGoodResults;
  fIsConfirmed = false;
  if (fSellPending) {
    fSellPending = false;
    // The sell side starts once the buy side's answer has been handled, whatever it was.
    CallLater(this, [this] { BuyClick(Sell); });
  }
}

}  // namespace salvent
