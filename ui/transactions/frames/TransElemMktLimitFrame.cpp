#include "ui/transactions/frames/TransElemMktLimitFrame.h"

#include "engine/UlmarManager.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr char Choices[] = " LM";
constexpr char ChoicesVWAP[] = " LMW";
constexpr char ChoicesWLIM[] = " LW";
constexpr char RemainderChoices[] = "  WN";
constexpr char RemainderChoicesBOC[] = "  WNB";
constexpr char SplitChoices[] = " SO";

// Order methods of a board.
constexpr std::int64_t MarketOrders = 0x1;
constexpr std::int64_t LimitOrders = 0x2;
constexpr std::int64_t WithdrawRemainder = 0x20;
constexpr std::int64_t OnePrice = 0x80;
constexpr std::int64_t SplitPrice = 0x100;
constexpr std::int64_t FillOrKill = 0x200;
constexpr std::int64_t QueueRemainder = 0x2000;
constexpr std::int64_t AveragePrice = 0x1000000;
constexpr std::int64_t BookOrCancel = 0x100000000;

/// Whether the board's order methods allow a choice: any does while they are unknown.
bool Allows(std::int64_t orderMethods, std::int64_t method) {
  return orderMethods == 0 || (orderMethods & method) != 0;
}

bool HasMarket(const TdlgBaseTE& dialog, TVynMarketType market) {
  const TUlmarManager& manager = *dialog.Manager();
  return manager.Market() && manager.MarketType().Has(market);
}

/// Checks the group's button again, or the next enabled one when it has been disabled.
void Recheck(QWidget* group) {
  TdlgBase::SetRadioGroupItemIndex(group, std::max(CheckedRadioButton(group), 0), true);
}

/// A choice that the board doesn't allow gives way to the first that it does.
void DisplayChoice(QWidget* group, const QString& choices, const TVynParams& params, const char* name) {
  SetupRadioGroup(group, choices, params.Find(name), FirstEnabledRadioButton(group));
  Recheck(group);
}

}  // namespace

TfrmTransElemMktLimit::TfrmTransElemMktLimit(QWidget* owner) : TfrmBaseTransElem(owner) {
  OptionLimit->setChecked(true);
  SetLayout(Inside(MktLimit, Column{OptionLimit, OptionMarket}));
  for (QRadioButton* button : {OptionLimit, OptionMarket}) {
    On(button, &QRadioButton::toggled, [this, button](bool checked) {
      if (checked) ReportChange(button);
    });
  }
}

void TfrmTransElemMktLimit::SetButtonEnabled(int index, bool enabled) {
  fButtonDisabled.at(index) = !enabled;
  UpdateButtons();
}

QChar TfrmTransElemMktLimit::OrderType() const {
  return CheckedChoice(MktLimit, Choices);
}

void TfrmTransElemMktLimit::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  SetEnabled(FrameEnabled() && Dialog()->IsEntering());
  UpdateButtons();
}

void TfrmTransElemMktLimit::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  UpdateEnabledState();
}

void TfrmTransElemMktLimit::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateButtons();
}

void TfrmTransElemMktLimit::UpdateButtons() {
  if (Dialog()->Executing()) return;
  DoUpdateButtons(Dialog()->CurrentOrderMethods());
  Recheck(MktLimit);
}

void TfrmTransElemMktLimit::DoUpdateButtons(std::int64_t orderMethods) {
  OptionLimit->setEnabled(Enabled() && LimitEnabled() && Allows(orderMethods, LimitOrders));
  OptionMarket->setEnabled(Enabled() && MarketEnabled() && Allows(orderMethods, MarketOrders));
}

void TfrmTransElemMktLimit::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  DisplayChoice(MktLimit, Choices, params, "MKTLIMIT");
}

void TfrmTransElemMktLimit::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Add("MKTLIMIT", QString(OrderType()));
}

TfrmTransElemMktLimitVWAP::TfrmTransElemMktLimitVWAP(QWidget* owner) : TfrmTransElemMktLimit(owner) {
  SetLayout(Inside(MktLimit, Column{OptionLimit, OptionMarket, OptionWaPrice}));
  On(OptionWaPrice, &QRadioButton::toggled, [this](bool checked) {
    if (checked) ReportChange(OptionWaPrice);
  });
}

