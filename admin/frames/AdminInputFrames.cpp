#include "admin/frames/AdminInputFrames.h"

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/QELTables.h"
#include "store/VynData.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

/// The drop-down shows as many rows as the list holds when it opens, at least 8: a list fitted earlier may still be
/// filling.
void SetUpCombo(TVynLookupCombo* combo, const char* key, const char* list) {
  combo->SetStyle(lcsDropDownList);
  combo->AutoDropDownCount = true;
  combo->SetKeyField(key);
  combo->SetListFields(list);
  combo->SetSortable(true);
}

QString KeyText(const TVynLookupCombo* combo) {
  return VarToStr(combo->KeyValue());
}

void ShowParam(TVynLookupCombo* combo, const TVynParams& params, const QString& name) {
  if (const TVynParam* param = params.Find(name)) combo->SetKeyValue(param->Value());
}

/// The interface's table of the instruments of all boards; null when it has none.
TVynTable* UniqueSecurities(const TdlgBaseTE& dialog) {
  const TKelmaIface* market = dialog.Market();
  return market && market->UniqueSecsTable ? market->UniqueSecsTable->Table() : nullptr;
}

}  // namespace

bool InDialogMarket(const TdlgBaseTE& dialog, const TVynRecord* row) {
  const TVynMarketType market = dialog.GetMarketType();
  if (market == mktAnything) return true;
  const TVynColumn* column = row->Table()->Columns().Find("SYS_MARKETID");
  return !column || row->AsString(column) == NameOfMarket(market);
}

TfrmTransElemAsset::TfrmTransElemAsset(QWidget* owner) : TfrmBaseTransElem(owner) {
  SetUpCombo(lcAsset, "ASSET", "SHORTNAME;ASSET");
  SetLayout(Field(Asset, Width(lcAsset, 20)));
  WhenChanged({lcAsset}, [this] { ReportChange(lcAsset); });
}

void TfrmTransElemAsset::SetAssetParams(const TVynParams& params) {
  fAssetParams = params;
  AssetFilterChanged();
}

void TfrmTransElemAsset::AssetFilterChanged() {
  if (!fAssetFilter) return;
  fAssetFilter->Setup(fAssetParams);
  if (TVynView* view = lcAsset->ListSource()) view->Refresh();
}

void TfrmTransElemAsset::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  TVynTable* assets = dialog->Store()->Tables().Find("RISK_ASSETS");
  if (!assets) assets = NeedTable(*dialog->Store(), "ASSETS");
  dialog->Manager()->LoadTable(assets->Name());
  fAssetFilter = std::make_unique<TParamsFilter>(assets);
  fAssetFilter->Setup(fAssetParams);
  lcAsset->SetListSource(assets->Select("ASSET", {}, [this](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && (!fAssetFilter->Active() || fAssetFilter->Match(row));
  }));
}

void TfrmTransElemAsset::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcAsset);
  fAssetFilter.reset();
}

void TfrmTransElemAsset::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  ShowParam(lcAsset, params, ParamName);
}

void TfrmTransElemAsset::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Put(ParamName, KeyText(lcAsset));
}

bool TfrmTransElemAsset::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && !KeyText(lcAsset).isEmpty();
}

TfrmTransElemBankAcc::TfrmTransElemBankAcc(QWidget* owner) : TfrmBaseTransElem(owner) {
  SetUpCombo(lcBankAcc, "BANKACCID", "BANKACCID;DESCRIPTION");
  SetLayout(Field(BankAcc, Width(lcBankAcc, 20)));
  WhenChanged({lcBankAcc}, [this] { ReportChange(lcBankAcc); });
}

Variant TfrmTransElemBankAcc::CurrentFirmID() const {
  const TVynRecord* row = lcBankAcc->CurrentRow();
  return row ? row->GetDataN("FIRMID") : Variant();
}

void TfrmTransElemBankAcc::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TVynTable* accounts = NeedTable(*Dialog()->Store(), "BANKACC");
  // A refused load leaves the list empty, which says enough: the dialog reports no error of its own.
  Dialog()->Manager()->LoadTable("BANKACC", {}, true, {this, [](TKelmaJob&) {}});
  QString fields = "BANKACCID";
  if (IsAdministrator()) {
    fields += ";FIRMID.TEXT;FIRMID";
  } else {
    if (accounts->Columns().Find("BANKACCTYPE")) fields += ";BANKACCTYPE.TEXT";
    if (accounts->Columns().Find("DESCRIPTION")) fields += ";DESCRIPTION";
  }
  lcBankAcc->SetListFields(fields);
  lcBankAcc->SetListSource(accounts->Select("BANKACCID"));
}

void TfrmTransElemBankAcc::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcBankAcc);
}

void TfrmTransElemBankAcc::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  ShowParam(lcBankAcc, params, "BANKACCID");
}

void TfrmTransElemBankAcc::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Put("BANKACCID", KeyText(lcBankAcc));
}

bool TfrmTransElemBankAcc::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && !KeyText(lcBankAcc).isEmpty();
}

TfrmTransElemTrdAccSec::TfrmTransElemTrdAccSec(QWidget* owner) : TfrmBaseTransElem(owner) {
  SetUpCombo(lcTrdAcc, "TRDACCID", "TRDACCID;DESCRIPTION");
  SetUpCombo(lcSec, "SECCODE", "SHORTNAME;SECCODE");
  SetLayout(Column({Field(Account, Width(lcTrdAcc, 20)), Field(SecCode, Width(lcSec, 20))}));
  WhenChanged({lcTrdAcc}, [this] { ReportChange(lcTrdAcc); });
  WhenChanged({lcSec}, [this] { ReportChange(lcSec); });
}

