#include "ui/transactions/frames/TransElemPriceBaseFrame.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/OrderMethods.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/MoneyFormat.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemMktLimitFrame.h"
#include "ui/transactions/frames/TransElemPriceOptionFrames.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/frames/TransElemYieldFrame.h"
#include "ui/transactions/framework/BaseTEBuySellDialog.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText PercentPriceText{"rsPercentPricePrompt", "Price, %"};
constexpr TText FloatingRateText{"rsFloatingRatePrompt", "Spread, %"};

constexpr int PriceEditWidth = 12;

}  // namespace

TfrmTransElemPriceBase::TfrmTransElemPriceBase(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNullOrZero;
  PercentPricePrompt = PercentPriceText();
  FloatingRatePrompt = FloatingRateText();
  edPrice->SetFormat(nefFixed);
  edPrice->SetOptions({neoMultipleOfIncrement});
  edPrice->SetPrecision(4);
  LayOut(nullptr);
  WhenChanged({edPrice}, [this] { ReportChange(edPrice); });
}

void TfrmTransElemPriceBase::LayOut(const TLayoutItem& beside, const TLayoutItems& below) {
  TLayoutItems rows{Field(Price, beside.widget || beside.layout ? Row{Width(edPrice, PriceEditWidth), beside}
                                                                : Width(edPrice, PriceEditWidth))};
  rows.insert(rows.end(), below.begin(), below.end());
  SetLayout(Column(rows));
}

bool TfrmTransElemPriceBase::NegativeAllowed() const {
  return edPrice->Options().Has(neoNegativeAllowed);
}

void TfrmTransElemPriceBase::SetNegativeAllowed(bool allowed) {
  if (allowed != NegativeAllowed()) {
    TNumberEditOptions options = edPrice->Options();
    options.Set(neoNegativeAllowed, allowed);
    // A negative price typed for a security that takes one stays as typed, refused, rather than become 0.
    const QString typed = edPrice->Text();
    edPrice->SetOptions(options);
    edPrice->SetTypedText(typed);
  }
  UpdateLeast();
}

bool TfrmTransElemPriceBase::ZeroTaken() const {
  return RequireValue != rvNotNullOrZero || NegativeAllowed() ||
         ((OnMarket(mktGko) || OnMarket(mktDeposits)) && IsOrderType(u'M'));
}

void TfrmTransElemPriceBase::UpdateLeast() {
  // A price that can't be zero begins at its last decimal, and a 0 is refused with that range rather than only keep the
  // dialog from going. Where negative prices go, nothing below a 0 can be refused that way.
  edPrice->SetLeast(ZeroTaken() ? std::nullopt : std::optional(TNumberEditValue{1, edPrice->Precision()}));
}

bool TfrmTransElemPriceBase::OnMarket(TVynMarketType market) const {
  const TUlmarManager& manager = *Dialog()->Manager();
  return manager.Market() && manager.MarketType().Has(market);
}

bool TfrmTransElemPriceBase::IsOrderType(QChar type) const {
  return fMarketLimitFrame && fMarketLimitFrame->OrderType() == type;
}

QString TfrmTransElemPriceBase::SettleCode() const {
  return SettleCodeFrame ? VarToStr(SettleCodeFrame->Lookup()->Value()) : QString();
}

void TfrmTransElemPriceBase::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  edPrice->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemPriceBase::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetPriceMaxLength(edPrice);
  TdlgBaseTE* dialog = Dialog();
  fOrderValueFrame = dialog->FindFrame<TfrmTransElemOrderValue>();
  fYieldFrame = dialog->FindFrame<TfrmTransElemYield>();
  fMarketLimitFrame = dialog->FindFrame<TfrmTransElemMktLimit>();
  fWaPriceFrame = dialog->FindFrame<TfrmTransElemWaPrice>();
  fByCpPriceFrame = dialog->FindFrame<TfrmTransElemByCpPrice>();
  fPriceLength = edPrice->MaxLength();
  MoneyPricePrompt = Price->text();
  UpdateLeast();
  SecurityChanged(nullptr, 0);
  SettleCodeFrame = dialog->FindFrame<TfrmTransElemSettleCode>();
}

