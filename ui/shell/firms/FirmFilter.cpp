#include "ui/shell/firms/FirmFilter.h"

#include <QScopedValueRollback>

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/criteria/VynFilter.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/framework/menus/Toolbars.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/access/BrokerRefs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/dialogs/DualListDialog.h"

namespace salvent {
namespace {

constexpr TText FilterToolbar{"TFirmFilter", "ToolbarCaption", "Firm Filter"};
constexpr TText FilterMenu{"TFirmFilter", "MenuCaption", "&Firm Filter"};
constexpr TText FilterCaption{"TFirmFilter", "FirmCaption", "Firm:"};
constexpr TText NoFirm{"TFirmFilter", "NoFirm", "< not selected >"};
constexpr TText ApplyCaption{"TFirmFilter", "ApplyCaption", "Apply"};
constexpr TText ApplyHint{"TFirmFilter", "ApplyHint", "Apply/clear firm filter"};
constexpr TText LowerLevelCaption{"TFirmFilter", "LowerLevelCaption", "Lower Level"};
constexpr TText LowerLevelHint{"TFirmFilter", "LowerLevelHint",
                               "Show/hide lower level firms (for which the selected one is a clearing firm)"};

constexpr QRgb DisabledFilterColor = 0xFF808080;
constexpr QRgb EnabledFilterColor = 0xFF000000;
constexpr unsigned ChangeDelay = 1500;
constexpr unsigned DroppedChangeDelay = 3000;
constexpr int MinDropDownCount = 8;

/// By [show the counterparty's name][short firm id].
constexpr const char* FirmOrder[2][2] = {{"FIRMID", "FIRMCODE"}, {"FIRMNAME", "FIRMNAME"}};
constexpr const char* FirmFields[2][2] = {{"FIRMID;FIRMNAME", "FIRMCODE;FIRMNAME"},
                                          {"FIRMNAME;FIRMID", "FIRMNAME;FIRMCODE"}};

bool IsFirmSource(const IVynBrowser* browser) {
  const QString source = SourceOf(browser);
  return source == "Firms" || source == "RiskFirms";
}

const TVynColumn* FirmColumn(const IVynBrowser* browser) {
  const TVynView* view = browser ? browser->GetDataSet() : nullptr;
  return view ? view->Table()->Columns().Find("FIRMID") : nullptr;
}

}  // namespace

TFirmFilter::TFirmFilter(TfmBaseMain& main) : TShellModule(main) {
  auto* list = Simple("FirmFilterList", {.caption = "Firm Filter &List...", .category = "Tools"});
  list->OnExecute = [this](const PVynContext&) { FirmFilterListExecute(); };
  FirmFilterList = list;
  auto* byFirm = Simple("FilterByFirm", {.caption = "Apply &Firm Filter",
                                         .category = "Tools",
                                         .shortcut = "F8",
                                         .onUpdate = [this](TAction& action) { FilterByFirmUpdate(action); }});
  byFirm->OnExecute = [this](const PVynContext&) { FilterByFirmExecute(); };
  FilterByFirm = byFirm;
}

void TFirmFilter::FormCreate() {
  FirmFilterToolbar =
      Main.AddToolbar("FirmFilterToolbar", FilterToolbar(), Main.dkBottom, "FirmFilterTBMenu", FilterMenu());
  FirmFilterCaption = Main.Add<QLabel>("FirmFilterCaption", FilterCaption());
  lcFirmFilter = Main.Add<TVynLookupCombo>("lcFirmFilter");
  FirmApply = Main.Add<QToolButton>("FirmApply");
  FirmLowerLevel = Main.Add<QToolButton>("FirmLowerLevel");
  FirmFilterCaption->setContentsMargins(4, 0, 4, 0);
  lcFirmFilter->SetKeyField("FIRMID");
  lcFirmFilter->setPlaceholderText(NoFirm());
  lcFirmFilter->SetStyle(lcsDropDownList);
  lcFirmFilter->SetSortable(true);
  lcFirmFilter->AutoDropDownCount = true;
  lcFirmFilter->ChangeDelay = ChangeDelay;
  lcFirmFilter->setMinimumWidth(lcFirmFilter->fontMetrics().horizontalAdvance(u'0') * 20);
  FirmApply->setText(ApplyCaption());
  FirmApply->setIcon(Images().Icon(imgFilter));
  FirmApply->setAutoRaise(true);
  FirmApply->setCheckable(true);
  FirmApply->setEnabled(false);
  FirmApply->setToolTip(ApplyHint());
  FirmLowerLevel->setText(LowerLevelCaption());
  FirmLowerLevel->setIcon(Images().Icon(imgFirms));
  FirmLowerLevel->setAutoRaise(true);
  FirmLowerLevel->setCheckable(true);
  FirmLowerLevel->setEnabled(false);
  FirmLowerLevel->setToolTip(LowerLevelHint());
  FirmFilterToolbar->addWidget(FirmFilterCaption);
  FirmFilterToolbar->addWidget(lcFirmFilter);
  FirmFilterToolbar->addWidget(FirmApply);
  QAction* lowerLevel = FirmFilterToolbar->addWidget(FirmLowerLevel);
  lowerLevel->setVisible(Main.Behaves(ibClearingFirmFilter));
  fFilterByFirmCaption = FilterByFirm->text();

  Main.FirmFilter().OnChange = [this](TVynParam&) { FirmFilterChanged(); };
  On(lcFirmFilter, &TVynLookupCombo::OnChange, [this] { ComboChanged(); });
  On(lcFirmFilter, &TVynLookupCombo::OnDropDown, [this] { UpdateFirmFilter(true); });
  On(lcFirmFilter, &TVynLookupCombo::OnCloseUp, [this] { UpdateFirmFilter(false); });
  On(lcFirmFilter, &TVynLookupCombo::OnDblClick, [this] { FirmFilterList->Execute(); });
  On(FirmApply, &QToolButton::clicked, [this](bool checked) { Main.FirmFilter().SetEnabled(checked); });
  On(FirmLowerLevel, &QToolButton::clicked,
     [this](bool checked) { Main.Module<TBrokerRefs>().SwitchFirmRelations(checked); });
  UpdateFirmFilter(false);
}

void TFirmFilter::SessionOpening() {
  TVynParam& criterion = Main.FirmFilter();
  criterion.Batch([&] {
    criterion.SetValue({});
    criterion.SetEnabled(false);
  });
  fLowerLevelFirms.clear();
  const bool admin = Main.IsAdministrator();
  const bool enabled = admin || Main.Behaves(ibClearingFirmFilter);
  FirmFilterToolbar->setVisible(admin);
  FirmFilterToolbar->setEnabled(enabled);
  if (!enabled) return;

  QString orderBy;
  QString fields;
  GetFirmListParams(orderBy, fields);
  TEnabledStringList& ownList = Settings().Profile().FirmFilterList;
  if (ownList.Count() == 0) ownList.SetEnabled(false);
  const QString firms = Main.BrowseAction("Firms").Table;
  UlmarManager().LoadTable(firms);
  if (TVynTable* table = Main.MainStore().Tables().Find(firms)) {
    lcFirmFilter->SetListFields(fields);
    lcFirmFilter->SetListSource(
        table->Select(orderBy, {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = Accepts(row); }));
    UpdateFirmSource();
  }
  if (!admin) {
    // Until the accounts have come, only the own firm may be chosen.
    fLowerLevelFirms.insert(UlmarManager().FirmID());
    const auto loaded = [this](TKelmaJob& job) { OnBankaccsLoaded(job.Success); };
    if (Main.MainStore().Tables().Find("BANKACC")) UlmarManager().LoadTable("BANKACC", {}, false, {this, loaded});
  }
}

void TFirmFilter::SessionClosed() {
  Main.Module<TBrokerRefs>().SwitchFirmRelations(false);
  FirmFilterToolbar->hide();
  lcFirmFilter->SetListSource(nullptr);
  lcFirmFilter->SetKeyValue({});
}

void TFirmFilter::ReorderFirms() {
  TVynView* firms = lcFirmFilter->ListSource();
  if (!firms) return;
  QString orderBy;
  QString fields;
  GetFirmListParams(orderBy, fields);
  const QScopedValueRollback reordering(fFirmReordering, true);
  firms->SetOrderBy(orderBy);
  lcFirmFilter->SetListFields(fields);
}

void TFirmFilter::GetFirmListParams(QString& orderBy, QString& fields) {
  const TTEProfile& profile = Settings().Profile();
  orderBy = FirmOrder[profile.ShowCpFirmName][profile.ShortFirmID];
  fields = FirmFields[profile.ShowCpFirmName][profile.ShortFirmID];
}

bool TFirmFilter::IsOrdinaryFirm(const TVynRecord* row) {
  return row && (row->GetDataN("TYPE").ToInt64() & DefaultCpFirmTypeNotMask) == 0;
}

bool TFirmFilter::Accepts(const TVynRecord* row) const {
  const TEnabledStringList& ownList = Settings().Profile().FirmFilterList;
  const QString firm = row->AsString("FIRMID");
  if (ownList.Enabled() && !ownList.Contains(firm)) return false;
  return Main.IsAdministrator() || IsLowerLevelFirm(firm);
}

void TFirmFilter::UpdateFirmSource() {
  TVynView* view = lcFirmFilter->ListSource();
  if (!view) return;
  view->Refresh();
  lcFirmFilter->SetDropDownCount(std::max(view->Records().Count(), MinDropDownCount));
}

void TFirmFilter::UpdateFirmFilter(bool dropped) {
  const bool black = dropped || Main.FirmFilter().Enabled();
  SetTextColor(lcFirmFilter, QColor::fromRgba(black ? EnabledFilterColor : DisabledFilterColor));
  lcFirmFilter->ChangeDelay = dropped ? DroppedChangeDelay : ChangeDelay;
}

void TFirmFilter::FirmFilterChanged() {
  if (fSynchronizing) return;
  TVynParam& criterion = Main.FirmFilter();
  fSynchronizing = true;
  if (!VarEqual(lcFirmFilter->KeyValue(), criterion.Value())) lcFirmFilter->SetKeyValue(criterion.Value());
  if (!VarAssigned(criterion.Value())) criterion.SetEnabled(false);
  fSynchronizing = false;

  FirmApply->setChecked(criterion.Enabled());
  FirmApply->setEnabled(VarAssigned(criterion.Value()));
  FirmLowerLevel->setChecked(false);
  FirmLowerLevel->setEnabled(FirmApply->isEnabled() && FirmApply->isChecked());
  UpdateFirmFilter(lcFirmFilter->IsDropped());

  TBrokerRefs& relations = Main.Module<TBrokerRefs>();
  if (TMasterPeer* master = relations.FirmMaster) {
    TVynFilter& filter = master->Filter();
    filter.Batch([&] {
      filter.Params().Clear();
      filter.Params().Add().Assign(criterion);
      filter.SetActive(filter.Filled());
      relations.SwitchFirmRelations(false);
    });
  }
}

void TFirmFilter::ComboChanged() {
  if (fFirmReordering || fSynchronizing) return;
  TVynParam& criterion = Main.FirmFilter();
  criterion.Batch([&] {
    criterion.SetValue(lcFirmFilter->KeyValue());
    criterion.SetEnabled(lcFirmFilter->CurrentRow() != nullptr);
  });
}

void TFirmFilter::OnBankaccsLoaded(bool success) {
  if (!success || Main.IsAdministrator() || !Main.Behaves(ibClearingFirmFilter)) return;
  fLowerLevelFirms.clear();
  fLowerLevelFirms.insert(UlmarManager().FirmID());
  if (TVynTable* accounts = Main.MainStore().Tables().Find("BANKACC")) {
    for (const TVynRecord* row : accounts->GetDefaultView()->Records())
      fLowerLevelFirms.insert(row->AsString("FIRMID"));
  }
  UpdateFirmSource();
  fFirmReordering = true;
  TVynParam& criterion = Main.FirmFilter();
  criterion.Batch([&] {
    criterion.SetEnabled(false);
    criterion.SetValue(UlmarManager().FirmID());
  });
  fFirmReordering = false;
}

bool TFirmFilter::OrdinaryFirm(const IVynBrowser* browser) const {
  return IsFirmSource(browser) && SingleRecOpEnabled(browser) && IsOrdinaryFirm(browser->GetCurrent());
}

bool TFirmFilter::OrdinaryFirmFilter(const IVynBrowser* browser) const {
  return !IsFirmSource(browser) && Main.FirmFilter().Enabled() && IsOrdinaryFirm(lcFirmFilter->CurrentRow());
}

void TFirmFilter::FirmPositionsUpdate(TAction& action) const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  action.setEnabled(OrdinaryFirmFilter(browser) || (browser && OrdinaryFirm(browser)));
}