void TfrmTransElemTrdAccSec::SetSecurityParams(const TVynParams& params) {
  fSecurityParams = params;
  SecurityFilterChanged();
}

void TfrmTransElemTrdAccSec::SecurityFilterChanged() {
  if (!fSecurityFilter) return;
  fSecurityFilter->Setup(fSecurityParams);
  if (TVynView* view = lcSec->ListSource()) view->Refresh();
}

void TfrmTransElemTrdAccSec::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  TVynTable* securities = UniqueSecurities(*dialog);
  if (!securities) securities = NeedTable(*dialog->Store(), "SECUNIQ");
  fSecurityFilter = std::make_unique<TParamsFilter>(securities);
  fSecurityFilter->Setup(fSecurityParams);
  lcSec->SetListSource(securities->Select("SHORTNAME", {}, [this](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && (!fSecurityFilter->Active() || fSecurityFilter->Match(row));
  }));
  dialog->Manager()->LoadTable("TRDACC");
  lcTrdAcc->SetListSource(NeedTable(*dialog->Store(), "TRDACC")->Select("TRDACCID,FIRMID"));
}

void TfrmTransElemTrdAccSec::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcTrdAcc);
  FreeVynLookup(lcSec);
  fSecurityFilter.reset();
}

void TfrmTransElemTrdAccSec::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  ShowParam(lcTrdAcc, params, "TRDACCID");
  ShowParam(lcSec, params, "SECCODE");
}

void TfrmTransElemTrdAccSec::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Put("TRDACCID", KeyText(lcTrdAcc));
  params.Put("SECCODE", KeyText(lcSec));
}

bool TfrmTransElemTrdAccSec::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && lcTrdAcc->CurrentRow() && lcSec->CurrentRow();
}

TfrmTransElemSecBoard::TfrmTransElemSecBoard(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNull;
  SetUpCombo(lcSec, "SECCODE", "SHORTNAME;SECCODE");
  SetLayout(Field(Sec, Width(lcSec, 20)));
  WhenChanged({lcSec}, [this] { ReportChange(lcSec); });
}

void TfrmTransElemSecBoard::SetBoardID(const Variant& board) {
  if (fBoardID.IsIdentical(board) || VarEqual(fBoardID, board)) return;
  fBoardID = board;
  UpdateSecs();
}

void TfrmTransElemSecBoard::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  fUniqueSecs = UniqueSecurities(*dialog);
  if (fUniqueSecs) dialog->Manager()->LoadTable(fUniqueSecs->Name());
  dialog->Manager()->LoadTable("SECURITIES");
  fSecurities = NeedTable(*dialog->Store(), "SECURITIES");
  UpdateSecs();
}

void TfrmTransElemSecBoard::UpdateSecs() {
  if (!fSecurities) return;
  TVynTable* table = !VarAssigned(fBoardID) && fUniqueSecs ? fUniqueSecs : fSecurities;
  FreeVynLookup(lcSec);
  lcSec->SetListSource(table->Select(
      "SHORTNAME", {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && SecAccepted(row); }));
}

bool TfrmTransElemSecBoard::SecAccepted(const TVynRecord* row) const {
  if (!!VarAssigned(fBoardID)) {
    const TVynColumn* board = row->Table()->Columns().Find("SECBOARD");
    if (board && row->AsString(board) != VarToStr(fBoardID)) return false;
  }
  return InDialogMarket(*Dialog(), row);
}

void TfrmTransElemSecBoard::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcSec);
  fSecurities = fUniqueSecs = nullptr;
}

void TfrmTransElemSecBoard::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  ShowParam(lcSec, params, ParamName);
}

void TfrmTransElemSecBoard::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Put(ParamName, KeyText(lcSec));
}

bool TfrmTransElemSecBoard::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && (RequireValue == rvAny || !KeyText(lcSec).isEmpty());
}

TfrmTransElemBoard::TfrmTransElemBoard(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNull;
  fOrderMethods.OnUpdate = [this] { OrderMethodsChanged(); };
  SetUpCombo(lcBoard, "BOARDID", "BOARDNAME;BOARDID");
  SetLayout(Field(Board, Width(lcBoard, 20)));
  WhenChanged({lcBoard}, [this] { ReportChange(lcBoard); });
}

void TfrmTransElemBoard::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  Dialog()->Manager()->LoadTable("BOARDS");
  lcBoard->SetListSource(NeedTable(*Dialog()->Store(), "BOARDS")
                             ->Select("BOARDNAME", {}, [this](TVynView*, TVynRecord* row, bool& accept) {
                               accept = accept && BoardAccepted(row);
                             }));
}

bool TfrmTransElemBoard::BoardAccepted(const TVynRecord* row) const {
  if (fOrderMethods.Count() > 0) {
    const TKelmaIface* market = Dialog()->Market();
    if (!market || !fOrderMethods.Match(market->GetBoardOrderMethods(row))) return false;
  }
  return InDialogMarket(*Dialog(), row);
}

void TfrmTransElemBoard::OrderMethodsChanged() {
  TVynView* view = lcBoard->ListSource();
  if (!view) return;
  view->Refresh();
}

void TfrmTransElemBoard::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcBoard);
}

void TfrmTransElemBoard::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  ShowParam(lcBoard, params, ParamName);
}

void TfrmTransElemBoard::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Put(ParamName, KeyText(lcBoard));
}

bool TfrmTransElemBoard::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && (RequireValue == rvAny || !KeyText(lcBoard).isEmpty());
}

}  // namespace salvent
