#include "ui/transactions/frames/TransElemValueFrame.h"

#include <QApplication>

#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/frames/TransElemPriceOptionFrames.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText ValueToQtyCaption{"TransElemValue", "ValueToQty.Caption", "-> qty"};
constexpr TText ValueToQtyHint{"TransElemValue", "ValueToQty.Hint", "Calculate quantity from value"};
constexpr TText ValueToPriceCaption{"TransElemValue", "ValueToPrice.Caption", "-> price"};
constexpr TText ValueToPriceHint{"TransElemValue", "ValueToPrice.Hint", "Calculate price from value"};

}  // namespace

TfrmTransElemValueBase::TfrmTransElemValueBase(QWidget* owner) : TfrmBaseTransElem(owner) {
  PercentValuePrompt = ValueAndAccrued();
  edValue->SetMaxLength(16);
  edValue->setEnabled(false);
  edValue->SetFormat(nefFixed);
  edValue->SetOptions({neoNoSpin});
  edValue->SetPrecision(2);
  edValue->FitLargest();
  SetLayout(Column{Field(TotalValue, edValue), Field(nullptr, Currency)});
}

void TfrmTransElemValueBase::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  SetTextColor(Currency, InfoFontColor());
}

void TfrmTransElemValueBase::InitializeControls() {
  IsActionClient = true;
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  fQtyFrame = dialog->FindFrame<TfrmTransElemQtyBase>();
  fQty = fQtyFrame ? fQtyFrame->QtyEdit() : nullptr;
  fPriceFrame = dialog->FindFrame<TfrmTransElemPriceBase>();
  fPrice = fPriceFrame ? fPriceFrame->PriceEdit() : nullptr;
  fHiddenQtyFrame = dialog->FindFrame<TfrmTransElemHidden>();
  fHiddenQty = fHiddenQtyFrame ? fHiddenQtyFrame->HiddenEdit() : nullptr;
  fSettleCodeFrame = dialog->FindFrame<TfrmTransElemSettleCode>();
  fOrderValueFrame = dialog->FindFrame<TfrmTransElemOrderValue>();
  fByCpPriceFrame = dialog->FindFrame<TfrmTransElemByCpPrice>();
  sMoneyValuePrompt = TotalValue->text();
  sCurrencyPrompt = Currency->text();
  Currency->clear();
}

void TfrmTransElemValueBase::SetPriceFrame(TfrmTransElemPriceBase* frame) {
  if (frame == fPriceFrame) return;
  fPriceFrame = frame;
  fPrice = frame ? frame->PriceEdit() : nullptr;
  QuantityToValue();
}

void TfrmTransElemValueBase::SetQtyFrame(TfrmTransElemQtyBase* frame) {
  if (frame == fQtyFrame) return;
  fQtyFrame = frame;
  fQty = frame ? frame->QtyEdit() : nullptr;
  QuantityToValue();
}

void TfrmTransElemValueBase::SetHiddenQtyFrame(TfrmTransElemHidden* frame) {
  if (frame == fHiddenQtyFrame) return;
  fHiddenQtyFrame = frame;
  fHiddenQty = frame ? frame->HiddenEdit() : nullptr;
  QuantityToValue();
}

void TfrmTransElemValueBase::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  CanFillPrice = fPrice && fPrice->isEnabled();
  CanFillQty = fQty && fQty->isEnabled();
  HasValidPrice = ValidPrice();
  HasValidQty = fQty && fQty->Valid() && fQty->IsPositive();
  IsEmptyPrice = CanFillPrice && !ValidPriceValue(true);
  IsEmptyQty = CanFillQty && !fQty->Valid();
  if (Dialog()->Executing()) return;
  const bool enabled =
      FrameEnabled() && Dialog()->CurrentSecRow() && ((CanFillQty && HasValidPrice) || (CanFillPrice && HasValidQty));
  edValue->setEnabled(enabled);
  TotalValue->setEnabled(enabled);
}

void TfrmTransElemValueBase::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (!frame) return;
  const std::initializer_list<const TfrmBaseTransaction*> sources{fPriceFrame,      fQtyFrame,        fHiddenQtyFrame,
                                                                  fSettleCodeFrame, fOrderValueFrame, fByCpPriceFrame};
  if (std::ranges::find(sources, frame) != sources.end()) QuantityToValue();
}

bool TfrmTransElemValueBase::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  TdlgBaseTE* dialog = Dialog();
  if (!OwnVisible(this) || dialog->Mode() == dmPacket) return true;
  QuantityToValue();
  if (!edValue->Valid()) return true;
  const bool valid = dialog->ValidateParameter(ValidationName, edValue->AsFixed(), params);
  if (!valid && CanFocus(edValue)) edValue->setFocus();
  return valid;
}

void TfrmTransElemValueBase::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  if (secRow) {
    Currency->setText(Format(sCurrencyPrompt, secRow->Format("CURRENCYID")));
    const bool percent = FindColumn(secRow->Table(), "QUOTEBASIS") && secRow->AsChar("QUOTEBASIS") == u'F';
    TotalValue->setText(percent ? PercentValuePrompt : sMoneyValuePrompt);
  } else {
    Currency->clear();
  }
  QuantityToValue();
}

std::int64_t TfrmTransElemValueBase::GetExtraQuantity() const {
  return ExtraQuantity + (fHiddenQty && fHiddenQty->Valid() ? fHiddenQty->AsInteger() : 0);
}

