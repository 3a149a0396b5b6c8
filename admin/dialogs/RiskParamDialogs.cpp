#include "admin/dialogs/RiskParamDialogs.h"

#include "engine/UlmarManager.h"
#include "settings/access/AccessManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

/// The types of the pseudo assets that stand for spread groups and interproduct spreads.
bool IsSpreadAsset(const TVynRecord* row) {
  const TVynColumn* type = row->Table()->Columns().Find("ASSETTYPE");
  const QString kind = type ? row->AsString(type) : QString();
  return kind == "K" || kind == "L";
}

void SetUpNumber(TKelmaNumberEdit* edit, int precision, int length, double step) {
  edit->SetFormat(nefFixed);
  edit->SetPrecision(precision);
  edit->SetMaxLength(length);
  if (step > 0) {
    edit->SetIncrement(step);
  } else {
    edit->SetOptions({neoNoSpin});
  }
}

void SetUpLimit(TKelmaNumberEdit* edit) {
  edit->SetFormat(nefInteger);
  edit->SetMaxLength(16);
  edit->SetOptions({neoNoSpin});
  edit->SetThousands(true);
}

void ShowNumber(TKelmaNumberEdit* edit, const TVynRecord* row, const TVynColumn* column) {
  edit->PutValueOrClear(row && column ? row->GetDataC(column) : Variant());
}

QString YesNo(bool yes) {
  return yes ? "Y" : "N";
}

}  // namespace

TdlgTransBaseSetRm::TdlgTransBaseSetRm(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  lcAsset->SetKeyField("ASSET");
  lcAsset->SetStyle(lcsDropDownList);
  lcAsset->SetSortable(true);
  lcAsset->AutoDropDownCount = true;
  edBankAcc->setReadOnly(true);
  frmTrdAcc->AccountLookup()->SetListFields("TRDACCID;DESCRIPTION;BANKACCID");
  WhenChanged({lcAsset}, [this] { UpdateControls(); });
}

TdlgTransBaseSetRm::~TdlgTransBaseSetRm() = default;

void TdlgTransBaseSetRm::FormCreate() {
  AdminMode = AccessManager().MemberOf("Admins");
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
  frmTrdAcc->SetAccountsCondition(
      [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && FilterAccounts(row); });
  if (!AdminMode) frmTrdAcc->SetClearingFirmID(Manager()->FirmID());
  TdlgBaseTE::FormCreate();
  TVynTable* assets = Store()->Tables().Find("RISK_ASSETS");
  if (!assets) assets = NeedTable(*Store(), "ASSETS");
  Manager()->LoadTable(assets->Name(), {}, false);
  const bool named = assets->Columns().Find("SHORTNAME") != nullptr;
  lcAsset->SetListFields(named ? "SHORTNAME;ASSET" : "ASSET");
  lcAsset->SetListSource(
      assets->Select(named ? "SHORTNAME" : "ASSET", {},
                     [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && FilterAssets(row); }));
  FitDropDownCount(lcAsset);
}

void TdlgTransBaseSetRm::BeforeDestruction() {
  FreeVynLookup(lcAsset);
  TdlgBaseTE::BeforeDestruction();
}

bool TdlgTransBaseSetRm::FilterAccounts(const TVynRecord* row) const {
  return !row->GetIsNullN("BANKACCID");
}

bool TdlgTransBaseSetRm::FilterAssets(const TVynRecord*) const {
  return true;
}

void TdlgTransBaseSetRm::DisplayParams(TVynParams& params) {
  if (!params.Find(frmTrdAcc->FirmIDName)) params.Put(frmTrdAcc->FirmIDName, Manager()->FirmID());
  TdlgBaseTE::DisplayParams(params);
  lcAsset->SetKeyValue(params.Get("ASSET"));
  UpdateControls();
}

void TdlgTransBaseSetRm::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  params.Put("ASSET", lcAsset->KeyValue());
}

