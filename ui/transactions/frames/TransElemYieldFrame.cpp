#include "ui/transactions/frames/TransElemYieldFrame.h"

#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemMktLimitFrame.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/frames/TransElemPriceOptionFrames.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr int UpdateDelay = 200;
constexpr int ClearDelay = 500;
/// The answers kept in the store.
constexpr int KeptAnswers = 1000;

}  // namespace

TfrmTransElemYield::TfrmTransElemYield(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNull;
  edYield->SetFormat(nefFixed);
  edYield->SetIncrement(0.01);
  edYield->SetOptions({neoNegativeAllowed});
  edYield->SetPrecision(2);
  for (QTimer* timer : {fClearTimer, fUpdateTimer}) timer->setSingleShot(true);
  fUpdateTimer->setInterval(UpdateDelay);
  fClearTimer->setInterval(ClearDelay);
  SetLayout(Field(Yield, Width(edYield, 12)));
  On(fUpdateTimer, &QTimer::timeout, [this] { ConvertValues(); });
  On(fClearTimer, &QTimer::timeout, [this] { ClearYield(); });
  WhenChanged({edYield}, [this] { ReportChange(edYield); });
}

bool TfrmTransElemYield::OnMarket(TVynMarketType market) const {
  const TUlmarManager& manager = *Dialog()->Manager();
  return manager.Market() && manager.MarketType().Has(market);
}

void TfrmTransElemYield::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  edYield->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemYield::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  fYieldTable = dialog->Store()->Tables().Find("YIELD");
  SetPriceMaxLength(edYield);
  fOrderValueFrame = dialog->FindFrame<TfrmTransElemOrderValue>();
  fPriceFrame = dialog->FindFrame<TfrmTransElemPriceBase>();
  fMarketLimitFrame = dialog->FindFrame<TfrmTransElemMktLimit>();
  fWaPriceFrame = dialog->FindFrame<TfrmTransElemWaPrice>();
  fByCpPriceFrame = dialog->FindFrame<TfrmTransElemByCpPrice>();
  fSettleCodeFrame = dialog->FindFrame<TfrmTransElemSettleCode>();
  SecurityChanged(nullptr, 0);
}

bool TfrmTransElemYield::AllowedSecurity() const {
  if (!OnMarket(mktEquities)) return true;
  const TVynRecord* row = Dialog()->CurrentSecRow();
  return row && FindColumn(row->Table(), "SECTYPE") && row->AsChar("SECTYPE") == u'3';
}

bool TfrmTransElemYield::IsDisabled() const {
  if (!FrameEnabled()) return true;
  if (fOrderValueFrame && fOrderValueFrame->ValueEdit()->Valid()) return true;
  if (fPriceFrame && fPriceFrame->PriceEdit()->Valid()) return true;
  if ((fWaPriceFrame && fWaPriceFrame->Checked()) || (fByCpPriceFrame && fByCpPriceFrame->Checked())) return true;
  if (OnMarket(mktGko) || OnMarket(mktDeposits) || !fMarketLimitFrame) return false;
  const QChar type = fMarketLimitFrame->OrderType();
  return type != u'L' && type != u'W';
}

void TfrmTransElemYield::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  const bool disabled = IsDisabled() || !AllowedSecurity();
  SetEnabled(!fFrameDisabled && !disabled);
  if (disabled && !Dialog()->Initializing() && ClearDisabled()) edYield->Clear();
}

void TfrmTransElemYield::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (VarToStr(params.Get("PRICEYIELDENTERTYPE")) == "Y") {
    InitNumberEdit(edYield, params.Get(ValueParamName));
  } else {
    edYield->Clear();
  }
}

void TfrmTransElemYield::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  fFrameDisabled = Dialog()->Mode() == dmAccept && edYield->Valid();
  UpdateEnabledState();
}

void TfrmTransElemYield::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (!edYield->Valid()) return;
  params.Put("PRICEYIELDENTERTYPE", "Y");
  params.Put(ValueParamName, edYield->AsFixed());
}

void TfrmTransElemYield::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (!frame) return;
  const std::initializer_list<const TfrmBaseTransaction*> partners{fMarketLimitFrame, fWaPriceFrame, fByCpPriceFrame,
                                                                   fPriceFrame, fOrderValueFrame};
  if (std::ranges::find(partners, frame) != partners.end()) UpdateEnabledState();
  if (frame == fPriceFrame || frame == fSettleCodeFrame || frame == this) UpdateYield();
}

bool TfrmTransElemYield::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (RequireValue == rvAny || !OwnEnabled(edYield) || !OwnVisible(edYield) || edYield->Valid()) return true;
  if (!(OnMarket(mktGko) || OnMarket(mktDeposits)) || !fMarketLimitFrame) return false;
  const QChar type = fMarketLimitFrame->OrderType();
  return type != u'L' && type != u'W';
}

void TfrmTransElemYield::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  UpdateEnabledState();
  UpdateYield();
}

void TfrmTransElemYield::UpdateYield() {
  if (fLocked) return;
  fClearTimer->start();
  fUpdateTimer->start();
}

