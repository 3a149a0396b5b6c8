#include "ui/transactions/frames/TransElemTrdAccFrame.h"

#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText ClearPosCodeText{"TransElemTrdAcc", "ClearPosCodePrompt", "Clearing ${bankacc} account:"};

}  // namespace

TfrmTransElemTrdAcc::TfrmTransElemTrdAcc(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNull;
  ClearPosCodePrompt = ClearPosCodeText();
  SetUpTrdAccLookup(lcTrdAcc);
  edPosCode->setReadOnly(true);
  edPosCode->setEnabled(false);
  edPosCode->setFocusPolicy(Qt::NoFocus);
  lbPosCode->hide();
  LayOut();
  WhenChanged({lcTrdAcc}, &TfrmTransElemTrdAcc::TrdAccChanged);
  On(lcTrdAcc, &TVynLookupCombo::OnDblClick, [this] {
    if (ValueSet) Dialog()->EditValueSet(ValueSet);
  });
}

void TfrmTransElemTrdAcc::LayOut(const TLayoutItems& more) {
  TLayoutItems rows{Field(TrdAcc, Width(lcTrdAcc, 20)), Field(PosCode, Row{Width(edPosCode, 20), lbPosCode})};
  rows.insert(rows.end(), more.begin(), more.end());
  SetLayout(Inside(TrdAccBox, Column(rows)));
}

void TfrmTransElemTrdAcc::HideAccount() {
  RequireValue = rvAny;
  for (QWidget* control : std::initializer_list<QWidget*>{TrdAcc, lcTrdAcc, PosCode, edPosCode, lbPosCode})
    control->hide();
}

void TfrmTransElemTrdAcc::Loaded() {
  fFirmID = Dialog()->Manager()->FirmID();
  TfrmBaseTransElem::Loaded();
  fTrdAccTable = Dialog()->Store()->Tables().Find("TRDACC");
  if (ShowClearingBankAccID && FindColumn(fTrdAccTable, "CLEARINGBANKACCID")) {
    fPosCodeName = "CLEARINGBANKACCID";
    QFont font = PosCode->font();
    font.setPointSizeF(font.pointSizeF() - 1);
    PosCode->setFont(font);
    PosCode->setText(ClearPosCodePrompt);
  } else {
    fPosCodeName = "BANKACCID";
  }
}

void TfrmTransElemTrdAcc::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  TUlmarManager& manager = *dialog->Manager();
  const TVynParams own{{"FIRMID", fFirmID}};
  manager.LoadTable("TRDACC", LoadOwnTrdAccWithParam ? &own : nullptr);
  if (TValueSets* sets = dialog->ValueSets()) ValueSet = sets->GetSet(vstTrdAccs);
  fTrdAccTable = NeedTable(*dialog->Store(), "TRDACC");
  cTrdAccID = NeedColumn(fTrdAccTable, "TRDACCID");
  ValueSetColumn = cTrdAccID;
  cFirstLevel = FindColumn(fTrdAccTable, "FIRSTLEVEL");
  SetupTrdAccFirmFilter();
  lcTrdAcc->SetListSource(
      fTrdAccTable->Select("TRDACCID,FIRMID", fTrdAccFilter,
                           [this](TVynView*, TVynRecord* row, bool& accept) { TrdAccAccept(row, accept); }));
  FitDropDownCount(lcTrdAcc);
  if (FindColumn(fTrdAccTable, fPosCodeName)) lcTrdAcc->SetListFields(lcTrdAcc->ListFields() + u';' + fPosCodeName);
  if (edPosCode->isHidden()) lbPosCode->show();
  UpdateEnabledState();
}

void TfrmTransElemTrdAcc::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcTrdAcc);
  fTrdAccFirmFilter.reset();
}