bool TdlgTransBaseSetRm::InputAccepted() const {
  return TdlgBaseTE::InputAccepted() && lcAsset->CurrentRow();
}

void TdlgTransBaseSetRm::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTE::FrameChanged(frame, sender);
  if (frame != frmTrdAcc) return;
  const TVynRecord* account = frmTrdAcc->AccountLookup()->CurrentRow();
  edBankAcc->setText(account ? account->AsString("BANKACCID") : QString());
  UpdateControls();
}

void TdlgTransBaseSetRm::UpdateControls() {
  if (fUpdating || !ControlsInitialized()) return;
  fUpdating = true;
  const auto done = qScopeGuard([this] { fUpdating = false; });
  DoUpdateControls();
}

bool TdlgTransBaseSetRm::AllChosen() const {
  return frmTrdAcc->Lookup()->CurrentRow() && frmTrdAcc->AccountLookup()->CurrentRow() && lcAsset->CurrentRow();
}

TVynRecord* TdlgTransBaseSetRm::FindRow(const TVynTable* table, bool bankAccFirst,
                                        const std::vector<Variant>& more) const {
  if (!table || !AllChosen()) return nullptr;
  const TVynRecord* firm = frmTrdAcc->Lookup()->CurrentRow();
  const TVynRecord* account = frmTrdAcc->AccountLookup()->CurrentRow();
  const TVynRecord* asset = lcAsset->CurrentRow();
  const auto find = [&](const Variant& trdAcc) {
    std::vector<Variant> key{firm->GetDataN("FIRMID"), trdAcc, account->GetDataN("BANKACCID"),
                             asset->GetDataN("ASSET")};
    key.insert(key.end(), more.begin(), more.end());
    return table->Records().Find(std::span<const Variant>(key));
  };
  TVynRecord* row = bankAccFirst ? find(QString()) : nullptr;
  return row ? row : find(account->GetDataN("TRDACCID"));
}

TdlgTransSetRmPriceRange::TdlgTransSetRmPriceRange(const TTransDialogArgs& args) : TdlgTransBaseSetRm(args) {
  SetCaption("Set Individual Risk-parameters");
  SetUpNumber(neKTOD, 2, 16, 0);
  neKTOD->setReadOnly(true);
  SetUpNumber(neKTOM, 2, 16, 0.01);
  SetContent(Column{frmTrdAcc, Field(BankAcc, Width(edBankAcc, 20)), Field(Asset, Width(lcAsset, 20)),
                    Field(KTOD, Width(neKTOD, 10)), Field(KTOM, Width(neKTOM, 10))});
}

void TdlgTransSetRmPriceRange::FormCreate() {
  fPriceRange = NeedTable(*Store(), "RM_PRICERANGE_FIRM");
  TdlgTransBaseSetRm::FormCreate();
  FitToField(neKTOM, DefaultTransName(), AdminMode ? "K_EXCH" : "K_USER");
}

void TdlgTransSetRmPriceRange::DoUpdateControls() {
  const TVynRecord* row = FindRow(fPriceRange, true);
  const TVynColumnList& columns = fPriceRange->Columns();
  ShowNumber(neKTOD, row, row ? columns.Find(AdminMode ? "K_EXCH" : "K_USER") : nullptr);
  ShowNumber(neKTOM, row, row ? columns.Find(AdminMode ? "K_EXCH_SET" : "K_USER_SET") : nullptr);
  neKTOM->setEnabled(AllChosen());
}

void TdlgTransSetRmPriceRange::GatherParams(TVynParams& params) {
  TdlgTransBaseSetRm::GatherParams(params);
  // The coefficient for tomorrow goes under today's name.
  if (neKTOM->Valid()) params.Put(AdminMode ? "K_EXCH" : "K_USER", ToFixed(neKTOM->AsDouble(), 4));
}

bool TdlgTransSetRmPriceRange::InputAccepted() const {
  return TdlgTransBaseSetRm::InputAccepted() && neKTOM->Valid();
}

