#include "ui/transactions/frames/TransElemPricePMLFrame.h"

#include "engine/jobs/MessageJobs.h"
#include "store/VynData.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/frames/ClickableText.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr char UpperHint[] = "Upper price limit.\nClick to fill \"Price\" field with this value.";
constexpr char LowerHint[] = "Lower price limit.\nClick to fill \"Price\" field with this value.";
constexpr char PriceLimitsHint[] = "Get price limits";
/// No security has it, so that nothing shows before the first question.
constexpr char NothingAsked[] = "-";

}  // namespace

TfrmTransElemPricePML::TfrmTransElemPricePML(QWidget* owner) : TfrmTransElemPriceA(owner) {
  PriceLimits->setIcon(Images().Icon(imgLimits));
  PriceLimits->setToolTip(PriceLimitsHint);
  PriceLimits->setAutoRaise(true);
  PriceLimits->setFocusPolicy(Qt::NoFocus);
  lbUpper->setToolTip(UpperHint);
  lbLower->setToolTip(LowerHint);
  Accrued->hide();
  SetLayout(Row{Column{Field(Max, lbUpper), Field(Price, Row{Width(edPrice, 12), PriceLimits}), Field(Min, lbLower)},
                Space(), Quotes()});
  WhenClicked(PriceLimits, &TfrmTransElemPricePML::PriceLimitsClick);
}

void TfrmTransElemPricePML::InitializeColors() {
  TfrmTransElemPriceA::InitializeColors();
  SetTextColor(Max, InfoFontColor());
  SetTextColor(Min, InfoFontColor());
}

void TfrmTransElemPricePML::UpdateEnabledState() {
  TfrmTransElemPriceA::UpdateEnabledState();
  UpdateLimits();
  if (fYieldFrame) fYieldFrame->SetFrameEnabled(edPrice->isEnabled());
}

void TfrmTransElemPricePML::InitializeControls() {
  TfrmTransElemPriceA::InitializeControls();
  fYieldFrame = Dialog()->FindNearestFrame<TfrmTransElemSwapYield>(this);
  LastSB = LastSC = LastSE = NothingAsked;
  const TAction* action = HasShellServices() ? ShellServices().FindAction("PriceLimits") : nullptr;
  PriceLimits->setVisible(action && action->isVisible());
  sNotDefined = lbUpper->text();
  sSavedLowerHint = lbLower->toolTip();
  sSavedUpperHint = lbUpper->toolTip();
  fLimits = std::make_unique<TPriceMoveLimit>();
  UpdateLimits();
}

void TfrmTransElemPricePML::FinalizeControls() {
  TfrmTransElemPriceA::FinalizeControls();
  fLimits.reset();
}

void TfrmTransElemPricePML::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmTransElemPriceA::FrameChanged(frame, sender);
  if (frame && frame == SettleCodeFrame) RefreshPriceInfo();
}

void TfrmTransElemPricePML::RefreshPriceInfo() {
  UpdateLimits();
  TfrmTransElemPriceA::RefreshPriceInfo();
}

TVynRecord* TfrmTransElemPricePML::GetPMLSecRow() const {
  return Dialog()->CurrentSecRow();
}

Variant TfrmTransElemPricePML::CurrentSettleCode() const {
  return SettleCodeFrame ? SettleCodeFrame->Lookup()->KeyValue() : Variant(Null);
}

void TfrmTransElemPricePML::PriceLimitsClick() {
  const TVynRecord* row = GetPMLSecRow();
  if (!row || !fLimits) return;
  LastSB = row->GetDataN("SECBOARD");
  LastSC = row->GetDataN("SECCODE");
  LastSE = CurrentSettleCode();
  fLimits->Query(LastSB, LastSC, LastSE, Null, Null, Null, Null,
                 {this,
                  [this](TKelmaJob& job) {
                    if (!fLimits) return;
                    fLimits->Get(&job.As<TKelmaLoadTableJob>());
                    // The user may have chosen another security while the answer was on its way.
                    const TVynParams* params = job.As<TKelmaLoadTableJob>().Params();
                    const TVynRecord* current = GetPMLSecRow();
                    if (params && current && params->Get("SECBOARD") == current->GetDataN("SECBOARD") &&
                        params->Get("SECCODE") == current->GetDataN("SECCODE")) {
                      PriceLimitsLoaded();
                    }
                  }},
                 0);
  if (OnShowPriceLimits) OnShowPriceLimits(LastSB, LastSC, LastSE);
}

void TfrmTransElemPricePML::PriceLimitsLoaded() {
  DisplayLimit(lbLower, fLimits->Lower, sSavedLowerHint);
  DisplayLimit(lbUpper, fLimits->Upper, sSavedUpperHint);
  Min->show();
  Max->show();
  if (fYieldFrame) {
    fYieldFrame->DisplayLimit(false, fLimits->Lower);
    fYieldFrame->DisplayLimit(true, fLimits->Upper);
  }
  UpdateLimits();
}

void TfrmTransElemPricePML::DisplayLimit(QLabel* text, const Variant& value, const QString& hint) {
  if (!VarAssigned(value)) {
    ShowUndefinedLimit(text, sNotDefined);
  } else {
    const double price = value.ToDouble();
    text->setText(OnFormatPrices(GetPMLSecRow(), {&price, 1}));
    text->setToolTip(hint);
    SetTextColor(text, NavyColor);
    MakePriceLink(text);
  }
  text->show();
}

bool TfrmTransElemPricePML::Asked(const TVynRecord* secRow) const {
  return secRow && secRow->GetDataN("SECBOARD") == LastSB && secRow->GetDataN("SECCODE") == LastSC &&
         (!SettleCodeFrame || VarToStr(CurrentSettleCode()) == VarToStr(LastSE));
}

void TfrmTransElemPricePML::UpdateLimits() {
  const TVynRecord* row = GetPMLSecRow();
  const bool button = !PriceLimits->isHidden();
  if (!Dialog()->Executing()) {
    PriceLimits->setEnabled(button && row && Enabled() &&
                            (!SettleCodeFrame || SettleCodeFrame->Lookup()->RowIndex() >= 0));
  }
  const bool show = row && button && Enabled() && Asked(row);
  for (QWidget* control : std::initializer_list<QWidget*>{lbLower, lbUpper, Min, Max}) control->setVisible(show);
  if (fYieldFrame) fYieldFrame->ShowLimits(show);
}

}  // namespace salvent