void TfrmTransElemPriceBase::UpdateMinStep(bool isChange) {
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  if (!secRow) return UpdateLeast();
  const TPricePrecision precision = GetPrecision(secRow);
  edPrice->SetMaxLength(std::clamp(fPriceLength + precision.Precision - precision.Decimals, 1, 18));
  edPrice->SetPrecision(precision.Precision);
  edPrice->SetIncrement(precision.MinStep);
  UpdateLeast();
  const auto* buySell = qobject_cast<const TdlgBaseTEBuySell*>(Dialog());
  NormalizePrice(edPrice, isChange, buySell && buySell->GetDirection() == u'B');
}

void TfrmTransElemPriceBase::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  if (!secRow) return;
  UpdateMinStep(false);
  const TVynColumn* quoteBasis = secRow->Table()->Columns().Find("QUOTEBASIS");
  if (quoteBasis && secRow->AsChar(quoteBasis) == u'F' && !HasOrderMethod(orderMethods, {RepoOrderMethodBit})) {
    Price->setText(PercentPricePrompt);
    return;
  }
  const TKelmaIface* market = Dialog()->Market();
  const bool floating = market && market->SecuritiesTable->IsFloatingRateBoard(Variant(Dialog()->CurrentBoard()));
  Price->setText(floating ? FloatingRatePrompt : MoneyPricePrompt);
}

bool TfrmTransElemPriceBase::IsDisabled() const {
  if (!FrameEnabled()) return true;
  if (fOrderValueFrame && fOrderValueFrame->ValueEdit()->Valid()) return true;
  if (fYieldFrame && fYieldFrame->YieldEdit()->Valid()) return true;
  if (fWaPriceFrame && fWaPriceFrame->Checked()) return true;
  if (fByCpPriceFrame && fByCpPriceFrame->Checked()) return true;
  return !OnMarket(mktGko) && !OnMarket(mktDeposits) && IsOrderType(u'M');
}

void TfrmTransElemPriceBase::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  const bool disabled = IsDisabled();
  bool allowed = true;
  if (Dialog()->Mode() == dmAccept && edPrice->Valid()) {
    const std::int64_t methods = Dialog()->CurrentOrderMethods();
    allowed = HasOrderMethod(methods, {2, 10}) && HasOrderMethod(methods, {QuoteNegotiationBit});
  }
  SetEnabled(allowed && !disabled);
  if (disabled && !Dialog()->Initializing() && ClearDisabled()) edPrice->Clear();
}

void TfrmTransElemPriceBase::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  InitNumberEdit(edPrice, params.Get(ValueParamName), ZeroEmpty);
}

void TfrmTransElemPriceBase::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  UpdateEnabledState();
}

void TfrmTransElemPriceBase::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (edPrice->Valid()) {
    params.Put(ValueParamName, edPrice->AsFixed());
  } else if (const QString prompt = edPrice->placeholderText(); !prompt.isEmpty()) {
    params.Put(ValueParamName + "HINT", CleanNumericString(prompt));
  }
}

void TfrmTransElemPriceBase::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (!frame) return;
  if (frame == fMarketLimitFrame) UpdateMinStep(true);
  const std::initializer_list<const TfrmBaseTransaction*> partners{fMarketLimitFrame, fWaPriceFrame, fByCpPriceFrame,
                                                                   fYieldFrame, fOrderValueFrame};
  if (std::ranges::find(partners, frame) != partners.end()) UpdateEnabledState();
}

bool TfrmTransElemPriceBase::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (RequireValue == rvAny || !OwnEnabled(edPrice) || !OwnVisible(edPrice)) return true;
  if (edPrice->Valid() && (RequireValue == rvNotNull || !edPrice->IsZero())) return true;
  return (OnMarket(mktGko) || OnMarket(mktDeposits)) && IsOrderType(u'M');
}

