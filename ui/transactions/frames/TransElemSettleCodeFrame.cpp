#include "ui/transactions/frames/TransElemSettleCodeFrame.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemRepoFrames.h"

namespace salvent {
namespace {

constexpr TText NoSecSettleCodes{"TransElemSettleCode", "NoSecSettleCodes",
                                 "No settlement codes defined for security."};
constexpr TText QueryHint{"TransElemSettleCode", "QuerySecSettleCodes.Hint",
                          "Refresh valid settlement codes for chosen security"};

}  // namespace

TfrmTransElemSettleCode::TfrmTransElemSettleCode(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNull;
  lcSettleCode->SetKeyField("SETTLECODE");
  lcSettleCode->SetListFields("SETTLECODE;DESCRIPTION");
  lcSettleCode->SetSortable(true);
  lcSettleCode->SetStyle(lcsDropDownList);
  TTextLimit::Set(lcSettleCode, 12);
  QuerySecSettleCodes->setEnabled(false);
  QuerySecSettleCodes->setAutoRaise(true);
  QuerySecSettleCodes->setFocusPolicy(Qt::NoFocus);
  QuerySecSettleCodes->setIcon(Images().Icon(imgRefresh));
  QuerySecSettleCodes->setToolTip(QueryHint());
  SetLayout(Field(SettleCode, Row{Width(lcSettleCode, 16), QuerySecSettleCodes}));

  WhenChanged({lcSettleCode}, [this] { ReportChange(lcSettleCode); });
  On(lcSettleCode, &TVynLookupCombo::OnDblClick, [this] {
    if (ValueSet) Dialog()->EditValueSet(ValueSet);
  });
  On(lcSettleCode, &TVynLookupCombo::OnDropDown,
     [this] { lcSettleCode->SetDropDownCount(std::max(ListCount(lcSettleCode), 1)); });
  WhenClicked(QuerySecSettleCodes, &TfrmTransElemSettleCode::QuerySecSettleCodesClick);
}

TfrmTransElemSettleCode::~TfrmTransElemSettleCode() {
  lcSettleCode->SetListSource(nullptr);
}

ISecSettleCodes* TfrmTransElemSettleCode::Service() const {
  const TKelmaIface* market = Dialog()->Market();
  return market ? market->SecSettleCodes.get() : nullptr;
}

bool TfrmTransElemSettleCode::Editable() const {
  return Dialog()->Mode() == dmAccept || Dialog()->Mode() == dmPacket;
}

void TfrmTransElemSettleCode::SetTransfersOnly(bool transfersOnly) {
  if (std::exchange(fTransfersOnly, transfersOnly) == transfersOnly) return;
  if (vSecStlCodes) UpdateListSource(Dialog()->EffectiveSecRow());
}

void TfrmTransElemSettleCode::SetOnAccept(TVynAcceptRecordEvent onAccept) {
  fOnAccept = std::move(onAccept);
  if (TVynView* view = lcSettleCode->ListSource()) view->Refresh();
}

void TfrmTransElemSettleCode::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  fRepoTermFrame = dialog->FindFrame<TfrmTransElemRepo2>();
  fUseSecSettleCodeSource = !fRepoTermFrame;
  dialog->Manager()->LoadTable("SETTLECODES");
  if (ISecSettleCodes* service = Service()) fSecSettleCodes = service->SSCTable();
  fSecStlCodeFilter = std::make_unique<TParamsFilter>(fSecSettleCodes);

  if (TValueSets* sets = dialog->ValueSets()) ValueSet = sets->GetSet(vstSettleCodes);
  TVynTable* codes = NeedTable(*dialog->Store(), "SETTLECODES");
  ValueSetColumn = NeedColumn(codes, "SETTLECODE");
  vSettleCodes =
      codes->Select(fUseSecSettleCodeSource ? "SETTLEDATE,SETTLECODE" : "SETTLECODE", {},
                    [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && ValueSetFilter(row); });
  ShowList(vSettleCodes.get());
  if (Editable()) lcSettleCode->SetStyle(lcsDropDown);
  SetEnabled(dialog->Mode() != dmAccept);
}

