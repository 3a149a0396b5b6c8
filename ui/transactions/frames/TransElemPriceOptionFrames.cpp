#include "ui/transactions/frames/TransElemPriceOptionFrames.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/utils/MoneyFormat.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/ClickableText.h"
#include "ui/transactions/frames/TransElemMktLimitFrame.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr char WaPriceHint[] = "Weighted average price\nClick to fill Price field with this value";

bool OnMarket(const TdlgBaseTE& dialog, TVynMarketType market) {
  const TUlmarManager& manager = *dialog.Manager();
  return manager.Market() && manager.MarketType().Has(market);
}

}  // namespace

TfrmTransElemWaPrice::TfrmTransElemWaPrice(QWidget* owner) : TfrmBaseTransElem(owner) {
  lbWaPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbWaPrice->setToolTip(WaPriceHint);
  // The switch lies under the price's box rather than among the labels, whose column it would widen.
  SetLayout(Field(nullptr, Row{WaPrice, lbWaPrice, Stretch()}));
  MakeClickable(
      lbWaPrice,
      [this] {
        if (PriceEditable()) fPriceFrame->PriceEdit()->SetText(CleanNumericString(lbWaPrice->text()));
      },
      [this] { return PriceEditable() && lbWaPrice->isEnabled(); });
  WhenClicked(WaPrice, [this] {
    lbWaPrice->setEnabled(!WaPrice->isChecked());
    lbWaPrice->setToolTip(WaPrice->isChecked() ? QString() : fStrWaPriceHint);
    ReportChange(WaPrice);
  });
}

bool TfrmTransElemWaPrice::PriceEditable() const {
  return fPriceFrame && fPriceFrame->PriceEdit()->isEnabled();
}

void TfrmTransElemWaPrice::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  fStrWaPriceHint = lbWaPrice->toolTip();
  TdlgBaseTE* dialog = Dialog();
  const TDialogMode mode = dialog->Mode();
  WaPrice->setEnabled(mode != dmEdit && mode != dmAmend && !OnMarket(*dialog, mktCurrency));
  if (WaPrice->isEnabled()) fMarketLimitFrame = dialog->FindFrame<TfrmTransElemMktLimit>();
  fPriceFrame = dialog->FindFrame<TfrmTransElemPriceBase>();
  SetTextColor(lbWaPrice, NavyColor);
}

void TfrmTransElemWaPrice::UpdateWaPrice() {
  const TVynRecord* row = Dialog()->CurrentSecRow();
  const TVynColumn* column = row ? row->Table()->Columns().Find("WAPRICE") : nullptr;
  if (!column || row->GetIsNullC(column)) return lbWaPrice->hide();
  lbWaPrice->setText(FormatDouble(row->AsDouble(column), row->AsInteger("DECIMALS")));
  lbWaPrice->show();
}

void TfrmTransElemWaPrice::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  UpdateWaPrice();
}

void TfrmTransElemWaPrice::SecurityModified() {
  TfrmBaseTransElem::SecurityModified();
  UpdateWaPrice();
}

void TfrmTransElemWaPrice::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  TdlgBaseTE* dialog = Dialog();
  if (!frame || frame != fMarketLimitFrame || OnMarket(*dialog, mktGko) || OnMarket(*dialog, mktDeposits)) return;
  const QChar type = fMarketLimitFrame->OrderType();
  if (type == u'L' || type == u'W') {
    WaPrice->setEnabled(true);
  } else {
    WaPrice->setChecked(false);
    WaPrice->setEnabled(false);
  }
  lbWaPrice->setEnabled(!WaPrice->isChecked());
}

void TfrmTransElemWaPrice::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (!OnMarket(*Dialog(), mktCurrency)) WaPrice->setChecked(VarToStr(params.Get("PRICEYIELDENTERTYPE")) == "W");
  lbWaPrice->setEnabled(!WaPrice->isChecked());
}

void TfrmTransElemWaPrice::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (WaPrice->isChecked()) params.Put("PRICEYIELDENTERTYPE", "W");
}

TfrmTransElemByCpPrice::TfrmTransElemByCpPrice(QWidget* owner) : TfrmBaseTransElem(owner) {
  SetLayout(Field(nullptr, ByCpPrice));
  WhenClicked(ByCpPrice, [this] { ReportChange(ByCpPrice); });
}

void TfrmTransElemByCpPrice::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  sOrigCaption = ByCpPrice->text();
  UpdateEnabledState();
}

void TfrmTransElemByCpPrice::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  const bool accepting = Dialog()->Mode() == dmAccept;
  SetEnabled(FrameEnabled() && !accepting);
  setVisible(!accepting);
}

void TfrmTransElemByCpPrice::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  ByCpPrice->setChecked(Enabled() && !params.Find("PRICE") && (params.Find("QUANTITY") || params.Find("VALUE")));
}

void TfrmTransElemByCpPrice::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (ByCpPrice->isChecked()) params.Delete("PRICE");
}

void TfrmTransElemByCpPrice::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  UpdateCaption();
}

void TfrmTransElemByCpPrice::SecurityModified() {
  TfrmBaseTransElem::SecurityModified();
  UpdateCaption();
}

void TfrmTransElemByCpPrice::UpdateCaption() {
  const TKelmaIface* market = Dialog()->Market();
  const TVynRecord* row = Dialog()->CurrentSecRow();
  const std::optional<TFixed> price = market && row ? market->SecuritiesTable->HasCounterPrice(row) : std::nullopt;
  ByCpPrice->setText(price ? sOrigCaption + Format(" (%s)", FixedToStr(*price)) : sOrigCaption);
}

TfrmTransElemRefund::TfrmTransElemRefund(QWidget* owner) : TfrmBaseTransElem(owner) {
  edRefund->SetMaxLength(9);
  edRefund->SetFormat(nefFixed);
  edRefund->SetPrecision(2);
  edRefund->SetIncrement(0.01);
  SetLayout(Field(Refund, Width(edRefund, 20)));
}

void TfrmTransElemRefund::BeforeExecute(TVynParams& params) {
  if (const TVynParam* rate = params.Find("REFUNDRATE"); rate && VarToStr(rate->Value()) == "0") {
    params.Delete("REFUNDRATE");
  }
}

void TfrmTransElemRefund::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  edRefund->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemRefund::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetEnabled(Dialog()->Mode() != dmAccept);
}

void TfrmTransElemRefund::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  BeforeExecute(params);
  InitNumberEdit(edRefund, params.Get("REFUNDRATE"), true);
}

void TfrmTransElemRefund::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (edRefund->Valid()) params.Add("REFUNDRATE", edRefund->AsDouble());
}

}  // namespace salvent
