#include "ui/transactions/frames/TransElemFirmFrame.h"

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "store/VynData.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemTrdAccFrame.h"

namespace salvent {
namespace {

constexpr TText NoCpFirmMain{"NoCpFirmMain", "There are no counterparties suitable for this operation"};
constexpr TText NoCpFirmText{"NoCpFirmText",
                             "Perhaps, you do not have trading members for clearing, or firms table is not loaded "
                             "yet. Try again later."};

bool CompleteLoad(const TUlmarManager& manager) {
  return manager.Market() && manager.MarketType().Has(mktFO);
}

}  // namespace

TfrmTransElemFirm::TfrmTransElemFirm(QWidget* owner) : TfrmBaseTransElem(owner) {
  lcFirm->SetStyle(lcsDropDownList);
  lcFirm->SetKeyField("FIRMID");
  lcFirm->SetListFields("FIRMNAME;FIRMID");
  lcFirm->AutoDropDownCount = true;
  lcFirm->ChangeDelay = 200;
  lcFirm->SetSortable(true);
  LayOut();
  WhenChanged({lcFirm}, [this] {
    if (VarToStr(lcFirm->KeyValue()) == VarToStr(fSelectedFirm)) return;
    fSelectedFirm = lcFirm->KeyValue();
    UpdateEnabledState();
    FirmChanged();
  });
}

void TfrmTransElemFirm::LayOut(const TLayoutItems& more) {
  TLayoutItems rows{Field(Firm, Width(lcFirm, 20))};
  rows.insert(rows.end(), more.begin(), more.end());
  SetLayout(Column(rows));
}

void TfrmTransElemFirm::NoSuitableCpFirmsError() {
  MessageDlg(NoCpFirmMain(), mtInformation, {mrClose}, {.contentText = NoCpFirmText()});
}

QString TfrmTransElemFirm::GetFirmID() const {
  return VarToStr(lcFirm->KeyValue());
}

void TfrmTransElemFirm::SetFirmID(const QString& firm) {
  lcFirm->SetKeyValue(firm);
}

void TfrmTransElemFirm::SetClearingFirmID(const QString& firm) {
  if (std::exchange(fClearingFirmID, firm) == firm) return;
  fView.reset();
  AcquireBankAccView();
  UpdateFirms();
}

void TfrmTransElemFirm::SetExcludeClearingFirm(bool exclude) {
  if (std::exchange(fExcludeClearingFirm, exclude) != exclude) UpdateFirms();
}

void TfrmTransElemFirm::FirmChanged() {
  ReportChange(lcFirm);
}

void TfrmTransElemFirm::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  TUlmarManager& manager = *dialog->Manager();
  FirmsTable = NeedTable(*dialog->Store(), "FIRMS");
  cFirmID = NeedColumn(FirmsTable, "FIRMID");
  cFirmType = FindColumn(FirmsTable, "TYPE");
  manager.LoadTable("FIRMS", {}, CompleteLoad(manager));
  BankAccTable = dialog->Store()->Tables().Find("RISK_BANKACC");
  if (!BankAccTable) BankAccTable = dialog->Store()->Tables().Find("BANKACC");
  if (BankAccTable) {
    NeedColumn(BankAccTable, "FIRMID");
    cBankAccFirstLevel = FindColumn(BankAccTable, "FIRSTLEVEL");
    cBankAccClearingFirmID = FindColumn(BankAccTable, "CLEARINGFIRMID");
    manager.LoadTable(BankAccTable->Name(), {}, true, {this, [this](TKelmaJob& job) {
                                                         if (!job.Success) return;
                                                         fFirmsLoaded = true;
                                                         fNamedFirm.clear();
                                                         UpdateFirms();
                                                       }});
  } else {
    fFirmsLoaded = true;
  }
  BuildSecondLevelFirmList();
  InitFirmLookup();
}

void TfrmTransElemFirm::InitFirmLookup() {
  const TFirmListLayout layout = FirmListLayout();
  lcFirm->SetListFields(layout.fields);
  lcFirm->SetListSource(FirmsTable->Select(
      layout.order, {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && ValueSetFilter(row); }));
  UpdateEnabledState();
}

