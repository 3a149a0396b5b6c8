#include "ui/transactions/frames/TransElemCpFirmFrame.h"

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

/// Order methods that admit firms of these types as counterparties.
constexpr std::int64_t CentralCounterpartyMethod = 0x40000;
constexpr std::int64_t ExchangeMethod = 0x80000;
constexpr std::uint32_t CentralCounterpartyType = 0x4000;
constexpr std::uint32_t ExchangeType = 0x2000;

}  // namespace

TfrmTransElemCpFirm::TfrmTransElemCpFirm(QWidget* owner)
    : TfrmBaseTransElem(owner), fFirmTypeMask(DefaultCpFirmTypeMask) {
  RequireValue = rvNotNull;
  lcCpFirm->SetStyle(lcsDropDownList);
  lcCpFirm->SetSortable(true);
  lcCpFirm->SetKeyField("FIRMID");
  lcCpFirm->SetListFields("FIRMNAME;FIRMID");
  // Room for a firm's name and code.
  SetLayout(Field(CpFirm, Width(lcCpFirm, 30)));
  WhenChanged({lcCpFirm}, [this] { ReportChange(lcCpFirm); });
  On(lcCpFirm, &TVynLookupCombo::OnDblClick, [this] {
    if (ValueSet) Dialog()->EditValueSet(ValueSet);
  });
}

void TfrmTransElemCpFirm::SetFirmTypeMask(std::uint32_t mask) {
  if (std::exchange(fFirmTypeMask, mask) != mask) RefreshCpFirms();
}

void TfrmTransElemCpFirm::SetFirmTypeNotMask(std::uint32_t mask) {
  if (std::exchange(fFirmTypeNotMask, mask) != mask) RefreshCpFirms();
}

void TfrmTransElemCpFirm::SetOnAccept(TVynAcceptRecordEvent onAccept) {
  fOnAccept = std::move(onAccept);
  RefreshCpFirms();
}

void TfrmTransElemCpFirm::Unlock() {
  if (--fLockCount == 0 && fRefreshPending) RefreshCpFirms();
}

void TfrmTransElemCpFirm::UpdateEnabledState() {
  const TDialogMode mode = Dialog()->Mode();
  SetEnabled((FrameEnabled() && Dialog()->IsEntering()) || (mode == dmEdit && CanBeEdited));
}

void TfrmTransElemCpFirm::BeforeDisplayParams() {
  fRestoringParams = true;
  Lock();
  TfrmBaseTransElem::BeforeDisplayParams();
}

void TfrmTransElemCpFirm::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const TVynParam* param = params.Find(CpFirmIdName);
  fSavedParamValue = param ? param->Value() : Null;
}

void TfrmTransElemCpFirm::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  Unlock();
  DoDisplayParams(fSavedParamValue);
  fRestoringParams = false;
}

void TfrmTransElemCpFirm::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  TUlmarManager& manager = *dialog->Manager();
  manager.LoadTable("FIRMS", {}, manager.Market() && manager.MarketType().Has(mktFO));
  if (TValueSets* sets = dialog->ValueSets()) ValueSet = sets->GetSet(vstFirms);
  TVynTable* firms = NeedTable(*dialog->Store(), "FIRMS");
  cFirmType = FindColumn(firms, "TYPE");
  ValueSetColumn = NeedColumn(firms, "FIRMID");
  InitLookup();
  UpdateEnabledState();
}

void TfrmTransElemCpFirm::InitLookup() {
  const TFirmListLayout layout = FirmListLayout();
  lcCpFirm->SetListFields(layout.fields);
  lcCpFirm->SetListSource(ValueSetColumn->Table()->Select(
      layout.order, {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && ValueSetFilter(row); }));
  FitDropDownCount(lcCpFirm);
}

