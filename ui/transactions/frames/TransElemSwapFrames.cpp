#include "ui/transactions/frames/TransElemSwapFrames.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/MoneyFormat.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/transactions/frames/ClickableText.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/framework/BaseTEBuySellDialog.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr int ValueWidth = 14;
constexpr char UpperRateHint[] = "Upper rate limit.\nClick to fill \"Rate\" field with this value.";
constexpr char LowerRateHint[] = "Lower rate limit.\nClick to fill \"Rate\" field with this value.";
constexpr TText NoPrice{"TransElemSwapYield", "NoPrice",
                        "%s gives no price: the swap's term or base rate is zero or unknown"};

QString Money(TFixed value) {
  return FixedToStr(value, FormatSettings(), true, 2);
}

/// The amount at the price, to the cent half up; one too large to count in cents within 64 bits, as that of the largest
/// quantity of a swap's lot, is rounded by as many digits more as it needs.
TFixed AtPrice(TFixed amount, double price) {
  return FixedMultiply(amount, ToFixed(price), 2, rmHalfUp);
}

/// A currency's caption in full: the layout gives its label the room that it needs.
void SetCaption(QLabel* label, const QString& caption) {
  label->setText(caption + u':');
}

}  // namespace

void FitValue(QLabel* text, const QString& value) {
  const QFontMetrics metrics(text->font());
  const int width = text->width();
  // As the label measures its text, whose glyphs may reach a pixel past their advance.
  const auto fits = [&](const QString& shown) {
    return std::max(metrics.horizontalAdvance(shown), metrics.boundingRect({}, text->alignment(), shown).width()) <=
           width;
  };
  const QChar separator = FormatSettings().DecimalSeparator;
  const bool exponent = value.contains(u'E');
  qsizetype point = value.indexOf(separator);
  if (point < 0 || exponent) point = value.size() + 1;
  QString shown = value;
  while (shown.size() > point && !fits(shown)) {
    shown.chop(1);
    // Dropping the first decimal drops the separator with it.
    if (shown.size() == point + 1) shown.chop(1);
  }
  if (!fits(shown)) shown.remove(FormatSettings().ThousandSeparator);
  if (!fits(shown) && !exponent) {
    // However narrow the text, one digit and the count of those replaced stay.
    const QString digits = shown;
    for (int k = 1; k < digits.size(); ++k) {
      shown = Format("%sE%d", digits.left(digits.size() - k), k);
      if (fits(shown)) break;
    }
  }
  text->setText(shown);
  text->setToolTip(shown == value ? QString() : value);
}

TfrmTransElemPositionSWAP::TfrmTransElemPositionSWAP(QWidget* owner) : TfrmBaseTransElem(owner) {
  edOriginPrice->SetFormat(nefFixed);
  edOriginPrice->setEnabled(false);
  edOriginPrice->hide();
  cbOriginPrice->hide();
  for (QLabel* value :
       {laOriginCurrency, laOriginRoubles, laOriginPrice, laEffectCurrency, laEffectRoubles, laEffectPrice}) {
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(QFontMetrics(value->font()).horizontalAdvance(u'0') * ValueWidth);
    value->setMaximumWidth(value->minimumWidth());
  }
  const auto leg = [](QGroupBox* box, QLabel* currency, QLabel* currencyValue, QLabel* roubles, QLabel* roublesValue,
                      QLabel* price, const TLayoutItem& priceValue) {
    return Inside(box, Grid{{currency, currencyValue}, {roubles, roublesValue}, {price, priceValue}});
  };
  SetLayout(Inside(
      Positions, salvent::Row{leg(Origin, OriginCurrency, laOriginCurrency, OriginRoubles, laOriginRoubles, OriginPrice,
                                  salvent::Row{cbOriginPrice, laOriginPrice, Width(edOriginPrice, 10)}),
                              leg(Effect, EffectCurrency, laEffectCurrency, EffectRoubles, laEffectRoubles, EffectPrice,
                                  laEffectPrice)}));
  WhenClicked(cbOriginPrice, &TfrmTransElemPositionSWAP::OriginPriceClick);
  WhenChanged({edOriginPrice}, [this] {
    if (!OnLiveDialog()) return;
    UpdateLabels(false);
    ReportChange(edOriginPrice);
  });
}

QChar TfrmTransElemPositionSWAP::Direction() const {
  if (const auto* buySell = qobject_cast<const TdlgBaseTEBuySell*>(Dialog())) return buySell->GetDirection();
  return fDirection;
}

