#include "edition/dialogs/elements/TransElemCommissionFrame.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "market/members/TransElemMemberFrame.h"
#include "risk/calculator/Money.h"
#include "risk/positions/OrderCalculator.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/frames/TransElemTrdAccFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr char Section[] = "TransElemCommission";
constexpr TText LoadingPrompt{Section, "LoadingPrompt", "calculating..."};
constexpr TText NotSupported{Section, "NotSupported", "calculation n/a"};

const QColor NegativeMoneyColor{0x80, 0x00, 0x00};

/// Room for a limit in the billions, so that the figures don't shift as they change.
constexpr int FigureWidth = 16;

}  // namespace

TfrmTransElemCommission::TfrmTransElemCommission(QWidget* owner) : TfrmBaseTransElem(owner) {
  CalcCommission->setAutoRaise(true);
  CalcCommission->setIcon(Images().Icon(imgCalculator));
  CalcCommission->setToolTip("Calculate order commission and single limit required");
  CalcCommission->setFocusPolicy(Qt::NoFocus);
  // Each figure stands right-aligned under its caption.
  for (QLabel* label : {Commission, lbCommission, LimitDelta, lbLimitDelta, LimitAfter, lbLimitAfter}) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  SetLayout(Inside(CommissionBox, Grid{{Commission, LimitDelta, LimitAfter, CalcCommission},
                                       {MinWidth(lbCommission, FigureWidth), MinWidth(lbLimitDelta, FigureWidth),
                                        MinWidth(lbLimitAfter, FigureWidth)}}));
  WhenClicked(CalcCommission, &TfrmTransElemCommission::CalcCommissionClick);
}

void TfrmTransElemCommission::InitializeControls() {
  RegisterAsActionClient();
  TfrmBaseTransElem::InitializeControls();
  fLoadingPrompt = LoadingPrompt();
  fNotSupported = NotSupported();
  fTrdAccFrame = Dialog()->FindNearestFrame<TfrmTransElemTrdAcc>(parentWidget());
  UpdateCommission(true);
}

IRMOrderCalculator* TfrmTransElemCommission::Calculator() const {
  return Dialog()->FindNearestFrame<IRMOrderCalculator>(parentWidget());
}

void TfrmTransElemCommission::UpdateCommission(bool clear) {
  const IRMOrderCalculator* calculator = Dialog()->Executing() ? nullptr : Calculator();
  const bool canCommission = calculator && calculator->CanCalculate(rmCommission);
  const bool canLimit = calculator && calculator->CanCalculate(rmSingleLimit);
  CalcCommission->setEnabled(canCommission || canLimit);
  for (QLabel* control : {Commission, lbCommission}) control->setEnabled(canCommission);
  for (QLabel* control : {LimitDelta, lbLimitDelta, LimitAfter, lbLimitAfter}) control->setEnabled(canLimit);
  if (!clear) return;
  ClearContent("-");
  fCommissionPending = fSingleLimitPending = false;
}

void TfrmTransElemCommission::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  UpdateCommission(true);
}

void TfrmTransElemCommission::BuySellChanged(QChar direction) {
  TfrmBaseTransElem::BuySellChanged(direction);
  UpdateCommission(true);
}

void TfrmTransElemCommission::CalcCommissionClick() {
  ClearContent(fLoadingPrompt);
  fCommissionPending = fSingleLimitPending = true;
}

void TfrmTransElemCommission::UpdateActions() {
  TfrmBaseTransElem::UpdateActions();
  UpdateCommission(false);
  if (!CalcCommission->isEnabled()) return;
  if (fCommissionPending) CalculateCommission();
  // The limit waits for the risk tables, and for an account whose firm's limit the order takes.
  const IOrderRisk* risk = OrderRisk();
  const bool accountChosen = !fTrdAccFrame || fTrdAccFrame->Lookup()->CurrentRow();
  if (fSingleLimitPending && risk && risk->Ready() && accountChosen) CalculateSingleLimit();
}

