#include "ui/transactions/frames/TransElemSetLimitFrame.h"

#include "store/VynData.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr int MaxLimitLength = 17;

QString YesNo(bool yes) {
  return yes ? "Y" : "N";
}

}  // namespace

TfrmTransElemSetLimit::TfrmTransElemSetLimit(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNull;
  for (TKelmaNumberEdit* edit : {edLimit, edExtLimit}) {
    edit->SetMaxLength(MaxLimitLength);
    edit->SetOptions({neoNegativeAllowed, neoSignRequired});
    // A limit is an amount, written as amounts are wherever it shows.
    edit->SetThousands(true);
  }
  edExtLimit->setEnabled(false);
  WhenClicked(Check, [this] { fCheckClicked = true; });
  SetLayout(Column{Field(ExtLimit, Width(edExtLimit, 20)), Field(Limit, Width(edLimit, 20)), Check, AllowBreach});
}

void TfrmTransElemSetLimit::SetExternalLimit(bool external) {
  if (external == fExternalLimit) return;
  fExternalLimit = external;
  fActiveEdit = external ? edExtLimit : edLimit;
  edExtLimit->setEnabled(external);
  edLimit->setEnabled(!external);
}

void TfrmTransElemSetLimit::SetFormat(TNumberEditFormat format) {
  for (TKelmaNumberEdit* edit : {edLimit, edExtLimit}) {
    edit->SetFormat(format);
    if (format == nefFixed) edit->SetPrecision(2);
  }
}

void TfrmTransElemSetLimit::SetFormatOfMarkets(TVynMarketTypes markets) {
  if (markets.Has(mktEquities) || markets.Has(mktCurrency) || markets.Has(mktClearing)) SetFormat(nefFixed);
}

void TfrmTransElemSetLimit::SetMaxLength(int length) {
  for (TKelmaNumberEdit* edit : {edLimit, edExtLimit}) edit->SetMaxLength(length);
}

void TfrmTransElemSetLimit::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  InitNumberEdit(edExtLimit, params.Get(Limit1Name));
  InitNumberEdit(edLimit, params.Get(Limit2Name));
  Check->setChecked(VarToStr(params.Get(SetLimitName)) == "Y");
  AllowBreach->setChecked(VarToStr(params.Get("ALLOWBREACH")) == "Y");
}

void TfrmTransElemSetLimit::DisplayRow(const TVynRecord* row) {
  const auto value = [row](const QString& name) {
    const TVynColumn* column = row ? row->Table()->Columns().Find(name) : nullptr;
    return column ? row->GetDataC(column) : Variant();
  };
  InitNumberEdit(edExtLimit, value(Limit1Name));
  InitNumberEdit(edLimit, value(Limit2Name));
  if (!row) {
    edExtLimit->Clear();
    edLimit->Clear();
  }
  Check->setChecked(VarToStr(value(SetLimitName)) == "Y");
  edExtLimit->Modified = edLimit->Modified = fCheckClicked = false;
}

void TfrmTransElemSetLimit::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (fActiveEdit->Valid()) {
    const QString& name = LimitParam();
    switch (fActiveEdit->Format()) {
      case nefInteger: params.Put(name, fActiveEdit->AsInteger()); break;
      case nefFloat: params.Put(name, fActiveEdit->AsDouble()); break;
      case nefFixed: params.Put(name, fActiveEdit->AsFixed()); break;
    }
  }
  params.Put(SetLimitName, YesNo(Check->isChecked()));
  params.Put("ALLOWBREACH", YesNo(AllowBreach->isChecked()));
}

bool TfrmTransElemSetLimit::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (RequireValue == rvAny) return true;
  return fActiveEdit->Valid() && (RequireValue != rvNotNullOrZero || !fActiveEdit->IsZero());
}

}  // namespace salvent