void TfrmTransElemPositionSWAP::SetDirection(QChar direction) {
  if (std::exchange(fDirection, direction) != direction && Dialog()->ControlsInitialized()) UpdateLabels(false);
}

void TfrmTransElemPositionSWAP::SetBasePriceEditable(bool editable) {
  if (std::exchange(fBasePriceEditable, editable) != editable) UpdateBasePrice();
}

bool TfrmTransElemPositionSWAP::CustomBasePrice() const {
  return fBasePriceEditable && cbOriginPrice->isChecked() && edOriginPrice->Valid();
}

double TfrmTransElemPositionSWAP::DefaultBasePrice() const {
  const TVynRecord* row = Dialog()->CurrentSecRow();
  const TVynColumn* column = row ? FindColumn(row->Table(), "BASEPRICE") : nullptr;
  return column && !row->GetIsNullC(column) ? row->AsDouble(column) : 0;
}

void TfrmTransElemPositionSWAP::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  edOriginPrice->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemPositionSWAP::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetPriceMaxLength(edOriginPrice);
  TdlgBaseTE* dialog = Dialog();
  fPrice = dialog->FindNearestFrame<TfrmTransElemPriceBase>(parentWidget());
  fQty = dialog->FindNearestFrame<TfrmTransElemQtyBase>(parentWidget());
  fHidden = dialog->FindNearestFrame<TfrmTransElemHidden>(parentWidget());
  for (QLabel* value :
       {laOriginCurrency, laOriginRoubles, laOriginPrice, laEffectCurrency, laEffectRoubles, laEffectPrice}) {
    SetTextColor(value, NavyColor);
  }
  // The captions have the room of the currencies of every swap, so that the dialog keeps its size whichever is chosen.
  const TSecuritiesTable* securities = dialog->Market() ? dialog->Market()->SecuritiesTable.get() : nullptr;
  const TVynTable* table = securities ? securities->Table() : nullptr;
  if (!table) return;
  QStringList captions;
  for (const char* name : {"FACEUNIT.TEXT", "CURRENCYID.TEXT"}) {
    const TVynColumn* column = table->Columns().Find(name);
    for (const TVynRecord* row : table->Records()) {
      if (column && securities->InstrType(row) == u'W') captions << row->Format(column) + u':';
    }
  }
  captions.removeDuplicates();
  for (QLabel* caption : {OriginCurrency, OriginRoubles, EffectCurrency, EffectRoubles}) KeepRoomFor(caption, captions);
}

void TfrmTransElemPositionSWAP::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (!fBasePriceEditable) return;
  const QScopedValueRollback changing(fChangeCount, fChangeCount + 1);
  const Variant basePrice = params.Get("BASEPRICE");
  if (VarAssigned(basePrice) && basePrice.ToDouble() != DefaultBasePrice()) {
    cbOriginPrice->setChecked(true);
    edOriginPrice->SetAsDouble(basePrice.ToDouble());
  } else {
    cbOriginPrice->setChecked(IsAdministrator() && !params.Find("ACCOUNT") && Dialog()->Mode() != dmAccept);
    edOriginPrice->Clear();
  }
}

void TfrmTransElemPositionSWAP::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  UpdateLabels(false);
}

void TfrmTransElemPositionSWAP::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (CustomBasePrice() && edOriginPrice->AsDouble() != DefaultBasePrice()) {
    params.Put("BASEPRICE", edOriginPrice->AsDouble());
  }
}

void TfrmTransElemPositionSWAP::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame && (frame == fPrice || frame == fQty || frame == fHidden)) UpdateLabels(false);
}

bool TfrmTransElemPositionSWAP::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  return !(IsAdministrator() && fBasePriceEditable && cbOriginPrice->isChecked() && !edOriginPrice->Valid());
}

bool TfrmTransElemPositionSWAP::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  if (Dialog()->Mode() == dmPacket) return true;
  return Dialog()->ValidateParameter(ValidationName, fOrderValue2.Value < 0 ? -fOrderValue2 : fOrderValue2, params);
}

void TfrmTransElemPositionSWAP::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  UpdateLabels(true);
}

void TfrmTransElemPositionSWAP::BuySellChanged(QChar direction) {
  TfrmBaseTransElem::BuySellChanged(direction);
  UpdateLabels(false);
}