bool TfrmTransElemFirm::ValueSetFilter(const TVynRecord* row) {
  // The user's own firm is no counterparty: the clearing centre's staff enter orders on its own accounts.
  const bool own = !fExcludeClearingFirm && !fClearingFirmID.isEmpty() && row->AsString(cFirmID) == fClearingFirmID;
  if (!own && cFirmType && (row->AsInt64(cFirmType) & DefaultCpFirmTypeNotMask) != 0) return false;
  if (!fClearingFirmID.isEmpty() && !(fSecondLevelFirms && fSecondLevelFirms->contains(row->AsString(cFirmID)))) {
    return false;
  }
  return TfrmBaseTransElem::ValueSetFilter(row);
}

void TfrmTransElemFirm::AcquireBankAccView() {
  if (fView || !cBankAccFirstLevel || !cBankAccClearingFirmID) return;
  if (!fFilter) fFilter = std::make_unique<TParamsFilter>(BankAccTable);
  fFilter->Setup({{cBankAccFirstLevel->Name(), "N"}, {cBankAccClearingFirmID->Name(), fClearingFirmID}});
  fView = BankAccTable->Select(
      {}, {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && fFilter->Match(row); });
}

bool TfrmTransElemFirm::BuildSecondLevelFirmList() {
  QSet<QString> firms;
  if (!fClearingFirmID.isEmpty()) {
    if (!fExcludeClearingFirm) firms.insert(fClearingFirmID);
    if (!fNamedFirm.isEmpty()) firms.insert(fNamedFirm);
    AcquireBankAccView();
    if (fView) {
      for (const TVynRecord* row : fView->Records()) firms.insert(row->AsString("FIRMID"));
    }
  }
  const bool changed = !fSecondLevelFirms || *fSecondLevelFirms != firms;
  fSecondLevelFirms = std::move(firms);
  return changed;
}

void TfrmTransElemFirm::UpdateFirms() {
  TVynView* view = lcFirm->ListSource();
  if (!view || !BuildSecondLevelFirmList()) return;
  view->Refresh();
  ChooseClearingFirmIfNone();
  UpdateEnabledState();
}

void TfrmTransElemFirm::ChooseClearingFirmIfNone() {
  if (!fClearingFirmID.isEmpty() && GetFirmID().isEmpty()) SetFirmID(fClearingFirmID);
}

bool TfrmTransElemFirm::ValidFirm(const Variant& firm) const {
  if (VarToStr(firm).isEmpty()) return false;
  const TVynRecord* row = FirmsTable ? FirmsTable->Records().Find({firm}) : nullptr;
  return !row || !cFirmType || (row->AsInt64(cFirmType) & DefaultCpFirmTypeNotMask) == 0;
}

void TfrmTransElemFirm::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const TVynParam* param = params.Find(FirmIDName);
  if (param && param->Enabled() && ValidFirm(param->Value())) {
    if (!fFirmsLoaded) {
      fNamedFirm = VarToStr(param->Value());
      UpdateFirms();
    }
    SetFirmID(VarToStr(param->Value()));
  }
  ChooseClearingFirmIfNone();
}

void TfrmTransElemFirm::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  const QString firm = GetFirmID();
  params.Put(FirmIDName, firm).SetVisible(OwnVisible(lcFirm) && firm != fClearingFirmID);
}

bool TfrmTransElemFirm::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && !GetFirmID().isEmpty();
}

bool TfrmTransElemFirm::CanShow() {
  if (!OwnVisible(this) || ListCount(lcFirm) > 0) return true;
  NoSuitableCpFirmsError();
  return false;
}

void TfrmTransElemFirm::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  SetEnabled(FrameEnabled());
  if (Dialog()->Executing()) return;
  const TDialogMode mode = Dialog()->Mode();
  const bool choosable = GetFirmID().isEmpty() || (lcFirm->ListSource() && ListCount(lcFirm) != 1);
  EnableControl(lcFirm, FrameEnabled() && mode != dmAccept && mode != dmCpEdit && choosable);
}