bool TfrmTransElemCpFirm::ValueSetFilter(const TVynRecord* row) {
  if (cFirmType) {
    const auto type = static_cast<std::uint32_t>(row->AsInt64(cFirmType));
    if ((type & fFirmTypeMask) == 0 || (type & fFirmTypeNotMask) != 0) return false;
  }
  if (fOnAccept) {
    bool accept = true;
    fOnAccept(lcCpFirm->ListSource(), const_cast<TVynRecord*>(row), accept);
    if (!accept) return false;
  }
  return TfrmBaseTransElem::ValueSetFilter(row);
}

void TfrmTransElemCpFirm::BoardChanged(TVynRecord* boardRow) {
  Lock();
  TfrmBaseTransElem::BoardChanged(boardRow);
  const TUlmarManager& manager = *Dialog()->Manager();
  const bool anyFirm =
      !boardRow || !manager.Market() || manager.MarketType().Has(mktFO) || manager.MarketType().Has(mktCommodity);
  if (anyFirm) {
    SetFirmTypeNotMask(0);
  } else {
    const std::int64_t methods = Dialog()->CurrentOrderMethods();
    SetFirmTypeNotMask(((methods & CentralCounterpartyMethod) ? 0 : CentralCounterpartyType) |
                       ((methods & ExchangeMethod) ? 0 : ExchangeType));
  }
  Unlock();
}

void TfrmTransElemCpFirm::RefreshCpFirms() {
  fRefreshPending = Locked();
  if (fRefreshPending) return;
  TVynView* view = lcCpFirm->ListSource();
  if (!view) return;
  view->Refresh();
  FitDropDownCount(lcCpFirm);
  if (!fRestoringParams) DisplayDefaults(false);
}

void TfrmTransElemCpFirm::DoDisplayParams(const Variant& value) {
  if (VarToStr(value).isEmpty()) {
    DisplayDefaults(true);
    return;
  }
  if (ListHolds(lcCpFirm, value)) return lcCpFirm->SetKeyValue(value);
  TVynTable* firms = ValueSetColumn ? ValueSetColumn->Table() : nullptr;
  if (firms && firms->Records().Find({value}) && ExtendValueSet(*Dialog(), ValueSet, VarToStr(value))) {
    lcCpFirm->ListSource()->Refresh();
    lcCpFirm->SetKeyValue(value);
  }
}

bool TfrmTransElemCpFirm::DisplayDefaults(bool clear) {
  if (!Enabled() || !OwnEnabled(lcCpFirm)) return false;
  const Variant fallback = ValueSetDefault(*Dialog(), ValueSet);
  if (!VarToStr(fallback).isEmpty() && ListHolds(lcCpFirm, fallback, "FIRMID")) {
    lcCpFirm->SetKeyValue(fallback);
    return true;
  }
  if (const Variant only = OnlyKey(lcCpFirm); VarAssigned(only) && RequireValue != rvAny) {
    lcCpFirm->SetKeyValue(only);
    return true;
  }
  if (clear) lcCpFirm->SetKeyValue({});
  return false;
}

void TfrmTransElemCpFirm::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcCpFirm);
}

void TfrmTransElemCpFirm::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (const Variant firm = lcCpFirm->KeyValue(); VarAssigned(firm)) params.Put(CpFirmIdName, firm);
}

void TfrmTransElemCpFirm::SettingsChanged() {
  TfrmBaseTransElem::SettingsChanged();
  if (ValueSetColumn && lcCpFirm->ListFields() != FirmListLayout().fields) InitLookup();
}

bool TfrmTransElemCpFirm::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && (RequireValue == rvAny || !VarToStr(lcCpFirm->KeyValue()).isEmpty());
}

void TfrmTransElemCpFirm::ValueSetChanged(bool used, TValueSetTypes types) {
  TfrmBaseTransElem::ValueSetChanged(used, types);
  if (ValueSet && types.Has(ValueSet->Id())) RefreshCpFirms();
}