TdlgTransSetRmClearOrSet::TdlgTransSetRmClearOrSet(const TTransDialogArgs& args, QString clearName, QString setName)
    : TdlgTransBaseSetRm(args), fClearName(std::move(clearName)), fSetName(std::move(setName)) {}

void TdlgTransSetRmClearOrSet::BindCheck(QCheckBox* check) {
  fCheck = check;
  On(check, &QCheckBox::clicked, [this](bool checked) {
    if (checked) {
      fSkipCheckBox = true;
      const auto done = qScopeGuard([this] { fSkipCheckBox = false; });
      UpdateControls();
    } else {
      ClearValues();
      EnableValues(false);
    }
  });
}

void TdlgTransSetRmClearOrSet::DoShow() {
  TdlgTransBaseSetRm::DoShow();
  fConfirmations = ConfirmMessage.split('|');
}

void TdlgTransSetRmClearOrSet::GatherParams(TVynParams& params) {
  TdlgTransBaseSetRm::GatherParams(params);
  const bool set = fCheck->isChecked();
  TransactionName = set ? fSetName : fClearName;
  const qsizetype index = set ? 1 : 0;
  ConfirmMessage = index < fConfirmations.size() ? fConfirmations[index] : QString();
}

TVynRecord* TdlgTransSetRmClearOrSet::CurrentRow() const {
  return FindRow(fRmTrdAccTable, true);
}

void TdlgTransSetRmClearOrSet::DoUpdateControls() {
  const bool enabled = AllChosen();
  const TVynRecord* row = enabled ? CurrentRow() : nullptr;
  if (row) {
    ClearValues();
    const bool holds = ShowRow(row);
    if (!fSkipCheckBox) fCheck->setChecked(holds);
    if (!fCheck->isChecked()) ClearValues();
  } else {
    if (!fSkipCheckBox) fCheck->setChecked(false);
    ClearValues();
  }
  fCheck->setEnabled(enabled);
  EnableValues(enabled && fCheck->isChecked());
}

TdlgTransSetRmCollateral::TdlgTransSetRmCollateral(const TTransDialogArgs& args)
    : TdlgTransSetRmClearOrSet(args, "CLEAR_RM_COLLATERAL", "SET_RM_COLLATERAL") {
  SetCaption("Accepting Asset as Collateral");
  BindCheck(CollateralSet);
  SetContent(Column{frmTrdAcc, Field(BankAcc, Width(edBankAcc, 20)), Field(Asset, Width(lcAsset, 20)), CollateralSet,
                    Indent(salvent::Row{CollateralNo, CollateralYes, Stretch()})});
}

void TdlgTransSetRmCollateral::FormCreate() {
  fRmTrdAccTable = NeedTable(*Store(), "RM_TRDACC");
  cCollateral = fRmTrdAccTable->Columns().Find("COLLATERAL_TOM");
  if (!cCollateral) cCollateral = NeedColumn(fRmTrdAccTable, "COLLATERAL");
  TdlgTransSetRmClearOrSet::FormCreate();
}

bool TdlgTransSetRmCollateral::FilterAssets(const TVynRecord* row) const {
  return !IsSpreadAsset(row);
}

bool TdlgTransSetRmCollateral::ShowRow(const TVynRecord* row) {
  const QString flag = row->AsString(cCollateral);
  CollateralNo->setChecked(flag == "N");
  CollateralYes->setChecked(flag == "Y");
  return flag == "N" || flag == "Y";
}

void TdlgTransSetRmCollateral::ClearValues() {
  // Radio buttons of one group can't all be unchecked without leaving it.
  for (QRadioButton* button : {CollateralNo, CollateralYes}) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
}

void TdlgTransSetRmCollateral::EnableValues(bool enabled) {
  CollateralNo->setEnabled(enabled);
  CollateralYes->setEnabled(enabled);
}

void TdlgTransSetRmCollateral::GatherParams(TVynParams& params) {
  TdlgTransSetRmClearOrSet::GatherParams(params);
  if (CollateralSet->isChecked()) params.Put("COLLATERAL", YesNo(CollateralYes->isChecked()));
}