QChar TfrmTransElemMktLimitVWAP::OrderType() const {
  return CheckedChoice(MktLimit, ChoicesVWAP);
}

void TfrmTransElemMktLimitVWAP::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  DisplayChoice(MktLimit, ChoicesVWAP, params, "MKTLIMIT");
}

void TfrmTransElemMktLimitVWAP::DoUpdateButtons(std::int64_t orderMethods) {
  TfrmTransElemMktLimit::DoUpdateButtons(orderMethods);
  OptionWaPrice->setEnabled(Enabled() && WaPriceEnabled() && Allows(orderMethods, AveragePrice));
}

TfrmTransElemMktLimitWLIM::TfrmTransElemMktLimitWLIM(QWidget* owner) : TfrmTransElemMktLimit(owner) {
  OptionAbsolute->setChecked(true);
  SetLayout(
      Row{Inside(MktLimit, Column{OptionLimit, OptionMarket}), Inside(WLIM, Column{OptionAbsolute, OptionAverage})});
  for (QRadioButton* button : {OptionLimit, OptionMarket}) {
    On(button, &QRadioButton::toggled, [this](bool checked) {
      if (checked) UpdateWLIMButtons(Dialog()->CurrentOrderMethods());
    });
  }
  for (QRadioButton* button : {OptionAbsolute, OptionAverage}) {
    On(button, &QRadioButton::toggled, [this, button](bool checked) {
      if (checked) ReportChange(button);
    });
  }
}

QChar TfrmTransElemMktLimitWLIM::OrderType() const {
  const QChar type = TfrmTransElemMktLimit::OrderType();
  return type == u'L' && CheckedRadioButton(WLIM) > 0 ? QChar(u'W') : type;
}

void TfrmTransElemMktLimitWLIM::DisplayParams(TVynParams& params) {
  TfrmTransElemMktLimit::DisplayParams(params);
  // "W" is a limit at the average price.
  if (const TVynParam* type = params.Find("MKTLIMIT"); type && VarToStr(type->Value()).startsWith(u'W')) {
    TdlgBase::SetRadioGroupItemIndex(MktLimit, 0);
  }
  DisplayChoice(WLIM, ChoicesWLIM, params, "MKTLIMIT");
  UpdateWLIMButtons(Dialog()->CurrentOrderMethods());
}

void TfrmTransElemMktLimitWLIM::DoUpdateButtons(std::int64_t orderMethods) {
  TfrmTransElemMktLimit::DoUpdateButtons(orderMethods);
  UpdateWLIMButtons(orderMethods);
}

void TfrmTransElemMktLimitWLIM::UpdateWLIMButtons(std::int64_t orderMethods) {
  const bool enabled = Enabled() && CheckedRadioButton(MktLimit) == 0 && Allows(orderMethods, AveragePrice);
  OptionAbsolute->setEnabled(enabled);
  OptionAverage->setEnabled(enabled);
  TdlgBase::SetRadioGroupItemIndex(WLIM, enabled ? std::max(CheckedRadioButton(WLIM), 0) : 0);
}

TfrmTransElemImmCancel::TfrmTransElemImmCancel(QWidget* owner) : TfrmBaseTransElem(owner) {
  OptionQueue->setChecked(true);
  SetLayout(Inside(ImmCancel, Column{OptionQueue, OptionWithdraw, OptionImmCancel, OptionBookCancel}));
  for (QRadioButton* button : {OptionQueue, OptionWithdraw, OptionImmCancel, OptionBookCancel}) {
    On(button, &QRadioButton::toggled, [this, button](bool checked) {
      if (checked) ReportChange(button);
    });
  }
}

void TfrmTransElemImmCancel::SetButtonEnabled(int index, bool enabled) {
  fButtonDisabled.at(index) = !enabled;
  UpdateButtons();
}

QChar TfrmTransElemImmCancel::OrderType() const {
  return CheckedChoice(ImmCancel, ShowBOC ? RemainderChoicesBOC : RemainderChoices);
}

void TfrmTransElemImmCancel::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  SetEnabled(FrameEnabled() && Dialog()->IsEntering());
  UpdateButtons();
}