void TfrmTransElemTrdAcc::SetupTrdAccFirmFilter() {
  if (!fTrdAccTable) return;
  if (!fTrdAccFirmFilter) fTrdAccFirmFilter = std::make_unique<TParamsFilter>(fTrdAccTable);
  fTrdAccFirmFilter->Setup({{"FIRMID", fFirmID}});
}

void TfrmTransElemTrdAcc::TrdAccAccept(TVynRecord* row, bool& accept) {
  accept = accept && fTrdAccFirmFilter && fTrdAccFirmFilter->Match(row);
  if (accept) accept = ValueSetFilter(row);
  if (accept && cFirstLevel && !row->GetIsNullC(cFirstLevel) && fTrdAccLevel != taclAll) {
    accept = row->AsChar(cFirstLevel) == (fTrdAccLevel == taclFirst ? u'Y' : u'N');
  }
  if (accept && TrdAccOnAccept) TrdAccOnAccept(lcTrdAcc->ListSource(), row, accept);
}

void TfrmTransElemTrdAcc::SetFirmID(const QString& firm) {
  if (firm == fFirmID) return;
  fFirmID = firm;
  SetupTrdAccFirmFilter();
  TUlmarManager& manager = *Dialog()->Manager();
  bool loading = false;
  if (!firm.isEmpty() && firm != manager.FirmID() && manager.State() == kcsConnected) {
    ++fLoadLevel;
    const TVynParams params{{"FIRMID", firm}};
    loading = manager.LoadTable("TRDACC", params, false, {this, [this](TKelmaJob& job) { RefilterAccounts(&job); }});
    // Nothing was opened, so no completion will come.
    if (!loading) --fLoadLevel;
  }
  // The former firm's accounts go at once, so that none is sent with the new firm while its own accounts load.
  UpdateTrdAccFilter();
  FirmIdChanged();
}

void TfrmTransElemTrdAcc::SetTrdAccFilter(const QString& filter) {
  if (std::exchange(fTrdAccFilter, filter) != filter) UpdateTrdAccFilter();
}

void TfrmTransElemTrdAcc::SetTrdAccLevel(TTrdAccLevel level) {
  if (std::exchange(fTrdAccLevel, level) != level) UpdateTrdAccFilter();
}

void TfrmTransElemTrdAcc::RefilterAccounts(TKelmaJob* job) {
  if (TVynView* view = lcTrdAcc->ListSource()) {
    const QScopedValueRollback showing(fShowing, true);
    if (view->Filter() == fTrdAccFilter) {
      view->Refresh();
    } else {
      view->SetFilter(fTrdAccFilter);
    }
    FitDropDownCount(lcTrdAcc);
  }
  if (!job || fLoadLevel == 0 || --fLoadLevel > 0) return;
  const Variant value = std::exchange(fLoadValue, {});
  // An account chosen from the list while the others loaded stays: only a value given after it, or none chosen at all,
  // waited for the load.
  if (VarToStr(value).isEmpty() && lcTrdAcc->CurrentRow()) return;
  SelectValue(value);
}

void TfrmTransElemTrdAcc::SelectValue(const Variant& value) {
  if (fLoadLevel >= 1) {
    fLoadValue = value;
    return;
  }
  if (!VarAssigned(value) || VarToStr(value).isEmpty()) return DisplayDefaults(true);
  if (ListHolds(lcTrdAcc, value)) return lcTrdAcc->SetValue(value);
  const TVynRecord* row = fTrdAccTable ? fTrdAccTable->Records().Find({value, fFirmID}) : nullptr;
  if (!row && fTrdAccTable) {
    for (const TVynRecord* account : fTrdAccTable->Records()) {
      if (account->AsString(cTrdAccID) == VarToStr(value)) row = account;
    }
  }
  if (row && ExtendValueSet(*Dialog(), ValueSet, VarToStr(value))) {
    lcTrdAcc->ListSource()->Refresh();
    lcTrdAcc->SetValue(value);
  }
}