bool TdlgTransSetRmCollateral::InputAccepted() const {
  if (!TdlgTransSetRmClearOrSet::InputAccepted()) return false;
  if (!CollateralSet->isChecked()) return Manager()->FindTransaction("CLEAR_RM_COLLATERAL") != nullptr;
  return CollateralNo->isChecked() || CollateralYes->isChecked();
}

TdlgTransSetRmProductSpread::TdlgTransSetRmProductSpread(const TTransDialogArgs& args)
    : TdlgTransSetRmClearOrSet(args, "CLEAR_RM_PRODUCT_SPREAD", "SET_RM_PRODUCT_SPREAD") {
  SetCaption("Set Interproduct Spread Discount Rate");
  BindCheck(DiscountSet);
  SetUpNumber(neDiscount, 2, 16, 0.01);
  SetContent(Column{frmTrdAcc, Field(BankAcc, Width(edBankAcc, 20)), Field(Asset, Width(lcAsset, 20)), DiscountSet,
                    Field(Discount, Width(neDiscount, 10))});
}

void TdlgTransSetRmProductSpread::FormCreate() {
  fRmTrdAccTable = NeedTable(*Store(), "RM_TRDACC");
  cSpread = NeedColumn(fRmTrdAccTable, "SPREAD");
  cSpreadStatus = fRmTrdAccTable->Columns().Find("SPREAD_STATUS");
  TdlgTransSetRmClearOrSet::FormCreate();
  FitToField(neDiscount, DefaultTransName(), "SPREAD");
}

bool TdlgTransSetRmProductSpread::FilterAssets(const TVynRecord* row) const {
  return IsSpreadAsset(row);
}

TVynRecord* TdlgTransSetRmProductSpread::CurrentRow() const {
  return FindRow(fRmTrdAccTable, false);
}

bool TdlgTransSetRmProductSpread::ShowRow(const TVynRecord* row) {
  const bool holds = cSpreadStatus ? row->AsString(cSpreadStatus) == "A" : !row->GetIsNullC(cSpread);
  ShowNumber(neDiscount, holds ? row : nullptr, cSpread);
  return holds;
}

void TdlgTransSetRmProductSpread::ClearValues() {
  neDiscount->Clear();
}

void TdlgTransSetRmProductSpread::EnableValues(bool enabled) {
  neDiscount->setEnabled(enabled);
}

void TdlgTransSetRmProductSpread::GatherParams(TVynParams& params) {
  TdlgTransSetRmClearOrSet::GatherParams(params);
  if (neDiscount->Valid()) params.Put("SPREAD", neDiscount->AsFixed());
}

bool TdlgTransSetRmProductSpread::InputAccepted() const {
  return TdlgTransSetRmClearOrSet::InputAccepted() && (!DiscountSet->isChecked() || neDiscount->Valid());
}

TdlgTransSetRmCollateralPercent::TdlgTransSetRmCollateralPercent(const TTransDialogArgs& args)
    : TdlgTransSetRmClearOrSet(args, "CLEAR_RM_COLLATERALPERCENT", "SET_RM_COLLATERALPERCENT") {
  SetCaption("Set Partial Collateral Rate");
  BindCheck(CollateralPercentSet);
  SetUpNumber(neCollateralPercent, 3, 6, 0.001);
  SetContent(Column{frmTrdAcc, Field(BankAcc, Width(edBankAcc, 20)), Field(Asset, Width(lcAsset, 20)),
                    CollateralPercentSet, Field(CollateralPercent, Width(neCollateralPercent, 10))});
}

void TdlgTransSetRmCollateralPercent::FormCreate() {
  fRmTrdAccTable = NeedTable(*Store(), "RM_TRDACC");
  cCollateralPercent = fRmTrdAccTable->Columns().Find("COLLATERALPERCENT_TOM");
  if (!cCollateralPercent) cCollateralPercent = NeedColumn(fRmTrdAccTable, "COLLATERALPERCENT");
  TdlgTransSetRmClearOrSet::FormCreate();
  FitToField(neCollateralPercent, DefaultTransName(), "COLLATERALPERCENT");
}