TVynParams TfrmTransElemCommission::CommissionParams() const {
  TVynParams params;
  TdlgBaseTE& dialog = *Dialog();
  dialog.GatherParams(params);
  const auto* member = dialog.FindNearestFrame<TfrmTransElemMember>(parentWidget());
  if (const TVynParam* firm = params.Find("TRDACCFIRMID")) {
    params.Put("FIRMID", firm->Value());
  } else if (member && OwnVisible(member)) {
    params.Put("FIRMID", member->FirmID());
  } else if (!params.Find("FIRMID") && dialog.Manager()) {
    params.Put("FIRMID", dialog.Manager()->FirmID());
  }
  params.Put("ISOPENREPO", VarToStr(params.Get("ISOPENREPO")).toUpper() == "Y" ? "Y" : " ");
  return params;
}

void TfrmTransElemCommission::CalculateCommission() {
  fCommissionPending = false;
  IOrderRisk* risk = OrderRisk();
  const IRMOrderCalculator* calculator = Calculator();
  if (!risk || !calculator || !calculator->CanCalculate(rmCommission)) return;
  if (!risk->CanQueryCommission(IsNegdeal)) {
    UpdateText(lbCommission, fNotSupported);
    return;
  }
  TVynParams params = CommissionParams();
  if (OnCommissionQuery) OnCommissionQuery(*this, params);
  const std::uint64_t asked = fGeneration;
  const bool sent = risk->QueryCommission(RepoMode, IsNegdeal, params, this, [this, asked](auto commission) {
    if (asked == fGeneration) CommissionLoaded(commission);
  });
  if (!sent) UpdateText(lbCommission, fNotSupported);
}

void TfrmTransElemCommission::CommissionLoaded(std::optional<double> commission) {
  if (commission) {
    fCommission = *commission;
    fCommissionGot = true;
  } else {
    UpdateText(lbCommission, fNotSupported);
  }
  UpdateContent();
}

void TfrmTransElemCommission::CalculateSingleLimit() {
  fSingleLimitPending = false;
  IRMOrderCalculator* calculator = Calculator();
  if (!calculator || !calculator->CanCalculate(rmSingleLimit)) return;
  const std::optional<TRMOrder> order = calculator->CreateOrder(false);
  TOrderLimits limits;
  if (order && calculator->CalculateSingleLimit(&*order, limits)) {
    fLimitDelta = limits.Current - limits.Planned;
    fPlannedLimit = limits.Planned;
    fCommissionAffects = limits.CommissionAffects;
    fSingleLimitGot = true;
    UpdateContent();
  } else {
    UpdateText(lbLimitDelta, fNotSupported);
    UpdateText(lbLimitAfter, fNotSupported);
  }
}

void TfrmTransElemCommission::UpdateContent() {
  if (fCommissionGot) UpdateMoney(lbCommission, fCommission);
  if (fSingleLimitGot) {
    UpdateMoney(lbLimitDelta, fLimitDelta);
    UpdateMoney(lbLimitAfter, fCommissionAffects ? fPlannedLimit - fCommission : fPlannedLimit);
  }
}

void TfrmTransElemCommission::ClearContent(const QString& text) {
  ++fGeneration;
  fCommission = fLimitDelta = fPlannedLimit = 0;
  fCommissionGot = fSingleLimitGot = fCommissionAffects = false;
  for (QLabel* figure : {lbCommission, lbLimitDelta, lbLimitAfter}) {
    if (figure->isEnabled() || text == "-") UpdateText(figure, text);
  }
}

void TfrmTransElemCommission::UpdateText(QLabel* label, const QString& text) {
  SetTextColor(label, InfoFontColor());
  label->setText(text);
}

void TfrmTransElemCommission::UpdateMoney(QLabel* label, double value) {
  SetTextColor(label, value < 0 ? NegativeMoneyColor : QColor(Qt::black));
  label->setText(MoneyToDisplayStr(value, true, 2));
}

}  // namespace salvent