void TfrmTransElemTrdAcc::DisplayDefaults(bool clear) {
  if (NoDefaults) return;
  TdlgBaseTE* dialog = Dialog();
  Variant fallback = ValueSetDefault(*dialog, ValueSet);
  if (VarToStr(fallback).isEmpty() && OnGetDefaultAccount)
    OnGetDefaultAccount(dialog->CurrentBoard(), fFirmID, fallback);
  if (VarToStr(fallback).isEmpty() && OnGetDefaultSecAccount) {
    OnGetDefaultSecAccount(fFirmID, dialog->CurrentSecRow(), fallback);
  }
  DisplayAccount(fallback, clear);
}

void TfrmTransElemTrdAcc::DisplayDefaultsForSecurity() {
  if (!OnGetDefaultSecAccount) return;
  Variant account;
  OnGetDefaultSecAccount(fFirmID, Dialog()->CurrentSecRow(), account);
  if (!VarToStr(account).isEmpty()) DisplayAccount(account, false);
}

void TfrmTransElemTrdAcc::DisplayAccount(const Variant& value, bool clear) {
  const QScopedValueRollback showing(fShowing, true);
  if (!VarToStr(value).isEmpty() && ListHolds(lcTrdAcc, value, "TRDACCID")) return lcTrdAcc->SetKeyValue(value);
  if (const Variant only = OnlyKey(lcTrdAcc); VarAssigned(only)) return lcTrdAcc->SetKeyValue(only);
  if (clear) lcTrdAcc->SetKeyValue({});
}

QString TfrmTransElemTrdAcc::GetTrdAccHint() const {
  const TVynRecord* row = lcTrdAcc->CurrentRow();
  const TVynColumn* column = row ? row->Table()->Columns().Find(fPosCodeName) : nullptr;
  return column ? row->AsString(column) : QString();
}

void TfrmTransElemTrdAcc::ShowTrdAccHint(const QString& text) {
  if (!edPosCode->isHidden()) {
    edPosCode->setText(text);
  } else {
    lbPosCode->setText(text);
  }
}

void TfrmTransElemTrdAcc::TrdAccChanged() {
  // An account chosen while others load, by the user or by the dialog, is a later word than one given before it.
  if (fLoadLevel > 0 && !fShowing && lcTrdAcc->CurrentRow()) fLoadValue = {};
  ShowTrdAccHint(lcTrdAcc->RowIndex() >= 0 ? GetTrdAccHint() : QString());
  ReportChange(lcTrdAcc);
}

void TfrmTransElemTrdAcc::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  SetTextColor(lbPosCode, InfoFontColor());
  SetTextColor(PosCode, InfoFontColor());
}

void TfrmTransElemTrdAcc::UpdateEnabledState() {
  SetEnabled(FrameEnabled() && Dialog()->Mode() != dmAmend);
}

void TfrmTransElemTrdAcc::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const TVynParam* param = params.Find(TrdAccName);
  SelectValue(param ? param->Value() : Null);
}

void TfrmTransElemTrdAcc::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Add(TrdAccName, lcTrdAcc->KeyValue());
}

bool TfrmTransElemTrdAcc::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  return !OwnEnabled(lcTrdAcc) || RequireValue == rvAny || !VarToStr(lcTrdAcc->KeyValue()).isEmpty();
}

void TfrmTransElemTrdAcc::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  if (!Dialog()->Initializing()) DisplayDefaults(false);
}

void TfrmTransElemTrdAcc::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  if (!Dialog()->Initializing()) DisplayDefaultsForSecurity();
}

void TfrmTransElemTrdAcc::ValueSetChanged(bool used, TValueSetTypes types) {
  TfrmBaseTransElem::ValueSetChanged(used, types);
  if (!ValueSet || !types.Has(ValueSet->Id())) return;
  const QScopedValueRollback showing(fShowing, true);
  if (TVynView* view = lcTrdAcc->ListSource()) view->Refresh();
  FitDropDownCount(lcTrdAcc);
}

}  // namespace salvent
