#include "ui/transactions/frames/TransElemBuySellFrame.h"

#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr char Choices[] = " BS";

}  // namespace

TfrmTransElemBuySell::TfrmTransElemBuySell(QWidget* owner) : TfrmBaseTransElem(owner) {
  SetLayout(Field(Operation, Inside(BuySell, Row{OptionBuy, OptionSell}, 0)));
  WhenChanged({OptionBuy, OptionSell}, &TfrmTransElemBuySell::IndicateBuySell);
}

QChar TfrmTransElemBuySell::Direction() const {
  return CheckedChoice(BuySell, Choices);
}

bool TfrmTransElemBuySell::CanToggle() const {
  return BuySell->isEnabled();
}

void TfrmTransElemBuySell::Toggle() {
  TdlgBase::SetRadioGroupItemIndex(BuySell, (CheckedRadioButton(BuySell) + 1) % 2);
}

void TfrmTransElemBuySell::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetEnabled(Dialog()->IsEntering());
}

void TfrmTransElemBuySell::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  SetupRadioGroup(BuySell, Choices, params.Find("BUYSELL"));
  IndicateBuySell();
}

void TfrmTransElemBuySell::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Put("BUYSELL", Direction());
}

void TfrmTransElemBuySell::IndicateBuySell() {
  if (!DontColorize) SetBackColor(Dialog(), EntryColor(Direction()));
}

}  // namespace salvent