void TfrmTransElemFirm::SettingsChanged() {
  TfrmBaseTransElem::SettingsChanged();
  if (FirmsTable && lcFirm->ListFields() != FirmListLayout().fields) InitFirmLookup();
}

void TfrmTransElemFirm::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcFirm);
}

TfrmTransElemFirmTrdAcc::TfrmTransElemFirmTrdAcc(QWidget* owner) : TfrmTransElemFirm(owner) {
  SetUpTrdAccLookup(lcTrdAcc);
  lcTrdAcc->AutoDropDownCount = true;
  LayOut({Field(TrdAcc, Width(lcTrdAcc, 20))});
  WhenChanged({lcTrdAcc}, [this] { ReportChange(lcTrdAcc); });
}

void TfrmTransElemFirmTrdAcc::SetAccountsCondition(TVynAcceptRecordEvent condition) {
  fAccountsCondition = std::move(condition);
  if (TVynView* view = lcTrdAcc->ListSource()) view->Refresh();
}

void TfrmTransElemFirmTrdAcc::SetFirmID(const QString& firm) {
  if (std::exchange(fFirmID, firm) == firm || !fTrdAccs) return;
  if (!fFilter) fFilter = std::make_unique<TParamsFilter>(fTrdAccs);
  fFilter->Setup({{"FIRMID", firm}});
  if (TVynView* view = lcTrdAcc->ListSource()) view->Refresh();
}

void TfrmTransElemFirmTrdAcc::LoadTrdAccs(QString firm) {
  TUlmarManager& manager = *Dialog()->Manager();
  if (firm.isEmpty() && !TfrmTransElemTrdAcc::LoadOwnTrdAccWithParam) {
    manager.LoadTable("TRDACC");
    return;
  }
  if (firm.isEmpty()) firm = manager.FirmID();
  manager.LoadTable("TRDACC", TVynParams{{"FIRMID", firm}});
}

void TfrmTransElemFirmTrdAcc::InitializeControls() {
  TfrmTransElemFirm::InitializeControls();
  fTrdAccs = NeedTable(*Dialog()->Store(), "TRDACC");
  LoadTrdAccs({});
  if (!fFirmID.isEmpty()) {
    fFilter = std::make_unique<TParamsFilter>(fTrdAccs);
    fFilter->Setup({{"FIRMID", fFirmID}});
  }
  lcTrdAcc->SetListSource(
      fTrdAccs->Select("TRDACCID,FIRMID", {}, [this](TVynView* view, TVynRecord* row, bool& accept) {
        accept = accept && fFilter && fFilter->Match(row);
        if (accept && fAccountsCondition) fAccountsCondition(view, row, accept);
      }));
}

void TfrmTransElemFirmTrdAcc::FinalizeControls() {
  TfrmTransElemFirm::FinalizeControls();
  FreeVynLookup(lcTrdAcc);
  fFilter.reset();
}

void TfrmTransElemFirmTrdAcc::FirmChanged() {
  const QString firm = GetFirmID();
  if (!firm.isEmpty() && firm != Dialog()->Manager()->FirmID()) LoadTrdAccs(firm);
  SetFirmID(firm);
  TfrmTransElemFirm::FirmChanged();
}

void TfrmTransElemFirmTrdAcc::DisplayParams(TVynParams& params) {
  TfrmTransElemFirm::DisplayParams(params);
  if (const TVynParam* param = params.Find(TrdAccName)) lcTrdAcc->SetValue(param->Value());
}

void TfrmTransElemFirmTrdAcc::GatherParams(TVynParams& params) {
  TfrmTransElemFirm::GatherParams(params);
  params.Put(TrdAccName, lcTrdAcc->Value()).SetVisible(OwnVisible(lcTrdAcc));
}

bool TfrmTransElemFirmTrdAcc::InputAccepted() const {
  return TfrmTransElemFirm::InputAccepted() && !VarToStr(lcTrdAcc->KeyValue()).isEmpty();
}

}  // namespace salvent