void TfrmTransElemSettleCode::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  StopWaitingForSettleCodes();
  lcSettleCode->SetListSource(nullptr);
  vSettleCodes.reset();
  vSecStlCodes.reset();
  fSecStlCodeFilter.reset();
}

void TfrmTransElemSettleCode::ShowList(TVynView* view) {
  if (lcSettleCode->ListSource() == view) return;
  // The security's rows have dates where the exchange's list has descriptions.
  const TVynTable* table = view->Table();
  const QString second = FindColumn(table, "DESCRIPTION") ? "DESCRIPTION" : "SETTLEDATE";
  const Variant value = lcSettleCode->Value();
  lcSettleCode->SetListSource(nullptr);
  lcSettleCode->SetListFields(FindColumn(table, second) ? "SETTLECODE;" + second : "SETTLECODE");
  lcSettleCode->SetListSource(view);
  if (VarAssigned(value)) lcSettleCode->SetValue(value);
}

void TfrmTransElemSettleCode::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  TdlgBaseTE* dialog = Dialog();
  const bool connected = dialog->Manager()->State() == kcsConnected;
  if (!dialog->Executing()) QuerySecSettleCodes->setEnabled(Enabled() && orderMethods != 0 && connected);
  GetSecSettleCodes();
  UpdateListSource(dialog->EffectiveSecRow());
}

void TfrmTransElemSettleCode::GetSecSettleCodes() {
  ISecSettleCodes* service = Service();
  const TVynRecord* secRow = Dialog()->EffectiveSecRow();
  if (service && secRow && Dialog()->Manager()->State() == kcsConnected) service->Needed(secRow, this);
}

void TfrmTransElemSettleCode::UpdateListSource(const TVynRecord* secRow) {
  if (!vSettleCodes) return;
  ISecSettleCodes* service = Service();
  const TSettleCodesResult result = service && secRow ? service->Exist(secRow) : scLoading;
  const bool known = result != scLoading;
  vSettleCodes->SetOnAccept([this, known](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && (known ? SettleCodeFilter(row) : ValueSetFilter(row));
  });

  if (fUseSecSettleCodeSource && known && fSecSettleCodes) {
    TdlgBaseTE* dialog = Dialog();
    TVynParams criteria{{"SECBOARD", dialog->EffectiveBoard()}, {"SECCODE", dialog->EffectiveSec()}};
    if (!fTransfersOnly) criteria.Put("TRANSFERSONLY", "N");
    fSecStlCodeFilter->Setup(criteria);
    if (vSecStlCodes) {
      vSecStlCodes->Refresh();
    } else {
      vSecStlCodes = fSecSettleCodes->Select(
          "SETTLEDATE,SETTLECODE", {},
          [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && SecStlCodeFilter(row); });
    }
    ShowList(vSecStlCodes.get());
  } else {
    ShowList(vSettleCodes.get());
  }

  if (Dialog()->Initializing()) return;
  if (const Variant only = OnlyKey(lcSettleCode); VarAssigned(only)) {
    lcSettleCode->SetKeyValue(only);
  } else if (lcSettleCode->RowIndex() < 0 && !Editable()) {
    lcSettleCode->SetKeyValue({});
  }
}

bool TfrmTransElemSettleCode::SettleCodeFilter(const TVynRecord* row) {
  ISecSettleCodes* service = Service();
  TdlgBaseTE* dialog = Dialog();
  if (!service || !service->Find(dialog->EffectiveBoard(), dialog->EffectiveSec(), row->GetDataC(ValueSetColumn))) {
    return false;
  }
  return ValueSetFilter(row);
}

bool TfrmTransElemSettleCode::SecStlCodeFilter(const TVynRecord* row) {
  return fSecStlCodeFilter->Match(row) && ValueSetFilter(row);
}

bool TfrmTransElemSettleCode::ValueSetFilter(const TVynRecord* row) {
  if (fOnAccept) {
    bool accept = true;
    fOnAccept(lcSettleCode->ListSource(), const_cast<TVynRecord*>(row), accept);
    if (!accept) return false;
  }
  if (!ValueList()) return true;
  return ValueList()->Contains(row->AsString("SETTLECODE"));
}