bool TdlgTransSetRmCollateralPercent::FilterAssets(const TVynRecord* row) const {
  return !IsSpreadAsset(row);
}

bool TdlgTransSetRmCollateralPercent::ShowRow(const TVynRecord* row) {
  ShowNumber(neCollateralPercent, row, cCollateralPercent);
  return !row->GetIsNullC(cCollateralPercent);
}

void TdlgTransSetRmCollateralPercent::ClearValues() {
  neCollateralPercent->Clear();
}

void TdlgTransSetRmCollateralPercent::EnableValues(bool enabled) {
  neCollateralPercent->setEnabled(enabled);
}

void TdlgTransSetRmCollateralPercent::GatherParams(TVynParams& params) {
  TdlgTransSetRmClearOrSet::GatherParams(params);
  if (neCollateralPercent->Valid()) params.Put("COLLATERALPERCENT", neCollateralPercent->AsFixed());
}

bool TdlgTransSetRmCollateralPercent::InputAccepted() const {
  return TdlgTransSetRmClearOrSet::InputAccepted() &&
         (!CollateralPercentSet->isChecked() || neCollateralPercent->Valid());
}

TdlgTransSetRmTrdAccPriceRange::TdlgTransSetRmTrdAccPriceRange(const TTransDialogArgs& args)
    : TdlgTransSetRmClearOrSet(args, "CLEAR_RM_TRDACC_PRICERANGE", "SET_RM_TRDACC_PRICERANGE"),
      fRanges{MakeRange(1, "1st Range"), MakeRange(2, "2nd Range"), MakeRange(3, "3rd Range")} {
  SetCaption("Set Market Individual Risk-parameters");
  BindCheck(ParamsSet);
  fRanges[2].Limit->setReadOnly(true);
  fRanges[2].Limit->setPlaceholderText("< not limited >");
  TLayoutItems boxes;
  for (const TRange& range : fRanges) {
    QLabel* limit = Add<QLabel>(range.Box->objectName() + "Limit", "Concentration limit:");
    QLabel* down = Add<QLabel>(range.Box->objectName() + "Down", "Risk rate for price decrease, %:");
    QLabel* up = Add<QLabel>(range.Box->objectName() + "Up", "Risk rate for price increase, %:");
    boxes.push_back(Inside(range.Box, Column{Field(limit, Width(range.Limit, 16)), Field(down, Width(range.Down, 8)),
                                             Field(up, Width(range.Up, 8))}));
  }
  SetContent(Column{frmTrdAcc, Field(BankAcc, Width(edBankAcc, 20)), Field(Asset, Width(lcAsset, 20)), ParamsSet,
                    Column(boxes)});
}

TdlgTransSetRmTrdAccPriceRange::TRange TdlgTransSetRmTrdAccPriceRange::MakeRange(int number, const char* caption) {
  const QString prefix = QString("L%1").arg(number);
  TRange range{Add<QGroupBox>(prefix + "Box", caption), Add<TKelmaNumberEdit>("ne" + prefix + "Limit"),
               Add<TKelmaNumberEdit>("ne" + prefix + "DiscountDown"),
               Add<TKelmaNumberEdit>("ne" + prefix + "DiscountUp")};
  SetUpLimit(range.Limit);
  SetUpNumber(range.Down, 2, 6, 0.01);
  SetUpNumber(range.Up, 2, 6, 0.01);
  return range;
}

