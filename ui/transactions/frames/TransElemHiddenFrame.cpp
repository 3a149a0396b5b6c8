#include "ui/transactions/frames/TransElemHiddenFrame.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/OrderMethods.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "platform/Checked.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextFitting.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemYieldFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {

namespace {

constexpr int DefaultEditLength = 18;
constexpr int IcebergMethodBit = 17;

bool Changeable(const TdlgBaseTE& dialog, std::initializer_list<int> bits) {
  const std::int64_t methods = dialog.CurrentOrderMethods();
  return HasOrderMethod(methods, bits) && HasOrderMethod(methods, {QuoteNegotiationBit});
}

}  // namespace

TfrmTransElemHidden::TfrmTransElemHidden(QWidget* owner) : TfrmBaseTransElem(owner) {
  Total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  edHidden->FitLargest();
  SetLayout(Column{Field(Hidden, edHidden), Field(nullptr, Total)});
  WhenChanged({edHidden}, [this] {
    if (!OnLiveDialog()) return;
    ReportChange(edHidden);
    UpdateControls();
    SetBold(Hidden, edHidden->Valid() && !edHidden->IsZero());
  });
}

void TfrmTransElemHidden::SetQtyFrame(TfrmTransElemQtyBase* frame) {
  fQtyFrame = frame;
  UpdateControls();
}

void TfrmTransElemHidden::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  SetTextColor(Total, InfoFontColor());
  edHidden->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemHidden::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  sTotalPrompt = Total->text();
  fTotalVisible = !Total->isHidden();
  // The caption turns bold while a hidden quantity is typed: it has the room for that from the start, so that the boxes
  // beside it stay where they are.
  const bool bold = Hidden->font().bold();
  SetBold(Hidden, true);
  KeepRoomFor(Hidden, {Hidden->text()});
  SetBold(Hidden, bold);
  if (edHidden->MaxLength() == DefaultEditLength) {
    const TKelmaIface* market = Dialog()->Market();
    edHidden->SetMaxLength(market && market->Options.Has(kmoBigQuantity) ? 16 : 10);
  }
  fQtyFrame = Dialog()->FindFrame<TfrmTransElemQtyBase>();
  if (auto* quick = Dialog()->FindFrame<TfrmTransElemQtyA>()) quick->RegisterEditor(edHidden);
  fOrderValueFrame = Dialog()->FindFrame<TfrmTransElemOrderValue>();
}

bool TfrmTransElemHidden::IsDisabled() const {
  const auto* orderValue = static_cast<const TfrmTransElemOrderValue*>(fOrderValueFrame);
  return !FrameEnabled() || (orderValue && orderValue->ValueEdit()->Valid());
}

void TfrmTransElemHidden::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  TdlgBaseTE* dialog = Dialog();
  const std::int64_t methods = dialog->CurrentOrderMethods();
  const bool icebergAllowed = methods == 0 || HasOrderMethod(methods, {IcebergMethodBit});
  Total->setVisible(fTotalVisible && icebergAllowed);
  const bool disabled = IsDisabled() || !icebergAllowed;
  const TDialogMode mode = dialog->Mode();
  SetEnabled(!disabled && ((mode != dmAccept && mode != dmAmend) || Changeable(*dialog, {2, 10})));
  if (disabled && !dialog->Initializing() && ClearDisabled()) edHidden->Clear();
}

void TfrmTransElemHidden::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  InitNumberEdit(edHidden, params.Get("HIDDEN"), true);
}

void TfrmTransElemHidden::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (edHidden->IsZeroOrNull()) {
    params.Put("HIDDEN", 0).SetVisible(false);
  } else {
    params.Put("HIDDEN", Variant(edHidden->AsInteger()));
  }
}

void TfrmTransElemHidden::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (!frame) return;
  if (frame == fQtyFrame) UpdateControls();
  if (frame == fOrderValueFrame) UpdateEnabledState();
}

void TfrmTransElemHidden::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateEnabledState();
}

void TfrmTransElemHidden::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  UpdateControls();
}

void TfrmTransElemHidden::UpdateControls() {
  QString text = sTotalPrompt;
  if (Enabled() && fQtyFrame && fQtyFrame->QtyEdit()->Valid()) {
    std::int64_t total = fQtyFrame->QtyEdit()->AsInteger();
    if (edHidden->Valid()) total = CheckedAdd(total, edHidden->AsInteger());
    text += " " + FixedToStr(TFixed(total), FormatSettings(), true);
    if (const TVynRecord* secRow = Dialog()->CurrentSecRow()) {
      const TSecurityProps props = fQtyFrame->GetSecurityProps(secRow);
      const auto* quick = qobject_cast<const TfrmTransElemQtyBaseA*>(fQtyFrame);
      const QString caption =
          quick ? quick->ValueCaptions[props.hasFaceValue ? 1 : 0] : QString(props.hasFaceValue ? "Value" : "Secs");
      text += Format(", %s: %s %s", caption, FixedToStr(TFixed(total) * props.lotSize, FormatSettings(), true),
                     props.faceUnit)
                  .trimmed();
    }
  }
  ShowWithinWidth(Total, FitTextToRect(text));
}

