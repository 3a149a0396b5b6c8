#include "edition/dialogs/elements/TransElemNegdealValueFrame.h"

#include "engine/model/KelmaIface.h"
#include "market/rules/Boards.h"
#include "store/tables/VynTable.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"

namespace salvent {

void TfrmTransElemNegdealValue::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  const TdlgBaseTE& dialog = *Dialog();
  fQuantFrame = dialog.FindNearestFrame<TfrmTransElemQtyBase>(parentWidget());
  fPriceFrame = dialog.FindNearestFrame<TfrmTransElemPriceBase>(parentWidget());
  fSCodeFrame = dialog.FindFrame<TfrmTransElemSettleCode>();
}

bool TfrmTransElemNegdealValue::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  TdlgBaseTE& dialog = *Dialog();
  TVynRecord* security = dialog.CurrentSecRow();
  if (dialog.Mode() == dmPacket || !fQuantFrame || !fPriceFrame || !fSCodeFrame || !security) return true;
  const TVynRecord* settleCode = fSCodeFrame->Lookup()->CurrentRow();
  if (!settleCode || !dialog.Market()) return true;
  double price = 0;
  if (const TKelmaNumberEdit* edit = fPriceFrame->PriceEdit(); edit->Valid()) {
    price = edit->AsDouble();
  } else if (IsFixingSecurity(security).Fixing) {
    // A fixing's deal takes the fixing's price, which isn't known yet.
    return true;
  }
  const double value = dialog.Market()->QuantityToValue(security, fQuantFrame->QtyEdit()->AsInteger(), price,
                                                        settleCode->AsString("SETTLECODE"), vcrIncludePrice);
  return dialog.ValidateParameter("VALUE", ToFixed(value), params);
}

}  // namespace salvent
