#include "ui/transactions/frames/TransElemMktLimitFrame.h"

#include <QKeyEvent>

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
void DisplayChoice(QWidget* group, const QString& choices, const TVynParams& params, const QString& name) {
  SetupRadioGroup(group, choices, params.Find(name), FirstEnabledRadioButton(group));
  Recheck(group);
}

}  // namespace

TfrmTransElemMktLimit::TfrmTransElemMktLimit(QWidget* owner) : TfrmBaseTransElem(owner) {
  OptionLimit->setChecked(true);
  SetLayout(Inside(MktLimit, Row{OptionLimit, OptionMarket}));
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
  for (QRadioButton* button : RadioButtons(MktLimit)) button->installEventFilter(this);
  UpdateEnabledState();
}

/// The arrow keys move the focus between the order types, as they would check them in another group: a market order
/// comes from a click or the space bar, never from a key meant to move on.
bool TfrmTransElemMktLimit::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QRadioButton*>(watched);
  if (!button || event->type() != QEvent::KeyPress) return TfrmBaseTransElem::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
  if (!back && key != Qt::Key_Right && key != Qt::Key_Down) return TfrmBaseTransElem::eventFilter(watched, event);
  const std::vector<QRadioButton*> buttons = RadioButtons(MktLimit);
  const auto at = std::ranges::find(buttons, button);
  if (at == buttons.end()) return false;
  const auto index = at - buttons.begin();
  for (auto step = 1; step < std::ssize(buttons); ++step) {
    const auto next = (index + (back ? -step : step) + std::ssize(buttons)) % std::ssize(buttons);
    if (CanFocus(buttons[next])) {
      buttons[next]->setFocus(Qt::TabFocusReason);
      break;
    }
  }
  return true;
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
  SetLayout(Inside(MktLimit, Row{OptionLimit, OptionMarket, OptionWaPrice}));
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

TfrmTransElemOrderOption::TfrmTransElemOrderOption(QWidget* owner, QString paramName, QString choices)
    : TfrmBaseTransElem(owner), fChoices(std::move(choices)), fParamName(std::move(paramName)) {}

void TfrmTransElemOrderOption::SetButtons(QGroupBox* group, std::initializer_list<QRadioButton*> buttons) {
  fGroup = group;
  (*buttons.begin())->setChecked(true);
  // Two to a row keeps the order dialogs low enough for a laptop's screen.
  std::vector<TLayoutItems> rows;
  for (QRadioButton* button : buttons) {
    if (rows.empty() || rows.back().size() == 2) rows.emplace_back();
    rows.back().push_back(button);
  }
  SetLayout(Inside(group, Grid(rows)));
  for (QRadioButton* button : buttons) {
    On(button, &QRadioButton::toggled, [this, button](bool checked) {
      if (checked) ReportChange(button);
    });
  }
}

void TfrmTransElemOrderOption::SetButtonEnabled(int index, bool enabled) {
  fButtonDisabled.at(index) = !enabled;
  UpdateButtons();
}

QChar TfrmTransElemOrderOption::OrderType() const {
  return CheckedChoice(fGroup, fChoices);
}

void TfrmTransElemOrderOption::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  SetEnabled(FrameEnabled() && Dialog()->IsEntering());
  UpdateButtons();
}

void TfrmTransElemOrderOption::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  fMarketLimitFrame = Dialog()->FindFrame<TfrmTransElemMktLimit>();
  UpdateEnabledState();
}

void TfrmTransElemOrderOption::UpdateButtons() {
  TdlgBaseTE* dialog = Dialog();
  if (dialog->Executing() || !dialog->ControlsInitialized()) return;
  DoUpdateButtons(dialog->CurrentOrderMethods(), fMarketLimitFrame ? fMarketLimitFrame->OrderType() : QChar());
  Recheck(fGroup);
}

void TfrmTransElemOrderOption::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  DisplayChoice(fGroup, fChoices, params, fParamName);
}

void TfrmTransElemOrderOption::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Add(fParamName, QString(OrderType()));
}

void TfrmTransElemOrderOption::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame && frame == fMarketLimitFrame) UpdateButtons();
}

void TfrmTransElemOrderOption::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateButtons();
}

TfrmTransElemImmCancel::TfrmTransElemImmCancel(QWidget* owner)
    : TfrmTransElemOrderOption(owner, "IMMCANCEL", RemainderChoicesBOC) {
  SetButtons(ImmCancel, {OptionQueue, OptionWithdraw, OptionImmCancel, OptionBookCancel});
}

void TfrmTransElemImmCancel::InitializeControls() {
  if (!ShowBOC && OptionBookCancel) {
    delete std::exchange(OptionBookCancel, nullptr);
    fChoices = RemainderChoices;
  }
  TfrmTransElemOrderOption::InitializeControls();
}

void TfrmTransElemImmCancel::DoUpdateButtons(std::int64_t methods, QChar type) {
  const bool isMarket = type == u'M';
  const bool isAvgCurrency = type == u'W' && HasMarket(*Dialog(), mktCurrency);
  const bool enabled = Enabled();
  OptionQueue->setEnabled(enabled && KeepRemainderEnabled() && Allows(methods, QueueRemainder) && !isAvgCurrency);
  OptionWithdraw->setEnabled(enabled && WithdrawRemainderEnabled() && Allows(methods, WithdrawRemainder) && !isMarket);
  OptionImmCancel->setEnabled(enabled && FillOrKillEnabled() && Allows(methods, FillOrKill));
  if (OptionBookCancel) {
    OptionBookCancel->setEnabled(enabled && BOCEnabled() && Allows(methods, BookOrCancel) && !isMarket);
  }
}

TfrmTransElemSplitFlag::TfrmTransElemSplitFlag(QWidget* owner)
    : TfrmTransElemOrderOption(owner, "SPLITFLAG", SplitChoices) {
  SetButtons(Split, {OptionSplit, OptionOnePrice});
}

void TfrmTransElemSplitFlag::DoUpdateButtons(std::int64_t methods, QChar type) {
  // Without a market/limit frame the order is a limit one.
  const bool suitable = type.isNull() || type == u'L' || (type == u'W' && HasMarket(*Dialog(), mktEquities));
  OptionSplit->setEnabled(Enabled() && SplitEnabled() && Allows(methods, SplitPrice));
  OptionOnePrice->setEnabled(Enabled() && OnePriceEnabled() && Allows(methods, OnePrice) && suitable);
}

}  // namespace salvent