void TdlgTransSetRmTrdAccPriceRange::FormCreate() {
  fRmTrdAccTable = NeedTable(*Store(), "RM_TRDACC_PRICERANGE");
  TdlgTransSetRmClearOrSet::FormCreate();
  fRanges[2].Limit->setEnabled(false);
  for (int number = 1; number <= 3; ++number) {
    const TRange& range = fRanges[number - 1];
    if (number < 3) FitToField(range.Limit, DefaultTransName(), QString("LIMIT%1").arg(number));
    FitToField(range.Down, DefaultTransName(), QString("DISCOUNT_L%1").arg(number));
    FitToField(range.Up, DefaultTransName(), QString("DISCOUNT_H%1").arg(number));
  }
}

std::vector<TKelmaNumberEdit*> TdlgTransSetRmTrdAccPriceRange::Editable() const {
  return {fRanges[0].Limit, fRanges[0].Down, fRanges[0].Up,   fRanges[1].Limit,
          fRanges[1].Down,  fRanges[1].Up,   fRanges[2].Down, fRanges[2].Up};
}

void TdlgTransSetRmTrdAccPriceRange::ClearValues() {
  for (TKelmaNumberEdit* edit : Editable()) edit->Clear();
}

void TdlgTransSetRmTrdAccPriceRange::EnableValues(bool enabled) {
  for (TKelmaNumberEdit* edit : Editable()) edit->setEnabled(enabled);
}

void TdlgTransSetRmTrdAccPriceRange::DoUpdateControls() {
  const bool chosen = AllChosen();
  bool found = false;
  if (chosen) {
    const TVynColumnList& columns = fRmTrdAccTable->Columns();
    const TVynColumn* begin = columns.Find("LIMITBEGIN") ? columns.Find("LIMITBEGIN") : columns.Find("LIMIT");
    // A range's limit is where the next one begins.
    const std::array<TKelmaNumberEdit*, 3> limits{nullptr, fRanges[0].Limit, fRanges[1].Limit};
    for (int number = 1; number <= 3; ++number) {
      const TVynRecord* row = FindRow(fRmTrdAccTable, true, {number});
      if (!row) continue;
      if (!found && !fSkipCheckBox) ParamsSet->setChecked(row->AsString("STATUS") == "A");
      found = true;
      if (!ParamsSet->isChecked()) continue;
      if (limits[number - 1]) limits[number - 1]->PutValueOrClear(row->GetDataC(begin));
      fRanges[number - 1].Down->PutValueOrClear(row->GetDataN("DISCOUNT_L"));
      fRanges[number - 1].Up->PutValueOrClear(row->GetDataN("DISCOUNT_H"));
    }
  }
  if (!found) {
    if (!fSkipCheckBox) ParamsSet->setChecked(false);
    ClearValues();
  }
  ParamsSet->setEnabled(chosen);
  EnableValues(chosen && ParamsSet->isChecked());
}

void TdlgTransSetRmTrdAccPriceRange::GatherParams(TVynParams& params) {
  TdlgTransSetRmClearOrSet::GatherParams(params);
  if (!ParamsSet->isChecked()) return;
  params.Put("LIMIT1", fRanges[0].Limit->AsInteger());
  params.Put("LIMIT2", fRanges[1].Limit->AsInteger());
  for (int number = 1; number <= 3; ++number) {
    params.Put(QString("DISCOUNT_L%1").arg(number), fRanges[number - 1].Down->AsFixed());
    params.Put(QString("DISCOUNT_H%1").arg(number), fRanges[number - 1].Up->AsFixed());
  }
}

bool TdlgTransSetRmTrdAccPriceRange::InputAccepted() const {
  if (!TdlgTransSetRmClearOrSet::InputAccepted()) return false;
  if (!ParamsSet->isChecked()) return true;
  return std::ranges::all_of(Editable(), [](const TKelmaNumberEdit* edit) { return edit->Valid(); });
}

TdlgTransSetRmCalcPercent::TdlgTransSetRmCalcPercent(const TTransDialogArgs& args) : TdlgBankAccFlag(args) {
  SetCaption("Percent Risks Calculation");
  BindFlag(CalcPercent, "CALC_PERCENT");
  SetContent(Column{frmBankAcc, CalcPercent});
}

}  // namespace salvent