void TfrmTransElemPositionSWAP::UpdateLabels(bool update) {
  const QScopedValueRollback changing(fChangeCount, fChangeCount + 1);
  TdlgBaseTE* dialog = Dialog();
  const TVynRecord* row = dialog->CurrentSecRow();
  if (row) {
    TFixed lot = dialog->Market()->SecuritiesTable->LotSize(row);
    double face = row->AsDouble("FACEVALUE");
    if (face <= 0) face = 1;
    if (Direction() == u'B') lot = -lot;
    if (update && fBasePriceEditable) {
      if (IsAdministrator()) {
        edOriginPrice->Clear();
      } else {
        edOriginPrice->SetAsDouble(DefaultBasePrice());
      }
    }
    const double basePrice = CustomBasePrice() ? edOriginPrice->AsDouble() : DefaultBasePrice();
    const TKelmaNumberEdit* price = fPrice ? fPrice->PriceEdit() : nullptr;
    const double effectPrice = basePrice + (price && price->Valid() ? price->AsDouble() : 0);
    std::int64_t qty = fQty && fQty->QtyEdit()->Valid() ? fQty->QtyEdit()->AsInteger() : 0;
    if (fHidden && fHidden->HiddenEdit()->Valid()) qty += fHidden->HiddenEdit()->AsInteger();

    TUlmarManager& manager = *dialog->Manager();
    FitValue(laOriginPrice, manager.FormatPrice(basePrice, dialog->CurrentBoard(), dialog->CurrentSec()));
    FitValue(laEffectPrice, manager.FormatPrice(effectPrice, dialog->CurrentBoard(), dialog->CurrentSec()));
    const TFixed amount = TFixed(qty) * lot;
    FitValue(laOriginCurrency, Money(amount));
    FitValue(laEffectCurrency, Money(-amount));
    fOrderValue1 = AtPrice(amount, -basePrice / face);
    FitValue(laOriginRoubles, Money(fOrderValue1));
    fOrderValue2 = AtPrice(amount, effectPrice / face);
    FitValue(laEffectRoubles, Money(fOrderValue2));
    for (QWidget* control : std::initializer_list<QWidget*>{laOriginCurrency, laOriginRoubles}) control->show();
    SetCaption(OriginCurrency, row->Format("FACEUNIT.TEXT"));
    SetCaption(OriginRoubles, row->Format("CURRENCYID.TEXT"));
    OriginCurrency->show();
    OriginRoubles->show();
    const TSecuritiesTable& securities = *dialog->Market()->SecuritiesTable;
    edOriginPrice->SetPrecision(securities.Decimals(row));
    edOriginPrice->SetIncrement(securities.MinStep(row, true));
    if (update && fBasePriceEditable && IsAdministrator()) cbOriginPrice->setChecked(true);
  } else {
    fOrderValue1 = fOrderValue2 = {};
    // A zero as the user's language writes its figures, as those that a security brings.
    for (QLabel* value : {laOriginPrice, laEffectPrice, laOriginCurrency, laEffectCurrency}) value->setText(Money({}));
    for (QWidget* control :
         std::initializer_list<QWidget*>{laOriginCurrency, laOriginRoubles, OriginCurrency, OriginRoubles}) {
      control->hide();
    }
    cbOriginPrice->setChecked(false);
  }
  UpdateBasePrice();
  laEffectCurrency->setVisible(!laOriginCurrency->isHidden());
  laEffectRoubles->setVisible(!laOriginRoubles->isHidden());
  const std::pair<QLabel*, QLabel*> mirrored[] = {{EffectCurrency, OriginCurrency}, {EffectRoubles, OriginRoubles}};
  for (const auto [effect, origin] : mirrored) {
    effect->setText(origin->text());
    effect->setToolTip(origin->toolTip());
    effect->setVisible(!origin->isHidden());
  }
}

void TfrmTransElemPositionSWAP::UpdateBasePrice() {
  const TDialogMode mode = Dialog()->Mode();
  const bool modeOk = mode != dmAccept && mode != dmAmend;
  cbOriginPrice->setVisible(fBasePriceEditable && (modeOk || cbOriginPrice->isChecked()));
  if (!Dialog()->Executing()) {
    cbOriginPrice->setEnabled(fBasePriceEditable && modeOk && Dialog()->CurrentSecRow());
    edOriginPrice->setEnabled(cbOriginPrice->isEnabled());
  }
  edOriginPrice->setVisible(!cbOriginPrice->isHidden() && cbOriginPrice->isChecked());
  laOriginPrice->setVisible(edOriginPrice->isHidden());
  // While the base price may be typed, the lines of the prices have the height of its box, so that the dialog keeps its
  // size as the box takes the place of the price, and the prices of the two legs stay level.
  const int height = cbOriginPrice->isHidden() ? 0 : edOriginPrice->sizeHint().height();
  for (QLabel* price : {laOriginPrice, laEffectPrice}) price->setMinimumHeight(height);
}

