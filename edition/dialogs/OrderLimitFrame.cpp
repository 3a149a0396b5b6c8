#include "edition/dialogs/OrderLimitFrame.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/MoneyFormat.h"
#include "risk/calculator/Money.h"
#include "risk/positions/OrderRisk.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"

namespace salvent {
namespace {

constexpr TText RiskDataLoading{"RiskDataLoading", "risk data are loading"};
constexpr TText NoLimit{"NoLimit", "no limit"};
constexpr TText MaxQtyHint{"MaxQtyHint", "The largest quantity that the single limit allows"};

QString Money(double value) {
  return FormatMoney(Currency(value), 2);
}

}  // namespace

TfrmTransElemCommission::TfrmTransElemCommission(QWidget* owner) : TfrmBaseTransElem(owner) {
  MaxQty->setToolTip(MaxQtyHint());
  MaxQty->setFocusPolicy(Qt::NoFocus);
  for (QLabel* figure : {laLimitBefore, laLimitAfter, laCommission}) {
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  auto* arrow = Add<QLabel>("LimitArrow", QString(u'\u2192'));
  // Room for a limit in the billions, so that the figures don't shift as they change.
  SetLayout(Column{
      Field(Limit, salvent::Row{MinWidth(laLimitBefore, 16), arrow, MinWidth(laLimitAfter, 16), Stretch(), MaxQty}),
      Field(Commission, MinWidth(laCommission, 16))});
  WhenClicked(MaxQty, &TfrmTransElemCommission::MaxQtyClick);
}

void TfrmTransElemCommission::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  fQtyFrame = Dialog()->FindFrame<TfrmTransElemQtyBase>();
  RegisterAsActionClient();
  Clear();
}

void TfrmTransElemCommission::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame != this) fPending = true;
}

void TfrmTransElemCommission::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  fPending = true;
}

void TfrmTransElemCommission::BuySellChanged(QChar direction) {
  TfrmBaseTransElem::BuySellChanged(direction);
  fPending = true;
}

void TfrmTransElemCommission::UpdateActions() {
  IOrderRisk* risk = OrderRisk();
  MaxQty->setEnabled(risk && fQtyFrame && !Dialog()->Executing() && Dialog()->CurrentSecRow());
  if (!fPending || Dialog()->Executing()) return;
  fPending = false;
  Recalculate();
}

TVynParams TfrmTransElemCommission::OrderParams() const {
  TVynParams params;
  Dialog()->GatherParams(params);
  if (!params.Find("FIRMID") && Dialog()->Manager()) params.Put("FIRMID", Dialog()->Manager()->FirmID());
  return params;
}

void TfrmTransElemCommission::Clear() {
  ++fGeneration;
  for (QLabel* figure : {laLimitBefore, laLimitAfter, laCommission}) figure->clear();
}

void TfrmTransElemCommission::Recalculate() {
  Clear();
  IOrderRisk* risk = OrderRisk();
  if (!risk || !Dialog()->CurrentSecRow()) return;
  // Until the risk tables are in, the figures are unknown, which is not the same as unlimited.
  if (!risk->Ready()) {
    laLimitBefore->setText(RiskDataLoading());
    fPending = true;
    return;
  }
  const TVynParams params = OrderParams();
  std::optional<TRMOrder> order = risk->CreateOrder(params);
  if (!order) return;
  TOrderLimits limits;
  if (order->Qty > 0 && risk->CalculateOrderSingleLimit(this, *order, limits)) {
    laLimitBefore->setText(Money(limits.Current));
    laLimitAfter->setText(Money(limits.Planned));
    SetTextColor(laLimitAfter, limits.Planned < 0 ? QColor(Qt::red) : palette().color(QPalette::WindowText));
  }
  if (order->Qty > 0 && risk->CanQueryCommission(false)) {
    const std::uint64_t asked = fGeneration;
    risk->QueryCommission(rfNormal, false, params, this, [this, asked](std::optional<double> commission) {
      if (asked == fGeneration) ShowCommission(commission);
    });
  }
}

void TfrmTransElemCommission::ShowCommission(std::optional<double> commission) {
  laCommission->setText(commission ? Money(*commission) : QString());
}

void TfrmTransElemCommission::MaxQtyClick() {
  IOrderRisk* risk = OrderRisk();
  if (!risk || !fQtyFrame) return;
  std::optional<TRMOrder> order = risk->CreateOrder(OrderParams());
  if (!order) return;
  std::int64_t quantity = 0;
  if (!risk->CalculateMaxOrderQty(this, *order, quantity)) return;
  if (quantity >= MAX_QTY) {
    laLimitAfter->setText(NoLimit());
    return;
  }
  fQtyFrame->QtyEdit()->SetAsInteger(quantity);
  Dialog()->FrameChanged(fQtyFrame, fQtyFrame->QtyEdit());
  fPending = true;
}

}  // namespace salvent