void TfrmTransElemHidden::UpdateOrderBalance(TVynParams& params) {
  const TUlmarManager* manager = TUlmarManager::Instance();
  const TKelmaIface* market = manager ? manager->Market() : nullptr;
  const std::int64_t methods = market ? market->GetBoardOrderMethods(&params) : 0;
  if (!HasOrderMethod(methods, {0, 1}) || HasOrderMethod(methods, {RepoOrderMethodBit})) return;
  if (VarToStr(params.Get("VALUEENTRYTYPE")).startsWith(u'V')) return;
  TVynParam& balance = params.Need("BALANCE");
  TVynParam& quantity = params.Need("QUANTITY");
  params.Need("HIDDEN");
  if (!VarAssigned(balance.Value())) balance.SetValue(0);
  if (!VarAssigned(quantity.Value())) quantity.SetValue(0);
  const std::int64_t hidden = CheckedSub(balance.Value().ToInt64(), quantity.Value().ToInt64());
  if (hidden > 0) {
    params.Put("HIDDEN", Variant(hidden));
  } else {
    params.Put("QUANTITY", balance.Value());
    params.Delete("HIDDEN");
  }
}

TfrmTransElemOrderValue::TfrmTransElemOrderValue(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNullOrZero;
  PercentValuePrompt = ValueAndAccrued();
  edOrderValue->SetMaxLength(16);
  edOrderValue->SetFormat(nefFixed);
  edOrderValue->SetPrecision(2);
  edOrderValue->FitLargest();
  Currency->hide();
  SetLayout(Column{Field(OrderValue, edOrderValue), Field(nullptr, Currency)});
  WhenChanged({edOrderValue}, [this] { ReportChange(edOrderValue); });
}

void TfrmTransElemOrderValue::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  edOrderValue->SetThousands(Settings().Profile().ThousandSeparators);
  SetTextColor(Currency, InfoFontColor());
}

void TfrmTransElemOrderValue::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  fPriceFrame = dialog->FindFrame<TfrmTransElemPriceBase>();
  fYieldFrame = dialog->FindFrame<TfrmTransElemYield>();
  fQtyFrame = dialog->FindFrame<TfrmTransElemQtyBase>();
  fHiddenFrame = dialog->FindFrame<TfrmTransElemHidden>();
  // A value that can't be zero begins at its last decimal, and a 0 is refused with that range rather than only keep
  // the dialog from going.
  edOrderValue->SetLeast(RequireValue == rvNotNullOrZero ? std::optional(TNumberEditValue{1, edOrderValue->Precision()})
                                                         : std::nullopt);
  sMoneyValuePrompt = OrderValue->text();
  sCurrencyPrompt = Currency->text();
  Currency->clear();
}

bool TfrmTransElemOrderValue::IsDisabled() const {
  return !FrameEnabled() || (fPriceFrame && fPriceFrame->PriceEdit()->Valid()) ||
         (fYieldFrame && fYieldFrame->YieldEdit()->Valid()) || (fQtyFrame && fQtyFrame->QtyEdit()->Valid()) ||
         (fHiddenFrame && fHiddenFrame->HiddenEdit()->Valid());
}

void TfrmTransElemOrderValue::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  TdlgBaseTE* dialog = Dialog();
  const bool disabled = IsDisabled();
  SetEnabled(!disabled && (dialog->Mode() != dmAccept || Changeable(*dialog, {2, 21})));
  if (disabled && !dialog->Initializing() && ClearDisabled()) edOrderValue->Clear();
}

void TfrmTransElemOrderValue::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  InitNumberEdit(edOrderValue, params.Get(ParamName), true);
}

void TfrmTransElemOrderValue::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  UpdateEnabledState();
}

void TfrmTransElemOrderValue::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (edOrderValue->Valid()) params.Put(ParamName, edOrderValue->AsFixed());
}

void TfrmTransElemOrderValue::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (!frame || frame == this) return;
  if (frame == fPriceFrame || frame == fYieldFrame || frame == fQtyFrame || frame == fHiddenFrame) {
    UpdateEnabledState();
  }
}

bool TfrmTransElemOrderValue::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (RequireValue == rvAny || !OwnEnabled(edOrderValue) || !OwnVisible(edOrderValue)) return true;
  return edOrderValue->Valid() && (RequireValue == rvNotNull || !edOrderValue->IsZero());
}

bool TfrmTransElemOrderValue::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  TdlgBaseTE* dialog = Dialog();
  if (!OwnVisible(this) || dialog->Mode() == dmPacket) return true;
  TFixed value;
  if (edOrderValue->Valid()) {
    value = edOrderValue->AsFixed();
  } else if (!TryStrToFixed(CleanNumericString(edOrderValue->placeholderText()), value)) {
    return true;
  }
  const bool valid = dialog->ValidateParameter(ValidationName, value, params);
  if (!valid && CanFocus(edOrderValue)) edOrderValue->setFocus();
  return valid;
}

void TfrmTransElemOrderValue::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateEnabledState();
}

void TfrmTransElemOrderValue::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  if (!secRow) return Currency->clear();
  Currency->setText(Format(sCurrencyPrompt, VarToStr(secRow->Lookup("CURRENCYID"))));
  const bool percent = FindColumn(secRow->Table(), "QUOTEBASIS") && secRow->AsChar("QUOTEBASIS") == u'F';
  OrderValue->setText(percent ? PercentValuePrompt : sMoneyValuePrompt);
}

}  // namespace salvent