QString TfrmTransElemValueBase::GetSettleCode() const {
  if (fSettleCodeFrame && fSettleCodeFrame->CurrentRow()) return VarToStr(fSettleCodeFrame->Lookup()->KeyValue());
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  return secRow && FindColumn(secRow->Table(), "SETTLECODE") ? secRow->AsString("SETTLECODE") : QString();
}

double TfrmTransElemValueBase::CalcOrderValue(std::int64_t quantity, double price) const {
  return Dialog()->Market()->QuantityToValue(Dialog()->CurrentSecRow(), quantity + GetExtraQuantity(), price,
                                             GetSettleCode(), CalculationRule);
}

bool TfrmTransElemValueBase::ValidPriceValue(bool allowZero) const {
  if (fPrice && fPrice->Valid()) return allowZero || !fPrice->IsZero();
  if (fPrice && !fPrice->placeholderText().isEmpty()) return true;
  const TKelmaIface* market = Dialog()->Market();
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  if (fByCpPriceFrame && fByCpPriceFrame->Checked() && market && secRow) {
    if (const std::optional<TFixed> price = market->SecuritiesTable->HasCounterPrice(secRow)) {
      return allowZero || price->Value != 0;
    }
  }
  return false;
}

TFixed TfrmTransElemValueBase::GetPriceValue() const {
  if (fPrice && fPrice->Valid()) return fPrice->AsFixed();
  if (fPrice && !fPrice->placeholderText().isEmpty()) return StrToFixedDef(fPrice->placeholderText(), {});
  const TKelmaIface* market = Dialog()->Market();
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  if (fByCpPriceFrame && fByCpPriceFrame->Checked() && market && secRow) {
    return market->SecuritiesTable->HasCounterPrice(secRow).value_or(TFixed());
  }
  return {};
}

bool TfrmTransElemValueBase::QuantityToValue() {
  if (Enabled() && Dialog()->CurrentSecRow() && fQty && fQty->Valid() && ValidPrice()) {
    // A value beyond the box, as of a huge quantity at a high price, shows as none rather than as the largest that the
    // box holds.
    const double value = CalcOrderValue(fQty->AsInteger(), FixedToDouble(GetPriceValue()));
    edValue->WithinLimits(value) ? edValue->SetAsDouble(value) : edValue->Clear();
    return true;
  }
  if (fOrderValueFrame && fOrderValueFrame->ValueEdit()->Valid()) {
    edValue->SetAsFixed(fOrderValueFrame->ValueEdit()->AsFixed());
  } else {
    edValue->Clear();
  }
  return false;
}

void TfrmTransElemValueBase::ValueToPrice() {
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  if (!secRow || !edValue->Valid() || !fQty || !fQty->Valid() || !fPrice) return;
  const double price = Dialog()->Market()->ValueToPrice(
      secRow, edValue->AsDouble(), fQty->AsInteger() + GetExtraQuantity(), GetSettleCode(), CalculationRule);
  fPrice->SetAsDouble(price);
  fPrice->setFocus();
  QuantityToValue();
}

void TfrmTransElemValueBase::ValueToQuantity() {
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  if (!secRow || !edValue->Valid() || !fQty || !fPrice) return;
  const std::int64_t quantity = Dialog()->Market()->ValueToQuantity(
      secRow, edValue->AsDouble(), FixedToDouble(GetPriceValue()), GetSettleCode(), CalculationRule);
  fQty->SetAsInteger(quantity - GetExtraQuantity());
  fQty->setFocus();
  QuantityToValue();
}

TfrmTransElemValue::TfrmTransElemValue(QWidget* owner) : TfrmTransElemValueBase(owner) {
  ValueToQty->setFocusPolicy(Qt::NoFocus);
  ValueToQty->setToolTip(ValueToQtyHint());
  SetLayout(Column{Field(TotalValue, Row{edValue, ValueToQty}), Field(nullptr, Currency)});
  WhenClicked(ValueToQty, &TfrmTransElemValue::ValueToQtyClick);
  On(qApp, &QApplication::focusChanged, [this](QWidget* old, QWidget* now) {
    // A typed value that was not turned into a quantity or price gives way to the computed one.
    if (old == edValue && now != ValueToQty && now != edValue && OnLiveDialog() && Dialog()->ControlsInitialized()) {
      QuantityToValue();
    }
  });
}

void TfrmTransElemValue::InitializeColors() {
  TfrmTransElemValueBase::InitializeColors();
  edValue->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemValue::UpdateEnabledState() {
  TfrmTransElemValueBase::UpdateEnabledState();
  if (HasValidPrice && (IsEmptyQty || (CanFillQty && !CanFillPrice)) && fCalculateValueToPrice) {
    fCalculateValueToPrice = false;
    ValueToQty->setText(ValueToQtyCaption());
    ValueToQty->setToolTip(ValueToQtyHint());
  } else if (HasValidQty && (IsEmptyPrice || (CanFillPrice && !CanFillQty)) && !fCalculateValueToPrice) {
    fCalculateValueToPrice = true;
    ValueToQty->setText(ValueToPriceCaption());
    ValueToQty->setToolTip(ValueToPriceHint());
  }
  if (!Dialog()->Executing()) ValueToQty->setEnabled(edValue->isEnabled() && edValue->Valid());
}

void TfrmTransElemValue::ValueToQtyClick() {
  fCalculateValueToPrice ? ValueToPrice() : ValueToQuantity();
}

bool TfrmTransElemValue::EnterPressed(QWidget* focused) {
  if (focused != edValue || !ValueToQty->isEnabled()) return false;
  ValueToQtyClick();
  return true;
}

}  // namespace salvent