void TfrmTransElemYield::BeforeConvert() {
  ++fYieldRequest;
  fClearTimer->stop();
  fUpdateTimer->stop();
}

void TfrmTransElemYield::ConvertValues() {
  BeforeConvert();
  const TKelmaNumberEdit* price = fPriceFrame ? fPriceFrame->PriceEdit() : nullptr;
  const bool hasPrice = price && price->Valid();
  const bool hasYield = edYield->Valid();
  const TVynRecord* row = Dialog()->CurrentSecRow();
  const bool percent = row && FindColumn(row->Table(), "QUOTEBASIS") && row->AsChar("QUOTEBASIS") == u'F';
  if (!fYieldTable || !percent || !(hasPrice || hasYield)) return ShowYield({}, {});
  const TFixed priceValue = hasPrice ? price->AsFixed() : TFixed();
  const TFixed yieldValue = hasYield ? edYield->AsFixed() : TFixed();
  if (yieldValue.Value < 0 && priceValue < TFixed(1)) return ShowYield({}, {});
  if (hasPrice) {
    ConvertValue(priceValue, TConversionType::cvPriceToYield);
  } else {
    ConvertValue(yieldValue, TConversionType::cvYieldToPrice);
  }
}

void TfrmTransElemYield::ConvertValue(TFixed value, TConversionType type) {
  TdlgBaseTE* dialog = Dialog();
  const TVynRecord* code = fSettleCodeFrame ? fSettleCodeFrame->CurrentRow() : nullptr;
  const TVynRecord* row = dialog->CurrentSecRow();
  const Variant date = code ? code->GetDataN("SETTLEDATE")
                            : Variant::Date(row->AsDate(dialog->Market()->SecuritiesTable->cSettleDate1()));
  const bool toYield = type == TConversionType::cvPriceToYield;
  TVynParams params{{"SECBOARD", dialog->CurrentBoard()}, {"SECCODE", dialog->CurrentSec()}, {"TRADEDATE", date}};
  TVynParam& calculation = params.Put("CALCTYPE", Null);
  calculation.SetItems({{QString(toYield ? "P" : "Y")}, {QString()}});
  params.Put(toYield ? "PRICE" : "YIELD", value);
  QString yieldText, priceText;
  if (FindYield(params, yieldText, priceText)) return ShowYield(yieldText, priceText);
  dialog->Manager()->LoadTable(fYieldTable->Name(), params, true, {this, &TfrmTransElemYield::YieldLoaded},
                               tltInfoRequest, fYieldRequest);
}

bool TfrmTransElemYield::FindYield(const TVynParams& params, QString& yieldText, QString& priceText) {
  yieldText.clear();
  priceText.clear();
  TParamsFilter filter(fYieldTable);
  filter.Setup(params);
  TVynRecord* found = nullptr;
  for (TVynRecord* row : fYieldTable->Records()) {
    if (filter.Match(row)) {
      found = row;
      break;
    }
  }
  if (!found) return false;
  yieldText = found->Format("YIELD");
  if (FindColumn(fYieldTable, "PRICE")) priceText = found->Format("PRICE");
  const TVynParam* calculation = params.Find("CALCTYPE");
  if (const TVynColumn* column = FindColumn(fYieldTable, "CALCTYPE"); column && calculation) {
    const Variant wanted = GetParamValue(*calculation, 0);
    if (found->AsString(column) != VarToStr(wanted)) found->Modify([&] { found->SetDataC(column, wanted); });
  }
  return true;
}

void TfrmTransElemYield::YieldLoaded(TKelmaJob& job) {
  if (job.UserRef != fYieldRequest || !fYieldTable) return;
  QString yieldText, priceText;
  if (job.Success) {
    if (const TVynParams* params = job.As<TKelmaLoadTableJob>().Params()) FindYield(*params, yieldText, priceText);
    while (fYieldTable->Records().Count() > KeptAnswers) fYieldTable->Records().First()->Delete();
  }
  ShowYield(yieldText, priceText);
}

void TfrmTransElemYield::ShowYield(const QString& yieldText, const QString& priceText) {
  const QScopedValueRollback locked(fLocked, true);
  edYield->setPlaceholderText(yieldText);
  if (!fPriceFrame) return;
  // A typed price keeps its own prompt.
  if (!fFrameDisabled && !edYield->isEnabled() && !priceText.isEmpty()) return;
  fPriceFrame->PriceEdit()->setPlaceholderText(priceText);
  Dialog()->FrameChanged(fPriceFrame, fPriceFrame->PriceEdit());
}

void TfrmTransElemYield::ClearYield() {
  fClearTimer->stop();
  const QScopedValueRollback locked(fLocked, true);
  edYield->setPlaceholderText({});
  if (!fPriceFrame) return;
  fPriceFrame->PriceEdit()->setPlaceholderText({});
  Dialog()->FrameChanged(fPriceFrame, fPriceFrame->PriceEdit());
}

}  // namespace salvent