void TfrmTransElemSettleCode::SettleCodesLoaded(bool success, const TVynParams& params) {
  TdlgBaseTE* dialog = Dialog();
  if (VarToStr(params.Get("SECBOARD")) != dialog->EffectiveBoard() ||
      VarToStr(params.Get("SECCODE")) != dialog->EffectiveSec()) {
    return;
  }
  if (success) UpdateListSource(dialog->EffectiveSecRow());
  // The code chosen when the user asked for the security's codes again comes back, unless he has chosen or typed
  // another one meanwhile.
  if (const Variant asked = std::exchange(fSettleCodeValue, {}); VarAssigned(asked)) {
    const QString shown = VarToStr(lcSettleCode->Value());
    if (shown.isEmpty() || shown == VarToStr(asked)) {
      lcSettleCode->SetKeyValue(asked);
      if (lcSettleCode->RowIndex() < 0) lcSettleCode->SetKeyValue({});
    }
  }
  const bool reload = std::exchange(fSettleCodeReload, false);
  ISecSettleCodes* service = Service();
  if (reload && service && service->Exist(params.Get("SECBOARD"), params.Get("SECCODE")) != scFound) {
    MessageDlg(dialog, NoSecSettleCodes(), mtWarning, {mrClose});
    return;
  }
  ReportChange(lcSettleCode);
}

void TfrmTransElemSettleCode::QuerySecSettleCodesClick() {
  ISecSettleCodes* service = Service();
  const TVynRecord* secRow = Dialog()->EffectiveSecRow();
  if (!service || !secRow) return;
  fSettleCodeReload = true;
  fSettleCodeValue = lcSettleCode->Value();
  service->Delete(secRow);
  GetSecSettleCodes();
}

void TfrmTransElemSettleCode::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const TVynParam* param = params.Find("SETTLECODE");
  if (!param) return DisplayDefaults(true);
  const Variant code = param->Value();
  if (ListHolds(lcSettleCode, code)) {
    lcSettleCode->SetKeyValue(code);
  } else {
    const TVynTable* codes = vSettleCodes ? vSettleCodes->Table() : nullptr;
    if (codes && codes->Records().Find({code}) && ExtendValueSet(*Dialog(), ValueSet, VarToStr(code))) {
      vSettleCodes->Refresh();
      if (vSecStlCodes) vSecStlCodes->Refresh();
      lcSettleCode->SetKeyValue(code);
    }
    if (Editable() && lcSettleCode->RowIndex() < 0) lcSettleCode->SetText(VarToStr(code));
  }
}

void TfrmTransElemSettleCode::DisplayDefaults(bool clear) {
  const Variant fallback = ValueSetDefault(*Dialog(), ValueSet);
  if (!VarToStr(fallback).isEmpty() && ListHolds(lcSettleCode, fallback, "SETTLECODE")) {
    lcSettleCode->SetKeyValue(fallback);
  } else if (const Variant only = OnlyKey(lcSettleCode); VarAssigned(only)) {
    lcSettleCode->SetKeyValue(only);
  } else if (clear) {
    lcSettleCode->SetKeyValue({});
  }
}

void TfrmTransElemSettleCode::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  if (!Dialog()->Initializing()) DisplayDefaults(false);
}

void TfrmTransElemSettleCode::ValueSetChanged(bool used, TValueSetTypes types) {
  TfrmBaseTransElem::ValueSetChanged(used, types);
  if (!ValueSet || !types.Has(ValueSet->Id())) return;
  if (vSettleCodes) vSettleCodes->Refresh();
  if (vSecStlCodes) vSecStlCodes->Refresh();
}

void TfrmTransElemSettleCode::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (!OwnVisible(this)) return;
  params.Add("SETTLECODE", Editable() ? Variant(TTextLimit::Value(lcSettleCode->Text())) : lcSettleCode->KeyValue());
}

bool TfrmTransElemSettleCode::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (!OwnVisible(this) || RequireValue == rvAny) return true;
  return Editable() ? !TTextLimit::Value(lcSettleCode->Text()).isEmpty()
                    : !VarToStr(lcSettleCode->KeyValue()).isEmpty();
}

}  // namespace salvent
