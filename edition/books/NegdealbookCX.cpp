#include "edition/books/NegdealbookCX.h"

#include <QScopedValueRollback>

#include "edition/books/BuySellFormatter.h"
#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {
namespace {

constexpr int MinDropDownCount = 8;

/// Empty and null are no value.
bool ParamChanged(const Variant& wanted, const TVynParams& params, const char* name) {
  return VarToStr(wanted) != VarToStr(params.Get(name));
}

/// Puts the parameter, or takes it out when the value is empty.
void SaveParam(TVynParams& params, const char* name, const Variant& value, TVynParamOption option) {
  if (VarToStr(value).isEmpty()) {
    params.Delete(name);
    return;
  }
  TVynParam& param = params.Put(name, value);
  param.SetOptions({poStorable, option});
}

std::int64_t AsKey(const TVynRecord* row, const TVynColumn* column) {
  return row && column ? row->AsInt64(column) : 0;
}

}  // namespace

TfrBrowseNegdealbook::TfrBrowseNegdealbook(QWidget* owner) : TfrBrowseQuotes(owner) {}

bool TfrBrowseNegdealbook::HasCustomParams() const {
  const TVynParams& params = GetBrowseContext()->GetParams();
  return params.Find("SETTLECODE") || params.Find("FIRMID");
}

void TfrBrowseNegdealbook::SetViewID(std::int64_t id) {
  TfrBrowseQuotes::SetViewID(id);
  const TUlmarManager* manager = TUlmarManager::Instance();
  if (id == 0 || !manager) return;
  const QScopedValueRollback locked(fReloadLock, true);
  TVynParams& params = GetContext()->GetParams();
  params.Batch([&] {
    SaveParam(params, "SETTLECODE", manager->GetOpenedTableParam(id, "SETTLECODE"), poNoLookup);
    SaveParam(params, "FIRMID", manager->GetOpenedTableParam(id, "FIRMID"), poFirmId);
  });
}

void TfrBrowseNegdealbook::Prepare() {
  TfrBrowseQuotes::Prepare();
  const TVynTable* source = SourceTable();
  fOrderNo = source ? source->Columns().Find("ORDERNO") : nullptr;
  fSettleDate = source ? source->Columns().Find("SETTLEDATE") : nullptr;
}

TfrBrowseQuotes::TSortEncoder TfrBrowseNegdealbook::GetSortEncoder(int index) const {
  if (index == 0) return [this](const TVynRecord* row) { return AsKey(row, fSettleDate); };
  if (index == 1) return [this](const TVynRecord* row) { return AsKey(row, fOrderNo); };
  return TfrBrowseQuotes::GetSortEncoder(index - 2);
}

void TfrBrowseNegdealbook::ParamLoaded(TVynParam& param, bool& accept) {
  TfrBrowseQuotes::ParamLoaded(param, accept);
  const bool firm = param.Name().compare("FIRMID", Qt::CaseInsensitive) == 0;
  accept = accept && (firm || param.Name().compare("SETTLECODE", Qt::CaseInsensitive) == 0);
  if (accept && firm) param.SetOption(poFirmId);
}

const TFrame::TClass* TfrBrowseNegdealbook::GetPropertySheetClass() const {
  return &ClassOf<TfrSetupNegdealbook>();
}

void TfrBrowseNegdealbook::InitPropertySheets(IKelmaPropertySheets& sheets) {
  TfrBrowseQuotes::InitPropertySheets(sheets);
  auto* page = qobject_cast<TfrSetupNegdealbook*>(fSetupPage.data());
  TUlmarManager* manager = TUlmarManager::Instance();
  if (!page || !manager) return;
  const TVynParams& params = GetBrowseContext()->GetParams();
  page->Prepare(*manager, manager->Store(), params);
  page->Filter->setEnabled(manager->State() == kcsConnected);
  fExtraParams = false;
  if (const TVynParam* code = params.Find("SETTLECODE"); code && VarAssigned(code->Value())) {
    page->lcSettleCode->SetKeyValue(code->Value());
    page->SetSettleCode(code->Value());
    fExtraParams = true;
  }
  if (const TVynParam* firm = params.Find("FIRMID"); firm && VarAssigned(firm->Value())) {
    page->lcFirm->SetKeyValue(firm->Value());
    fExtraParams = true;
  }
  page->ExtraParams->setChecked(fExtraParams);
  if (!fExtraParams) {
    page->lcSettleCode->SetKeyValue(fSavedSCode);
    page->lcFirm->SetKeyValue(fSavedFirm);
  }
  page->UpdateExtraParams();
}