void TfrmTransElemPositionSWAP::OriginPriceClick() {
  UpdateBasePrice();
  if (cbOriginPrice->isChecked()) {
    if (IsAdministrator()) {
      edOriginPrice->Clear();
    } else {
      edOriginPrice->SetText(CleanNumericString(laOriginPrice->text()));
    }
    if (fChangeCount == 0 && CanFocus(edOriginPrice)) edOriginPrice->setFocus();
  } else {
    edOriginPrice->Clear();
  }
  UpdateLabels(false);
}

TfrmTransElemSwapYield::TfrmTransElemSwapYield(QWidget* owner) : TfrmBaseTransElem(owner) {
  edYield->SetFormat(nefFixed);
  edYield->SetOptions({neoNegativeAllowed});
  edYield->SetPrecision(4);
  edYield->SetIncrement(0.0001);
  lbUpper->setToolTip(UpperRateHint);
  lbLower->setToolTip(LowerRateHint);
  for (QWidget* control : std::initializer_list<QWidget*>{Max, lbUpper, Min, lbLower, CurrRate, lbCurrRate}) {
    control->hide();
  }
  SetLayout(
      Column{Field(Max, lbUpper), Field(Yield, Width(edYield, 12)), Field(Min, lbLower), Field(CurrRate, lbCurrRate)});
  WhenChanged({edYield}, [this] {
    if (fYieldChanging || !OnLiveDialog()) return;
    ReportChange(edYield);
    YieldToPrice();
  });
  On(qApp, &QApplication::focusChanged, [this](QWidget* old, QWidget*) {
    // A rate that gave no price stays as typed, for the user to mend, rather than go with the price that it lacks.
    if (old == edYield && !edYield->Refused() && OnLiveDialog() && Dialog()->ControlsInitialized()) PriceToYield();
  });
}

void TfrmTransElemSwapYield::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  for (QWidget* control : std::initializer_list<QWidget*>{Min, Max, CurrRate, lbCurrRate}) {
    SetTextColor(control, InfoFontColor());
  }
  edYield->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemSwapYield::UpdateEnabledState() {
  SetEnabled(FrameEnabled());
}

void TfrmTransElemSwapYield::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetPriceMaxLength(edYield);
  TdlgBaseTE* dialog = Dialog();
  fPriceFrame = dialog->FindNearestFrame<TfrmTransElemPriceBase>(parentWidget());
  fBasePriceFrame = dialog->FindNearestFrame<TfrmTransElemPositionSWAP>(parentWidget());
  fSettleCodeFrame = dialog->FindFrame<TfrmTransElemSettleCode>();
  sNotDefined = lbUpper->text();
  sSavedLowerHint = lbLower->toolTip();
  sSavedUpperHint = lbUpper->toolTip();
  sSavedCurrRate = CurrRate->text();
}

void TfrmTransElemSwapYield::GetYieldParams(Variant& basePrice, Variant& settleDate) const {
  basePrice = fBasePriceFrame && fBasePriceFrame->CustomBasePrice()
                  ? Variant(fBasePriceFrame->BasePriceEdit()->AsDouble())
                  : Variant(Null);
  const TVynRecord* code = fSettleCodeFrame ? fSettleCodeFrame->CurrentRow() : nullptr;
  settleDate = code ? code->GetDataN("SETTLEDATE") : Variant(Null);
}

void TfrmTransElemSwapYield::PriceToYield() {
  if (fPriceChanging) return;
  const QScopedValueRollback changing(fYieldChanging, true);
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  Variant rate = Null;
  if (SwapYieldConverter && secRow && fPriceFrame && fPriceFrame->PriceEdit()->Valid()) {
    Variant basePrice, settleDate;
    GetYieldParams(basePrice, settleDate);
    rate = SwapYieldConverter->SwapPriceToYield(fPriceFrame->PriceEdit()->AsDouble(), basePrice, settleDate, secRow);
  }
  if (!VarAssigned(rate)) return edYield->Clear();
  edYield->SetAsFixed(ToFixed(rate.ToDouble(), edYield->Precision()));
}