bool TfrmTransElemPriceBase::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  TdlgBaseTE* dialog = Dialog();
  if (dialog->Mode() == dmPacket || !edPrice->Valid()) return true;
  const bool valid = IsPriceMinStepMultiple(dialog, edPrice, dialog->CurrentSecRow(), !IsOrderType(u'W')) &&
                     dialog->ValidateParameter(ValidationName, edPrice->AsFixed(), params);
  if (!valid && CanFocus(edPrice)) edPrice->setFocus();
  return valid;
}

bool TfrmTransElemPriceBase::NeedOfficialMinStep() const {
  return !IsOrderType(u'W');
}

void TfrmTransElemPriceBase::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateEnabledState();
}

double TfrmTransElemPriceBase::GetAccruedInt(double quantity) const {
  const TKelmaIface* market = Dialog()->Market();
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  if (!market || !secRow) return 0;
  return market->GetFaceValueAndAccruedInt(secRow, false, std::max(quantity, 0.0), SettleCode()).AccruedInt;
}

TfrmTransElemPriceBaseA::TfrmTransElemPriceBaseA(QWidget* owner) : TfrmTransElemPriceBase(owner) {
  OnFormatPrices = [this](const TVynRecord* secRow, std::span<const double> prices) {
    return FormatPrices(secRow, prices);
  };
  LayOut(nullptr, {Field(nullptr, Accrued)});
}

void TfrmTransElemPriceBaseA::InitializeColors() {
  TfrmTransElemPriceBase::InitializeColors();
  SetTextColor(Accrued, InfoFontColor());
}

void TfrmTransElemPriceBaseA::InitializeControls() {
  AccruedPrompt = Accrued->text();
  fPricePrompt = Price->text();
  TfrmTransElemPriceBase::InitializeControls();
}

void TfrmTransElemPriceBaseA::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmTransElemPriceBase::FrameChanged(frame, sender);
  if (frame && frame == SettleCodeFrame) RefreshPriceInfo();
}

void TfrmTransElemPriceBaseA::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmTransElemPriceBase::SecurityChanged(secRow, orderMethods);
  RefreshPriceInfo();
}

void TfrmTransElemPriceBaseA::SecurityModified() {
  TfrmTransElemPriceBase::SecurityModified();
  RefreshPriceInfo();
}

void TfrmTransElemPriceBaseA::RefreshPriceInfo() {
  const TVynRecord* row = Dialog()->CurrentSecRow();
  QString line;
  if (OnMarket(mktFO) || OnMarket(mktCommodity)) {
    if (OnMarket(mktCommodity)) {
      const QString remarks = row && FindColumn(row->Table(), "REMARKS") ? row->AsString("REMARKS") : QString();
      Price->setText(Format(fPricePrompt, remarks.isEmpty() ? QString() : " " + remarks));
    }
    const TVynColumn* limit = row ? FindColumn(row->Table(), "PRICEMVTLIMIT") : nullptr;
    const TVynColumn* settle = row ? FindColumn(row->Table(), "PREVSETTLEPRICE") : nullptr;
    if (limit && settle && !row->GetIsNullC(limit) && !row->GetIsNullC(settle)) {
      const double price = row->AsDouble(settle);
      const double move = row->AsDouble(limit);
      const double band[] = {price - move, price + move};
      line = Format("%s: %s", AccruedPrompt, OnFormatPrices(row, band));
    }
  } else if (row && FindColumn(row->Table(), "QUOTEBASIS") && row->AsChar("QUOTEBASIS") == u'F') {
    line = Format("%s: %s", AccruedPrompt, FormatDouble(GetAccruedInt(-1), row->AsInteger("DECIMALS")));
  }
  Accrued->setText(line);
}

}  // namespace salvent