void TfrBrowseNegdealbook::SavePropertySheets() {
  const auto* page = qobject_cast<TfrSetupNegdealbook*>(fSetupPage.data());
  if (!page) return TfrBrowseQuotes::SavePropertySheets();
  fSavedSCode = page->lcSettleCode->KeyValue();
  fSavedFirm = page->lcFirm->KeyValue();
  const bool extra = page->ExtraParams->isChecked();
  const TVynParams& params = GetBrowseContext()->GetParams();
  const bool changed =
      extra != fExtraParams ||
      (extra && (ParamChanged(fSavedSCode, params, "SETTLECODE") || ParamChanged(fSavedFirm, params, "FIRMID")));
  TVynParams copy = params;
  // The book's own choices are kept first, so that a request that fails loses none of them.
  TfrBrowseQuotes::SavePropertySheets();
  if (!changed) return;
  SaveParam(copy, "SETTLECODE", extra ? fSavedSCode : Variant(), poNoLookup);
  SaveParam(copy, "FIRMID", extra ? fSavedFirm : Variant(), poFirmId);
  ChangeInputParams(copy);
}

TfrSetupNegdealbook::TfrSetupNegdealbook(QWidget* owner) : TfrSetupQuotes(owner) {
  setObjectName("Negdealbook");
  lcSettleCode->SetStyle(lcsDropDownList);
  lcSettleCode->SetKeyField("SETTLECODE");
  lcSettleCode->SetListFields("SETTLECODE;SETTLEDATE");
  lcFirm->SetStyle(lcsDropDownList);
  lcFirm->SetSortable(true);
  lcFirm->SetKeyField("FIRMID");
  lcFirm->SetListFields("FIRMNAME;FIRMID");
  SetContent({Inside(Filter,
                     Column{ExtraParams, Field(SettleCode, Width(lcSettleCode, 16)), Field(Firm, Width(lcFirm, 28))})});
  WhenClicked(ExtraParams, [this] {
    UpdateExtraParams();
    Changed();
  });
  for (TVynLookupCombo* combo : {lcSettleCode, lcFirm}) On(combo, &TVynLookupCombo::OnChange, [this] { Changed(); });
}

void TfrSetupNegdealbook::Prepare(TUlmarManager& manager, TVynStore& store, const TVynParams& params) {
  if (!lcSettleCode->ListSource()) {
    const QString board = VarToStr(params.Get("SECBOARD"));
    const QString code = VarToStr(params.Get("SECCODE"));
    if (const TKelmaIface* market = manager.Market(); market && market->SecSettleCodes) {
      market->SecSettleCodes->Needed(board, code, this);
    }
    // The security's codes, compared as values: a desktop's board and code go into no expression.
    if (TVynTable* codes = store.Tables().Find("SEC_SETTLECODE")) {
      lcSettleCode->SetListSource(codes->Select("SETTLEDATE", {}, [board, code](TVynView*, TVynRecord* row, bool& ok) {
        ok = ok && row->AsString("SECBOARD") == board && row->AsString("SECCODE") == code;
      }));
      lcSettleCode->SetDropDownCount(std::max(MinDropDownCount, lcSettleCode->ListSource()->Records().Count()));
    }
  }
  if (!lcFirm->ListSource()) {
    manager.LoadTable("FIRMS");
    if (TVynTable* firms = store.Tables().Find("FIRMS")) {
      const bool names = Settings().Profile().ShowCpFirmName;
      if (!names) lcFirm->SetListFields("FIRMID;FIRMNAME");
      const TVynColumn* type = firms->Columns().Find("TYPE");
      lcFirm->SetListSource(
          firms->Select(names ? "FIRMNAME" : "FIRMID", {}, [type](TVynView*, TVynRecord* row, bool& accept) {
            accept = accept && (!type || (row->AsInt64(type) & DefaultCpFirmTypeNotMask) == 0);
          }));
      lcFirm->SetDropDownCount(std::max(MinDropDownCount, lcFirm->ListSource()->Records().Count()));
    }
  }
  UpdateExtraParams();
}

void TfrSetupNegdealbook::SettleCodesLoaded(bool, const TVynParams&) {
  if (!ExtraParams->isChecked() || lcSettleCode->CurrentRow() || VarToStr(fSettleCode).isEmpty()) return;
  lcSettleCode->SetKeyValue(fSettleCode);
  fSettleCode = Variant();
}

void TfrSetupNegdealbook::UpdateExtraParams() {
  const bool extra = ExtraParams->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{SettleCode, lcSettleCode, Firm, lcFirm})
    control->setEnabled(extra);
}

void TfrBrowseNegdealbookCX::FindSecurity(bool force) {
  const bool first = fSecCode.isEmpty() || force;
  TfrBrowseNegdealbook::FindSecurity(force);
  if (!first || fSecCode.isEmpty()) return;
  const TVynRecord* security = Security();
  fIsSwap = security && IsSwapInstrument(security);
  SetSideCaptionFormats(*this, fIsSwap);
}

void TfrBrowseNegdealbookCX::MakeQuotes() {
  FindSecurity(false);
  TfrBrowseNegdealbook::MakeQuotes();
  SetBuySellFormatter(*Quotes, fIsSwap);
}

}  // namespace salvent