void TfrmTransElemSwapYield::YieldToPrice() {
  if (!fPriceFrame || !fPriceFrame->PriceEdit()->isEnabled()) return;
  const QScopedValueRollback changing(fPriceChanging, true);
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  TKelmaNumberEdit* edit = fPriceFrame->PriceEdit();
  if (!SwapYieldConverter || !secRow || !edYield->Valid()) return edit->Clear();
  Variant basePrice, settleDate;
  GetYieldParams(basePrice, settleDate);
  const Variant price = SwapYieldConverter->SwapYieldToPrice(edYield->AsDouble(), basePrice, settleDate, secRow);
  // Over a term of no days, or from a base rate of 0, every rate gives the same price, and none comes back from it: the
  // rate is refused rather than sent as that price.
  if (!VarAssigned(price) ||
      !VarAssigned(SwapYieldConverter->SwapPriceToYield(price.ToDouble(), basePrice, settleDate, secRow))) {
    edit->Clear();
    const QScopedValueRollback quiet(fYieldChanging, true);
    return edYield->Refuse(NoPrice(FieldName(edYield)));
  }
  edit->SetAsFixed(ToFixed(price.ToDouble(), edit->Precision()));
}

void TfrmTransElemSwapYield::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (!frame) return;
  const bool key = (frame == fSettleCodeFrame && sender == fSettleCodeFrame->Lookup()) ||
                   (frame == fBasePriceFrame && sender == fBasePriceFrame->BasePriceEdit());
  // A rate refused for the price that it gave none of is tried again on the new terms, rather than emptied with it.
  if (key && edYield->Refused())
    edYield->SetTypedText(edYield->Text());
  else if (key || (frame == fPriceFrame && sender == fPriceFrame->PriceEdit()))
    PriceToYield();
  if (!key) return;
  if (!lbLower->isHidden()) DisplayLimit(false, fPriceLimits[0]);
  if (!lbUpper->isHidden()) DisplayLimit(true, fPriceLimits[1]);
}

void TfrmTransElemSwapYield::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  PriceToYield();
  UpdateCurrencyRate(secRow);
}

void TfrmTransElemSwapYield::ShowLimits(bool visible) {
  for (QWidget* control : std::initializer_list<QWidget*>{lbLower, lbUpper, Min, Max}) control->setVisible(visible);
}

void TfrmTransElemSwapYield::DisplayLimit(bool upper, const Variant& priceLimit) {
  fPriceLimits[upper ? 1 : 0] = priceLimit;
  QLabel* text = upper ? lbUpper : lbLower;
  Variant rate = Null;
  if (SwapYieldConverter && VarAssigned(priceLimit)) {
    Variant basePrice, settleDate;
    GetYieldParams(basePrice, settleDate);
    rate =
        SwapYieldConverter->SwapPriceToYield(priceLimit.ToDouble(), basePrice, settleDate, Dialog()->CurrentSecRow());
  }
  if (!VarAssigned(rate)) {
    ShowUndefinedLimit(text, sNotDefined);
  } else {
    text->setText(FormatDouble(rate.ToDouble(), edYield->Precision()));
    text->setToolTip(upper ? sSavedUpperHint : sSavedLowerHint);
    SetTextColor(text, NavyColor);
    MakeClickable(
        text,
        [this, upper] {
          if (fPriceFrame && fPriceFrame->PriceEdit()->isEnabled()) {
            fPriceFrame->PriceEdit()->SetAsDouble(fPriceLimits[upper ? 1 : 0].ToDouble());
          }
        },
        [this] { return edYield->isEnabled(); });
  }
  text->show();
  Min->show();
  Max->show();
}

void TfrmTransElemSwapYield::UpdateCurrencyRate(const TVynRecord* secRow) {
  if (SwapYieldConverter && secRow) {
    CurrRate->setText(Format(sSavedCurrRate, secRow->AsString("FACEUNIT")));
    lbCurrRate->setText(FormatFloat("0.#########%", SwapYieldConverter->GetAssetCBRate(secRow)));
  }
  const bool shown = SwapYieldConverter && secRow;
  CurrRate->setVisible(shown);
  lbCurrRate->setVisible(shown);
}

}  // namespace salvent
