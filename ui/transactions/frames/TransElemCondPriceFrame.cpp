#include "ui/transactions/frames/TransElemCondPriceFrame.h"

#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {

TfrmTransElemCondPrice::TfrmTransElemCondPrice(QWidget* owner) : TfrmBaseTransElem(owner) {
  cbRelation->addItems({" ", "=", ">", "<"});
  nePrice->SetFormat(nefFixed);
  nePrice->SetOptions({neoNegativeAllowed});
  for (QWidget* control : std::initializer_list<QWidget*>{Price, cbRelation, nePrice}) control->setEnabled(false);
  SetLayout(Field(Price, Row{Width(cbRelation, 4), Width(nePrice, 12)}));
  On(cbRelation, &QComboBox::currentIndexChanged, [this] { RelationChanged(); });
}

void TfrmTransElemCondPrice::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  nePrice->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemCondPrice::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetPriceMaxLength(nePrice);
}

void TfrmTransElemCondPrice::RelationChanged() {
  if (!Dialog()->Executing()) nePrice->setEnabled(cbRelation->isEnabled() && cbRelation->currentIndex() > 0);
}

void TfrmTransElemCondPrice::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  const bool chosen = secRow != nullptr;
  Price->setEnabled(chosen);
  cbRelation->setEnabled(chosen);
  nePrice->setEnabled(chosen && cbRelation->currentIndex() > 0);
  if (!chosen) {
    cbRelation->setCurrentIndex(0);
    nePrice->Clear();
    return;
  }
  const TSecuritiesTable& securities = *Dialog()->Market()->SecuritiesTable;
  nePrice->SetPrecision(securities.Decimals(secRow));
  nePrice->SetIncrement(securities.MinStep(secRow, true));
  NormalizePrice(nePrice, true, false);
}

void TfrmTransElemCondPrice::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const int relation = cbRelation->findText(VarToStr(params.Get("RELATION")));
  cbRelation->setCurrentIndex(std::max(relation, 0));
  RelationChanged();
  if (const TVynParam* price = params.Find("PRICE")) nePrice->SetText(VarToStr(price->Value()));
}

void TfrmTransElemCondPrice::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (!Dialog()->CurrentSecRow() || cbRelation->currentIndex() <= 0 || !nePrice->Valid()) return;
  params.Add(ConditionName, cbRelation->currentText());
  params.Add("PRICE", nePrice->AsDouble());
}

void TfrmTransElemCondPrice::SetupFocus() {
  TfrmBaseTransElem::SetupFocus();
  if (nePrice->Valid()) {
    SelectNext(this, nePrice);
  } else if (cbRelation->isEnabled()) {
    cbRelation->setFocus();
  }
}

void TfrmTransElemCondPrice::SetNegativeAllowed(bool allowed) {
  TNumberEditOptions options = nePrice->Options();
  options.Set(neoNegativeAllowed, allowed);
  // A negative price typed for a security that takes one stays as typed, refused, rather than become 0.
  const QString typed = nePrice->Text();
  nePrice->SetOptions(options);
  nePrice->SetTypedText(typed);
}

}  // namespace salvent