TfrmTransElemCpTrdAcc::TfrmTransElemCpTrdAcc(QWidget* owner) : TfrmBaseTransElem(owner) {
  lcCpTrdAcc->SetStyle(lcsDropDown);
  lcCpTrdAcc->SetKeyField("ACCOUNT");
  lcCpTrdAcc->SetListFields("ACCOUNT");
  TTextLimit::Set(lcCpTrdAcc, 12);
  lcCpTrdAcc->SetColumnsHeader(false);
  lcCpTrdAcc->SetSortable(true);
  SetLayout(Field(CpTrdAcc, Width(lcCpTrdAcc, 20)));
  On(lcCpTrdAcc, &TVynLookupCombo::OnDblClick, [this] {
    if (ValueSet) Dialog()->EditValueSet(ValueSet);
  });
}

void TfrmTransElemCpTrdAcc::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  if (TValueSets* sets = dialog->ValueSets()) ValueSet = sets->GetSet(vstCpTrdAccs);
  TVynTable* accounts = NeedTable(*dialog->Store(), "SYS_CPTRDACC");
  FBoardColumn = NeedColumn(accounts, "SECBOARD");
  FFirmColumn = NeedColumn(accounts, "FIRMID");
  FAccountColumn = NeedColumn(accounts, "ACCOUNT");
  lcCpTrdAcc->SetListSource(accounts->Select(
      "ACCOUNT", {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && CpTrdAccFilter(row); }));
  SetEnabled(dialog->IsEntering());
}

bool TfrmTransElemCpTrdAcc::CpTrdAccFilter(const TVynRecord* row) const {
  const QString board = Dialog()->CurrentBoard();
  if (board.isEmpty() || fCurrentCpFirm.isEmpty()) return false;
  const QString rowBoard = row->AsString(FBoardColumn);
  if ((!rowBoard.isEmpty() && rowBoard != board) || row->AsString(FFirmColumn) != fCurrentCpFirm) return false;
  const TValueList* list = ValueList();
  return !list || list->Contains(fCurrentCpFirm + u'\t' + row->AsString(FAccountColumn));
}

void TfrmTransElemCpTrdAcc::SetCurrentCpFirm(const QString& firm) {
  if (std::exchange(fCurrentCpFirm, firm) == firm) return;
  if (TVynView* view = lcCpTrdAcc->ListSource()) view->Refresh();
  if (!Dialog()->Initializing()) DisplayDefaults();
}

void TfrmTransElemCpTrdAcc::DisplayDefaults() {
  lcCpTrdAcc->SetKeyValue(OnlyKey(lcCpTrdAcc));
}

void TfrmTransElemCpTrdAcc::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcCpTrdAcc);
}

void TfrmTransElemCpTrdAcc::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (const TVynParam* param = params.Find("CPACCOUNT")) {
    lcCpTrdAcc->SetValue(param->Value());
  } else {
    DisplayDefaults();
  }
}

void TfrmTransElemCpTrdAcc::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (const QString account = TTextLimit::Value(VarToStr(lcCpTrdAcc->Value())); !account.isEmpty())
    params.Add("CPACCOUNT", account);
}

bool TfrmTransElemCpTrdAcc::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && !TTextLimit::Value(VarToStr(lcCpTrdAcc->Value())).isEmpty();
}

void TfrmTransElemCpTrdAcc::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  const auto* cpFirm = qobject_cast<TfrmTransElemCpFirm*>(frame);
  if (!cpFirm || sender != cpFirm->Lookup()) return;
  const TVynRecord* row = cpFirm->Lookup()->CurrentRow();
  SetCurrentCpFirm(row ? row->AsString("FIRMID") : QString());
}

void TfrmTransElemCpTrdAcc::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  if (TVynView* view = lcCpTrdAcc->ListSource()) view->Refresh();
  if (!Dialog()->Initializing()) DisplayDefaults();
}

void TfrmTransElemCpTrdAcc::ValueSetChanged(bool used, TValueSetTypes types) {
  TfrmBaseTransElem::ValueSetChanged(used, types);
  if (!ValueSet || !types.Has(ValueSet->Id())) return;
  if (TVynView* view = lcCpTrdAcc->ListSource()) view->Refresh();
}

}  // namespace salvent
