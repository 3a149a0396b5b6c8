#include "ui/transactions/frames/TransElemAccountFrames.h"

#include "engine/UlmarManager.h"
#include "platform/Text.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

struct TEditField {
  QLineEdit* edit;
  const char* param;
};

}  // namespace

TfrmTransElemTrdAccJust::TfrmTransElemTrdAccJust(QWidget* owner) : TfrmBaseTransElem(owner) {
  SetUpTrdAccLookup(lcTrdAcc);
  SetLayout(Field(TrdAcc, Width(lcTrdAcc, 20)));
  On(lcTrdAcc, &TVynLookupCombo::OnDblClick, [this] {
    if (ValueSet) Dialog()->EditValueSet(ValueSet);
  });
}

void TfrmTransElemTrdAccJust::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  dialog->Manager()->LoadTable("TRDACC");
  if (TValueSets* sets = dialog->ValueSets()) ValueSet = sets->GetSet(vstTrdAccs);
  TVynTable* accounts = NeedTable(*dialog->Store(), "TRDACC");
  ValueSetColumn = NeedColumn(accounts, "TRDACCID");
  lcTrdAcc->SetListSource(
      accounts->Select("TRDACCID,FIRMID", fTrdAccFilter,
                       [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && ValueSetFilter(row); }));
  FitDropDownCount(lcTrdAcc);
}

void TfrmTransElemTrdAccJust::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcTrdAcc);
}

void TfrmTransElemTrdAccJust::SetTrdAccFilter(const QString& filter) {
  if (std::exchange(fTrdAccFilter, filter) == filter) return;
  if (TVynView* view = lcTrdAcc->ListSource()) view->SetFilter(filter);
}

void TfrmTransElemTrdAccJust::DisplayDefaults(bool clear) {
  if (NoDefaults) return;
  const Variant fallback = ValueSetDefault(*Dialog(), ValueSet);
  if (!VarToStr(fallback).isEmpty() && ListHolds(lcTrdAcc, fallback, "TRDACCID"))
    return lcTrdAcc->SetKeyValue(fallback);
  if (const Variant only = OnlyKey(lcTrdAcc); VarAssigned(only)) return lcTrdAcc->SetKeyValue(only);
  if (clear) lcTrdAcc->SetKeyValue({});
}

void TfrmTransElemTrdAccJust::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const TVynParam* param = params.Find(TrdAccName);
  if (!param) return DisplayDefaults(true);
  const Variant value = param->Value();
  if (ListHolds(lcTrdAcc, value)) return lcTrdAcc->SetValue(value);
  const TVynTable* accounts = ValueSetColumn ? ValueSetColumn->Table() : nullptr;
  const bool exists = accounts && std::ranges::any_of(accounts->Records(), [&](const TVynRecord* row) {
                        return row->AsString(ValueSetColumn) == VarToStr(value);
                      });
  if (exists && ExtendValueSet(*Dialog(), ValueSet, VarToStr(value))) {
    lcTrdAcc->ListSource()->Refresh();
    lcTrdAcc->SetValue(value);
  }
}

void TfrmTransElemTrdAccJust::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (const Variant account = lcTrdAcc->KeyValue(); !VarToStr(account).isEmpty()) params.Add(TrdAccName, account);
}

void TfrmTransElemTrdAccJust::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  if (!Dialog()->Initializing()) DisplayDefaults(false);
}

void TfrmTransElemTrdAccJust::ValueSetChanged(bool used, TValueSetTypes types) {
  TfrmBaseTransElem::ValueSetChanged(used, types);
  if (!ValueSet || !types.Has(ValueSet->Id())) return;
  if (TVynView* view = lcTrdAcc->ListSource()) view->Refresh();
  FitDropDownCount(lcTrdAcc);
}

TfrmTransElemBankAccId::TfrmTransElemBankAccId(QWidget* owner) : TfrmBaseTransElem(owner) {
  TTextLimit::Set(edTag, 4);
  TTextLimit::Set(edCurrCode, 4);
  TTextLimit::Set(edBankAccId, 12);
  SetLayout(Column{Field(Tagg, Width(edTag, 20)), Field(CurrCode, Width(edCurrCode, 20)),
                   Field(BankAccId, Width(edBankAccId, 20))});
  for (QLineEdit* edit : {edTag, edCurrCode, edBankAccId}) {
    WhenChanged({edit}, [this, edit] { ReportChange(edit); });
  }
}

void TfrmTransElemBankAccId::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  for (const auto [edit, name] : {TEditField{edTag, "TAG"}, {edCurrCode, "CURRCODE"}, {edBankAccId, "BANKACCID"}}) {
    edit->setText(VarToStr(params.Get(name)));
  }
}

void TfrmTransElemBankAccId::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  for (const auto [edit, name] : {TEditField{edTag, "TAG"}, {edCurrCode, "CURRCODE"}, {edBankAccId, "BANKACCID"}}) {
    if (const QString value = TTextLimit::Value(edit->text()); !value.isEmpty()) params.Add(name, value);
  }
}

TfrmTransElemTrader::TfrmTransElemTrader(QWidget* owner) : TfrmBaseTransElem(owner) {
  lcTrader->SetStyle(lcsDropDownList);
  lcTrader->SetKeyField("USERID");
  lcTrader->SetListFields("USERID;USERNAME");
  lcTrader->SetSortable(true);
  // Room for a name of most of its 30 letters.
  SetLayout(Field(Trader, Width(lcTrader, 30)));
}

void TfrmTransElemTrader::UpdateEnabledState() {
  SetEnabled(FrameEnabled());
}

void TfrmTransElemTrader::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TUlmarManager& manager = *Dialog()->Manager();
  manager.LoadTable("USERS", {}, manager.Market() && manager.MarketType().Has(mktFO));
  TVynTable* users = NeedTable(*Dialog()->Store(), "USERS");
  const TVynColumn* firm = users->Columns().Find("FIRMID");
  if (IsAdministrator() || !firm) return lcTrader->SetListSource(users->Select());
  // A member's withdrawal takes only its own traders' orders, so only they are offered.
  lcTrader->SetListSource(
      users->Select({}, {}, [firm, own = manager.FirmID().trimmed()](TVynView*, TVynRecord* row, bool& accept) {
        accept = accept && SameText(row->AsString(firm).trimmed(), own);
      }));
}

void TfrmTransElemTrader::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcTrader);
}

void TfrmTransElemTrader::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (const TVynParam* param = params.Find(TraderIdName)) lcTrader->SetValue(param->Value());
}

void TfrmTransElemTrader::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  const Variant trader = lcTrader->KeyValue();
  if (VarAssigned(trader)) params.Add(TraderIdName, trader);
}

}  // namespace salvent