void TFirmFilter::FilterByFirmUpdate(TAction& action) {
  FirmFilterList->SetChecked(Settings().Profile().FirmFilterList.Enabled());
  const TVynParam& criterion = Main.FirmFilter();
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynColumn* firm = FirmColumn(browser);
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  action.setEnabled(criterion.Enabled() || (firm && row && Main.FirmAcceptedForFilter(row->AsString(firm))));
  action.SetChecked(FirmApply->isChecked());
  action.setText(criterion.Enabled() ? fFilterByFirmCaption + ' ' + lcFirmFilter->Text() : fFilterByFirmCaption);
}

void TFirmFilter::FilterByFirmExecute() {
  TVynParam& criterion = Main.FirmFilter();
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynColumn* column = FirmColumn(browser);
  const TVynRecord* row = column ? browser->GetCurrent() : nullptr;
  if (!row || (criterion.Enabled() && VarToStr(criterion.Value()) == row->AsString(column))) {
    criterion.SetEnabled(false);
    return;
  }
  const QString firm = row->AsString(column);
  criterion.Batch([&] {
    TEnabledStringList& ownList = Settings().Profile().FirmFilterList;
    if (ownList.Enabled() && !ownList.Contains(firm)) {
      ownList.Add(firm);
      UpdateFirmSource();
    }
    criterion.SetEnabled(true);
    criterion.SetValue(firm);
  });
}

void TFirmFilter::FirmFilterListExecute() {
  TdlgBaseTransaction* dialog = OpenDialog<TdlgFirmFilter>(DialogArgs());
  if (dialog->ShowModal() == mrOk) UpdateFirmSource();
}

}  // namespace salvent