void TfrmTransElemImmCancel::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  fMarketLimitFrame = Dialog()->FindFrame<TfrmTransElemMktLimit>();
  if (!ShowBOC && OptionBookCancel) {
    delete std::exchange(OptionBookCancel, nullptr);
  }
  UpdateEnabledState();
}

void TfrmTransElemImmCancel::UpdateButtons() {
  TdlgBaseTE* dialog = Dialog();
  if (dialog->Executing() || !dialog->ControlsInitialized()) return;
  const std::int64_t methods = dialog->CurrentOrderMethods();
  const QChar type = fMarketLimitFrame ? fMarketLimitFrame->OrderType() : QChar(u' ');
  const bool isMarket = type == u'M';
  const bool isAvgCurrency = type == u'W' && HasMarket(*dialog, mktCurrency);
  const bool enabled = Enabled();
  OptionQueue->setEnabled(enabled && KeepRemainderEnabled() && Allows(methods, QueueRemainder) && !isAvgCurrency);
  OptionWithdraw->setEnabled(enabled && WithdrawRemainderEnabled() && Allows(methods, WithdrawRemainder) && !isMarket);
  OptionImmCancel->setEnabled(enabled && FillOrKillEnabled() && Allows(methods, FillOrKill));
  if (OptionBookCancel) {
    OptionBookCancel->setEnabled(enabled && BOCEnabled() && Allows(methods, BookOrCancel) && !isMarket);
  }
  Recheck(ImmCancel);
}

void TfrmTransElemImmCancel::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  DisplayChoice(ImmCancel, ShowBOC ? RemainderChoicesBOC : RemainderChoices, params, "IMMCANCEL");
}

void TfrmTransElemImmCancel::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Add("IMMCANCEL", QString(OrderType()));
}

void TfrmTransElemImmCancel::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame && frame == fMarketLimitFrame) UpdateButtons();
}

void TfrmTransElemImmCancel::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateButtons();
}

TfrmTransElemSplitFlag::TfrmTransElemSplitFlag(QWidget* owner) : TfrmBaseTransElem(owner) {
  OptionSplit->setChecked(true);
  SetLayout(Inside(Split, Column{OptionSplit, OptionOnePrice}));
  for (QRadioButton* button : {OptionSplit, OptionOnePrice}) {
    On(button, &QRadioButton::toggled, [this, button](bool checked) {
      if (checked) ReportChange(button);
    });
  }
}

void TfrmTransElemSplitFlag::SetButtonEnabled(int index, bool enabled) {
  fButtonDisabled.at(index) = !enabled;
  UpdateButtons();
}

QChar TfrmTransElemSplitFlag::OrderType() const {
  return CheckedChoice(Split, SplitChoices);
}

void TfrmTransElemSplitFlag::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  SetEnabled(FrameEnabled() && Dialog()->IsEntering());
  UpdateButtons();
}

void TfrmTransElemSplitFlag::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  fMarketLimitFrame = Dialog()->FindFrame<TfrmTransElemMktLimit>();
  UpdateEnabledState();
}

void TfrmTransElemSplitFlag::UpdateButtons() {
  TdlgBaseTE* dialog = Dialog();
  if (dialog->Executing() || !dialog->ControlsInitialized()) return;
  const std::int64_t methods = dialog->CurrentOrderMethods();
  const QChar type = fMarketLimitFrame ? fMarketLimitFrame->OrderType() : QChar(u'L');
  const bool suitable = type == u'L' || (type == u'W' && HasMarket(*dialog, mktEquities));
  OptionSplit->setEnabled(Enabled() && SplitEnabled() && Allows(methods, SplitPrice));
  OptionOnePrice->setEnabled(Enabled() && OnePriceEnabled() && Allows(methods, OnePrice) && suitable);
  Recheck(Split);
}

void TfrmTransElemSplitFlag::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  DisplayChoice(Split, SplitChoices, params, "SPLITFLAG");
}

void TfrmTransElemSplitFlag::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Add("SPLITFLAG", QString(OrderType()));
}

void TfrmTransElemSplitFlag::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame && frame == fMarketLimitFrame) UpdateButtons();
}

void TfrmTransElemSplitFlag::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateButtons();
}

}  // namespace salvent
