#include "ui/shell/options/SetupDialog.h"

#include <algorithm>

#include <QBoxLayout>
#include <QTabBar>

#include "engine/UlmarManager.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "platform/CommandLine.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/export/PlvMapping.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/options/KeyMaps.h"
#include "ui/toolkit/layout/ListHeights.h"

namespace salvent {
namespace {

constexpr TText GeneralPageTitle{"BaseSetup", "GeneralPage", "Connection"};
constexpr TText ToolsPageTitle{"BaseSetup", "ToolsPage", "Tools"};
constexpr TText ViewPageTitle{"BaseSetup", "ViewPage", "View"};
constexpr TText ActionsPageTitle{"BaseSetup", "ActionsPage", "Actions"};
constexpr TText AdvancedPageTitle{"BaseSetup", "AdvancedPage", "Adv. Options"};
constexpr TText TablesPageTitle{"BaseSetup", "TablesPage", "Tables"};
constexpr TText SignalsPageTitle{"BaseSetup", "SignalsPage", "Signals"};
constexpr TText KeyboardPageTitle{"BaseSetup", "KeyboardPage", "Hot Keys"};
constexpr TText ColumnNamesByIdentifier{"BaseSetup", "ColumnNamesByIdentifier", "Identifier"};
constexpr TText ColumnNamesByCaption{"BaseSetup", "ColumnNamesByCaption", "Caption"};
constexpr TText UserNotRegistered{"BaseSetup", "UserNotRegistered", "User not registered"};
constexpr TText ReferenceByName{"BaseSetup", "ReferenceByName", "Name"};
constexpr TText ReferenceByCode{"BaseSetup", "ReferenceByCode", "Code"};
constexpr TText ReferenceByBoth{"BaseSetup", "ReferenceByBoth", "Both"};

const QString SupportedLanguages = "English,Russian";
/// The refresh interval in seconds that the Tables page allows.
constexpr double LeastRefresh = 0.2;
constexpr double MostRefresh = 60;

int LastSchemeIndex = 0;
int LastStyleIndex = 0;

/// Pages whose options belong to a user's profile.
bool IsUserPage(const QWidget* page) {
  return page->property("UserPage").toBool();
}

/// Started with this switch, the terminal stores no tables for the next start, whatever the profile says.
bool CacheLocked() {
  return FindCmdLineSwitch("nosavecache");
}

}  // namespace

QString InitialSetupPage;
QString InitialUlmarSession;

void CheckIfEnabled(QCheckBox* box, bool value) {
  if (box->isEnabled()) box->setChecked(value);
}

bool SaveIfChecked(const QCheckBox* box, bool stored) {
  return box->isEnabled() ? box->isChecked() : stored;
}

TdlgBaseSetup::TdlgBaseSetup(QObject* owner, TfmBaseMain& main, TKeyMapManager* keyMaps)
    : TdlgBaseOkCancel(owner),
      Main(main),
      fConnectionsCopy(Settings().Globals().Connections().EditingCopy()),
      fKeyMaps(keyMaps) {
  SetCaption("Options");
  const std::pair<QWidget*, const TText&> pages[] = {
      {GeneralPage, GeneralPageTitle}, {ToolsPage, ToolsPageTitle},       {ViewPage, ViewPageTitle},
      {ActionsPage, ActionsPageTitle}, {AdvancedPage, AdvancedPageTitle}, {TablesPage, TablesPageTitle},
      {SignalsPage, SignalsPageTitle}, {KeyboardPage, KeyboardPageTitle}};
  for (const auto& [page, caption] : pages) page->setWindowTitle(caption());
  for (QWidget* page : {ViewPage, ActionsPage, AdvancedPage, TablesPage, SignalsPage, KeyboardPage})
    page->setProperty("UserPage", true);
  // Every tab in sight: the dialog is as wide as its tabs (BeforeShown), unless its screen is too narrow for them, as a
  // laptop's at 200%, where the tabs give up width as the lists do and scroll by their arrows, rather than the whole
  // body across.
  LetGiveUpWidth(*pcSetup, 0);

  Profile->setBuddy(cbProfile);
  lbLang->setBuddy(cbLang);
  lbRefresh->setBuddy(neRefresh);
  lbSecsLifeTime->setBuddy(neSecsLifeTime);
  lbPrettyColumnNames->setBuddy(cbPrettyColumnNames);
  lbReferenceMode->setBuddy(cbReferenceMode);
  PlvCompatibility->setBuddy(cbPlvVersion);
  cbPrettyColumnNames->addItems({ColumnNamesByIdentifier(), ColumnNamesByCaption()});
  cbReferenceMode->addItems({ReferenceByName(), ReferenceByCode(), ReferenceByBoth()});
  lbGridX->setBuddy(GridSizeX);
  lbSnapX->setBuddy(SnapDistX);
  lbDesktopColor->setBuddy(clDesktopColor);
  lbSchemes->setBuddy(cbSchemes);
  for (const TfmBaseMain::TNamedScheme& named : Main.Schemes()) cbSchemes->addItem(named.Scheme->Caption());
  cbSchemes->setCurrentIndex(0);
  tbBlendingAmount->setRange(10, 40);
  lbLangNote->setEnabled(false);
  for (QSpinBox* size : {GridSizeX, GridSizeY, SnapDistX, SnapDistY}) size->setRange(1, 128);
  neRefresh->SetFormat(nefFixed);
  neRefresh->SetPrecision(1);
  neRefresh->SetMaxLength(3);
  neRefresh->SetIncrement(0.1);
  vtTitleConsts->setSelectionMode(QAbstractItemView::ExtendedSelection);
  neSecsLifeTime->setRange(0, 999);
  TitleConstUp->setAutoDefault(false);
  TitleConstDown->setAutoDefault(false);

  const int indent = ControlSpacing * 2;
  // Each page lines its own fields up: the pages are apart, so their labels needn't share one column.
  const auto sizes = [](QLabel* label, QLabel* xLabel, QSpinBox* x, QLabel* yLabel, QSpinBox* y) -> TLayoutItems {
    return {Indent(MinWidth(label, 14)), xLabel, Width(x, 4), Space(), yLabel, Width(y, 4), Stretch()};
  };
  SetContent(Grow(Tabs(
      pcSetup,
      {{GeneralPage,
        Column{Row{Profile, Grow(MinWidth(cbProfile, 24)), ConnectionModify, ConnectionAppend, ConnectionDelete},
               Space(), Grow(frmConnection), UnknownDLL, Space(), SyncTime}},
       {ToolsPage,
        Column{Row{lbLang, Width(cbLang, 14), lbLangNote}, Space(), AutoLogon, ConfirmQuit, Telemetry, CheckGWSlowdown,
               Space(),
               Grow(Inside(ShowInTitle,
                           Row{Grow(MinSize(vtTitleConsts, 30, 6)), Column{TitleConstUp, TitleConstDown, Stretch()}},
                           indent))}},
       {ViewPage,
        Column{Row{lbDesktopColor, clDesktopColor, Stretch()}, Space(),
               Inside(Windows,
                      Column{KeepInsideCb, Space(), SnapToGridCb,
                             Grid{sizes(lbGridSize, lbGridX, GridSizeX, lbGridY, GridSizeY)}, Space(), SnapToParent,
                             SnapToChild, Grid{sizes(lbSnapDist, lbSnapX, SnapDistX, lbSnapY, SnapDistY)}},
                      indent),
               Space(),
               Grow(Inside(Colors, Column{Row{lbSchemes, Width(cbSchemes, 18)}, Space(), Grow(frmStyles)}, indent))}},
       {ActionsPage, Column{ConfirmTrans, SyncTrans, NotModalOrderWindows, Indent(AllowMultipleOrdersAtOneTime),
                            BlendOrders, Indent(Row{Width(tbBlendingAmount, 16), lPercentBlending}), Space(),
                            Inside(ActionOrder,
                                   Column{ShowCpFirmName, BestSumAsQuantity, GrayPlusChangesPrice, SpaceTogglesBuySell,
                                          ThousandSeparators},
                                   indent),
                            Stretch()}},
       {AdvancedPage, Column{MyOrderbookPerUser, Stretch()}},
       {TablesPage,
        Column{Grid{{lbRefresh, Width(neRefresh, 5), lbRefreshUnit, Stretch()},
                    {lbSecsLifeTime, Width(neSecsLifeTime, 5), lbSecsLifeTimeUnit, Stretch()}},
               Space(), ClassicMenu, cbShowActionsInCtx, cbCacheTables, Space(),
               Inside(ExportBox,
                      Column{Grid{{lbPrettyColumnNames, Width(cbPrettyColumnNames, 12), Stretch()}}, FieldsFromWindow,
                             Indent(Row{lbReferenceMode, Width(cbReferenceMode, 10), Stretch()}),
                             Row{PlvCompatibility, Width(cbPlvVersion, 8), Stretch()}},
                      indent),
               Stretch()}},
       {SignalsPage, Grow(frmSignals)},
       {KeyboardPage, Grow(frmKeyMap)}})));

  frmConnection->SetEditable(false);
  for (QPushButton* button : {ConnectionModify, ConnectionAppend, ConnectionDelete}) button->setAutoDefault(false);
  On(cbProfile, &QComboBox::currentIndexChanged, [this] {
    if (!fUpdatingProfiles) ProfileChosen();
  });
  WhenClicked(ConnectionModify, [this] {
    TTEConnection* profile = ChosenProfile();
    if (profile && EditProfile(*profile, false)) FillProfiles(profile->Name);
  });
  WhenClicked(ConnectionAppend, [this] {
    frmConnection->SaveChanges();
    TTEConnection fresh;
    fresh.Name = "<new>";
    if (!EditProfile(fresh, true)) return;
    fConnectionsCopy->Add().Assign(fresh);
    FillProfiles(fresh.Name);
  });
  // Nothing is lost before OK, so a profile goes without a question; the one after it, or else before it, is shown.
  WhenClicked(ConnectionDelete, [this] {
    const int index = cbProfile->currentIndex();
    TTEConnection* profile = ChosenProfile();
    if (!profile || cbProfile->count() < 2) return;
    fUpdatingProfiles = true;
    cbProfile->removeItem(index);
    cbProfile->setCurrentIndex(std::min(index, cbProfile->count() - 1));
    fUpdatingProfiles = false;
    ProfileChosen();
    fConnectionsCopy->Remove(*profile);
  });
  On(cbSchemes, &QComboBox::currentIndexChanged, &TdlgBaseSetup::BindScheme);
  On(tbBlendingAmount, &QSlider::valueChanged, &TdlgBaseSetup::ShowBlending);
  On(NotModalOrderWindows, &QCheckBox::toggled, &TdlgBaseSetup::ShowBlending);
  WhenClicked(TitleConstUp, [this] {
    if (const std::vector<int> rows = SelectedTitleRows(); !rows.empty()) RepositionSelection(rows.front() - 1);
  });
  WhenClicked(TitleConstDown, [this] {
    if (const std::vector<int> rows = SelectedTitleRows(); !rows.empty()) RepositionSelection(rows.back() + 2);
  });
  On(neRefresh, &TKelmaNumberEdit::OnChange, [this] { KeepRefreshInRange(false); });
  On(neRefresh, &QLineEdit::editingFinished, [this] { KeepRefreshInRange(true); });
}

TdlgBaseSetup::~TdlgBaseSetup() = default;

void TdlgBaseSetup::BeforeShown() {
  pcSetup->setMinimumWidth(std::max(pcSetup->tabBar()->sizeHint().width(), pcSetup->minimumSizeHint().width()));
  TdlgBaseOkCancel::BeforeShown();
}

void TdlgBaseSetup::AddCustomSheet(const QString& name, const QString& caption, QWidget* control) {
  auto* page = new QWidget(pcSetup);
  page->setObjectName(name);
  page->setWindowTitle(caption);
  InstallLayout(page, control, FormMargin);
  pcSetup->addTab(page, caption);
  fAddedFrames.emplace_back(control);
}

void TdlgBaseSetup::AddToSheet(const QString& name, QWidget* control) {
  const auto* page = pcSetup->findChild<QWidget*>(name);
  auto* box = page ? qobject_cast<QBoxLayout*>(page->layout()) : nullptr;
  if (!box) throw Exception(QString("The options have no page \"%1\"").arg(name));
  // The room at the end keeps the options at the top of the page.
  const int last = box->count() - 1;
  const int at = last >= 0 && box->itemAt(last)->spacerItem() ? last : box->count();
  if (at > 0) box->insertSpacing(at, ControlSpacing);
  box->insertWidget(at + (at > 0 ? 1 : 0), control);
}

void TdlgBaseSetup::DoShow() {
  TdlgBaseOkCancel::DoShow();
  if (std::exchange(fInitialized, true)) return;
  Init();
  ShowPages();
  if (InitialSetupPage.isEmpty()) return;
  for (int index = 0; index < pcSetup->count(); ++index) {
    if (pcSetup->widget(index)->objectName().compare(InitialSetupPage, Qt::CaseInsensitive) != 0) continue;
    if (pcSetup->isTabVisible(index)) pcSetup->setCurrentIndex(index);
    return;
  }
}

/// A page that a derived dialog has emptied of controls goes too.
void TdlgBaseSetup::ShowPages() {
  for (int index = 0; index < pcSetup->count(); ++index) {
    const QWidget* page = pcSetup->widget(index);
    const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const bool filled = std::ranges::any_of(controls, [](const QWidget* control) { return !control->isHidden(); });
    pcSetup->setTabVisible(index, (FShowUserOptions || !IsUserPage(page)) && filled);
  }
}

void TdlgBaseSetup::Init() {
  TTEGlobals& globals = Settings().Globals();
  // Another terminal may have changed the profiles since they were read; a file that can't be read leaves them be.
  try {
    globals.Connections().Reload();
  } catch (const Exception&) {
  }
  fConnectionsCopy->Assign(globals.Connections());
  FillProfiles(fConnectionsCopy->Current().Name);
  frmConnection->SelectSession(InitialUlmarSession);
  SyncTime->setChecked(globals.SyncTETime);

  const QStringList supported = SupportedLanguages.split(',');
  for (const QString& language : Translator().Enumerate()) {
    if (supported.contains(language)) cbLang->addItem(language);
  }
  cbLang->setCurrentIndex(cbLang->findText(globals.Language));
  AutoLogon->setChecked(globals.AutoLogon);
  ConfirmQuit->setChecked(globals.ConfirmQuit);
  // Statistics are gathered only by a test build.
  Telemetry->setVisible(TestVersionTerminal());
  Telemetry->setChecked(globals.GetAnalyticsEnabled());

  // The engine tells whether it can measure the gateway's delays.
  const bool canCheckDelays = FShowUserOptions && Main.UlmarManager().Principal().SystemDateTime().CanGWSlowdown();
  CheckGWSlowdown->setVisible(canCheckDelays);
  CheckGWSlowdown->setChecked(canCheckDelays && Settings().Profile().CheckGWSlowdown);

  if (FShowUserOptions) {
    InitUserOptions();
  } else {
    vtTitleConsts->addItem(UserNotRegistered());
    for (QWidget* control : std::initializer_list<QWidget*>{ShowInTitle, vtTitleConsts, TitleConstUp, TitleConstDown})
      control->setEnabled(false);
  }
  for (QWidget* frame : fAddedFrames) {
    if (auto* sheet = dynamic_cast<IKelmaPropertySheet*>(frame)) sheet->InitSheet();
  }
  GrantPermissions();
}

void TdlgBaseSetup::InitUserOptions() {
  TTEProfile& profile = Settings().Profile();
  fAppTitleConstsCopy = profile.AppTitleConstants;
  FillTitleConsts();

  const TSnapping& snapping = Main.MDIManager().Snapping();
  KeepInsideCb->setChecked(snapping.KeepInside);
  SnapToGridCb->setChecked(snapping.SnapToGrid);
  GridSizeX->setValue(snapping.GridSize().x());
  GridSizeY->setValue(snapping.GridSize().y());
  SnapToParent->setChecked(snapping.ParentSnap);
  SnapToChild->setChecked(snapping.FriendSnap);
  SnapDistX->setValue(snapping.SnapSize().x());
  SnapDistY->setValue(snapping.SnapSize().y());
  InitLooks();

  CheckIfEnabled(ConfirmTrans, profile.ConfirmTransactions);
  CheckIfEnabled(SyncTrans, !profile.AsyncTransactions);
  NotModalOrderWindows->setChecked(!profile.ModalDialogs);
  AllowMultipleOrdersAtOneTime->setChecked(profile.MultipleOrderDialog);
  ShowCpFirmName->setChecked(profile.ShowCpFirmName);
  CheckIfEnabled(BestSumAsQuantity, profile.BestSumAsQuantity);
  CheckIfEnabled(GrayPlusChangesPrice, profile.GrayPlusAddsPrice);
  CheckIfEnabled(SpaceTogglesBuySell, profile.SpaceTogglesBuySell);
  CheckIfEnabled(ThousandSeparators, profile.ThousandSeparators);
  // Blending isn't offered: the box shows the stored choice, and the amount goes back as the track bar rounds it.
  BlendOrders->setEnabled(false);
  BlendOrders->setChecked(profile.BlendInactiveOrders);
  for (QWidget* control : std::initializer_list<QWidget*>{tbBlendingAmount, lPercentBlending}) {
    control->setVisible(BlendOrders->isEnabled());
  }
  tbBlendingAmount->setValue((255 - profile.BlendingValue) * 50 / 255);
  ShowBlending();

  MyOrderbookPerUser->setEnabled(AccessManager().MemberOf("Traders"));
  CheckIfEnabled(MyOrderbookPerUser, profile.MyOrderbookPerUser);

  {
    const QSignalBlocker quiet(neRefresh);
    neRefresh->SetAsDouble(profile.RefreshInterval);
  }
  neSecsLifeTime->setValue(static_cast<int>(profile.ShaderSettings.LifeTime / 1000));
  const bool classicGroup = AccessManager().MemberOf("ClassicTableMenu");
  ClassicMenu->setChecked(profile.SimpleTablesMenu || classicGroup);
  ClassicMenu->setEnabled(!classicGroup);
  cbShowActionsInCtx->setChecked(profile.ShowCtxActions);
  cbCacheTables->setChecked(!CacheLocked() && profile.CacheTables);
  cbCacheTables->setEnabled(!CacheLocked());
  cbPrettyColumnNames->setCurrentIndex(profile.PrettyColumnNames ? 1 : 0);
  FieldsFromWindow->setChecked(profile.FieldsFromWindow);
  cbReferenceMode->setCurrentIndex(static_cast<int>(profile.ReferenceKeyMode));
  // A version that is no longer known gives way to the newest.
  cbPlvVersion->addItems(EnumPLVVersions());
  for (QWidget* control : std::initializer_list<QWidget*>{PlvCompatibility, cbPlvVersion})
    control->setEnabled(cbPlvVersion->count() > 0);
  const int version = cbPlvVersion->findText(profile.PlvCompatibility);
  cbPlvVersion->setCurrentIndex(version >= 0 ? version : cbPlvVersion->count() - 1);

  frmSignals->Init();

  if (fKeyMaps) {
    frmKeyMap->SetDefaults(&fKeyMaps->DefaultMap());
    frmKeyMap->SetMainMenu(Main.MainMenu);
  }
}

void TdlgBaseSetup::InitLooks() {
  clDesktopColor->SetSelected(Main.MDIManager().GetColor().rgba());
  if (LastSchemeIndex >= 0 && LastSchemeIndex < cbSchemes->count()) {
    const QSignalBlocker quiet(cbSchemes);
    cbSchemes->setCurrentIndex(LastSchemeIndex);
  }
  BindScheme();
  if (LastStyleIndex >= 0 && LastStyleIndex < frmStyles->lbItems->count()) {
    frmStyles->lbItems->setCurrentRow(LastStyleIndex);
  }
}

void TdlgBaseSetup::BindScheme() {
  const int index = cbSchemes->currentIndex();
  if (index < 0 || index >= static_cast<int>(Main.Schemes().size())) return;
  TKelmaCustomScheme& scheme = *Main.Schemes()[index].Scheme;
  frmStyles->Init(scheme, scheme.Styles(), false);
}

void TdlgBaseSetup::SaveLooks() {
  Main.SetDesktopColor(QColor::fromRgba(clDesktopColor->Selected()));
  frmStyles->Save();
}

void TdlgBaseSetup::ShowBlending() {
  lPercentBlending->setText(Format("%d %%", tbBlendingAmount->value() * 100 / 50));
}

/// While typing, a value above nought that is too small or any that is too large is put in range; an edit that is
/// left puts any value in range, and falls back to a second.
void TdlgBaseSetup::KeepRefreshInRange(bool leaving) {
  if (!neRefresh->Valid()) {
    if (leaving) neRefresh->SetAsDouble(1);
    return;
  }
  const double seconds = neRefresh->AsDouble();
  if (seconds > MostRefresh) {
    neRefresh->SetAsDouble(MostRefresh);
  } else if (seconds < LeastRefresh && (leaving || seconds > 0)) {
    neRefresh->SetAsDouble(LeastRefresh);
  }
}

void TdlgBaseSetup::GrantPermissions() {
  const bool allowed = FShowUserOptions && AccessManager().MemberOf("TransactionsAllowed");
  for (QCheckBox* box : {SyncTrans, ConfirmTrans}) box->setEnabled(allowed);
  const bool trades = allowed && !(Main.IsAdministrator() && !Main.AdminMightTrade());
  for (QCheckBox* box : {BestSumAsQuantity, GrayPlusChangesPrice, SpaceTogglesBuySell, ThousandSeparators}) {
    box->setEnabled(trades);
  }
  ClassicMenu->setEnabled(FShowUserOptions && !AccessManager().MemberOf("ClassicTableMenu"));
}

void TdlgBaseSetup::FillProfiles(const QString& current) {
  QStringList names;
  for (int index = 0; index < fConnectionsCopy->Count(); ++index) names << (*fConnectionsCopy)[index].Name;
  std::ranges::sort(names, [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
  fUpdatingProfiles = true;
  cbProfile->clear();
  cbProfile->addItems(names);
  cbProfile->setCurrentIndex(static_cast<int>(names.indexOf(current)));
  fUpdatingProfiles = false;
  ProfileChosen();
}

TTEConnection* TdlgBaseSetup::ChosenProfile() const {
  return cbProfile->currentIndex() < 0 ? nullptr : fConnectionsCopy->Find(cbProfile->currentText());
}

void TdlgBaseSetup::ProfileChosen() {
  frmConnection->SaveChanges();
  TTEConnection* profile = ChosenProfile();
  if (profile) {
    fConnectionsCopy->SetCurrent(*profile);
    frmConnection->Load(*profile);
  }
  frmConnection->setVisible(profile != nullptr);
  UnknownDLL->setVisible(profile == nullptr);
}

bool TdlgBaseSetup::EditProfile(TTEConnection& profile, bool adding) {
  frmConnection->SaveChanges();
  TTEConnection edited;
  edited.Assign(profile);
  TOwned<TdlgEditConnection> dialog(Create<TdlgEditConnection>(this, adding));
  dialog->NameTaken = [&](const QString& name) {
    for (int index = 0; index < fConnectionsCopy->Count(); ++index) {
      const TTEConnection& other = (*fConnectionsCopy)[index];
      if (&other != &profile && AnsiCompareText(other.Name, name) == 0) return true;
    }
    return false;
  };
  dialog->frmConnection->Load(edited);
  if (dialog->ShowModal() != mrOk) return false;
  dialog->frmConnection->Save(edited);
  const bool shown = frmConnection->Shown() == &profile;
  if (shown) frmConnection->Save(profile);
  profile.Assign(edited);
  if (shown) frmConnection->Load(profile);
  return true;
}

void TdlgBaseSetup::FillTitleConsts() {
  vtTitleConsts->clear();
  for (const TAppTitleConstant& item : fAppTitleConstsCopy.Items) {
    auto* row = new QListWidgetItem(item.Name(), vtTitleConsts);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(item.Visible ? Qt::Checked : Qt::Unchecked);
  }
}

void TdlgBaseSetup::StoreTitleChecks() {
  auto& items = fAppTitleConstsCopy.Items;
  for (int index = 0; index < vtTitleConsts->count() && index < static_cast<int>(items.size()); ++index) {
    items[index].Visible = vtTitleConsts->item(index)->checkState() == Qt::Checked;
  }
}

std::vector<int> TdlgBaseSetup::SelectedTitleRows() const {
  std::vector<int> rows;
  for (int index = 0; index < vtTitleConsts->count(); ++index) {
    if (vtTitleConsts->item(index)->isSelected()) rows.push_back(index);
  }
  return rows;
}

/// The selected items leave their places and go in as one block, so a selection with gaps closes up.
void TdlgBaseSetup::RepositionSelection(int position) {
  StoreTitleChecks();
  auto& items = fAppTitleConstsCopy.Items;
  const std::vector<int> selected = SelectedTitleRows();
  if (selected.empty() || vtTitleConsts->count() != static_cast<int>(items.size())) return;
  position = std::clamp(position, 0, static_cast<int>(items.size()));
  const TAppTitleKind* focused = items[std::max(0, vtTitleConsts->currentRow())].Kind;
  std::vector<TAppTitleConstant> moved;
  std::vector<TAppTitleConstant> kept;
  for (int index = 0; index < static_cast<int>(items.size()); ++index) {
    (std::ranges::binary_search(selected, index) ? moved : kept).push_back(items[index]);
  }
  position -= static_cast<int>(std::ranges::count_if(selected, [position](int index) { return index <= position; }));
  position = std::clamp(position, 0, static_cast<int>(kept.size()));
  kept.insert(kept.begin() + position, moved.begin(), moved.end());
  items = std::move(kept);

  FillTitleConsts();
  for (int index = 0; index < static_cast<int>(items.size()); ++index) {
    if (items[index].Kind == focused) vtTitleConsts->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  }
  for (int index = position; index < position + static_cast<int>(moved.size()); ++index) {
    vtTitleConsts->item(index)->setSelected(true);
  }
}

void TdlgBaseSetup::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(!FindRefusedBox(this));
  const bool multipleAllowed = NotModalOrderWindows->isEnabled() && NotModalOrderWindows->isChecked();
  AllowMultipleOrdersAtOneTime->setEnabled(multipleAllowed);
  for (QWidget* control : std::initializer_list<QWidget*>{lbGridSize, lbGridX, GridSizeX, lbGridY, GridSizeY}) {
    control->setEnabled(SnapToGridCb->isChecked());
  }
  const bool snapping = SnapToParent->isChecked() || SnapToChild->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{lbSnapDist, lbSnapX, SnapDistX, lbSnapY, SnapDistY}) {
    control->setEnabled(snapping);
  }
  for (QWidget* control : std::initializer_list<QWidget*>{lbReferenceMode, cbReferenceMode}) {
    control->setEnabled(FieldsFromWindow->isChecked());
  }
  ConnectionModify->setEnabled(cbProfile->currentIndex() >= 0);
  ConnectionDelete->setEnabled(cbProfile->count() > 1);
  // A selection with a gap can always close up, even at the edge.
  const std::vector<int> rows = FShowUserOptions ? SelectedTitleRows() : std::vector<int>();
  const int selected = static_cast<int>(rows.size());
  TitleConstUp->setEnabled(selected > 0 && (rows.front() > 0 || rows.back() >= selected));
  TitleConstDown->setEnabled(selected > 0 &&
                             (rows.back() < vtTitleConsts->count() - 1 || rows.back() - selected >= rows.front()));
}

void TdlgBaseSetup::Save() {
  TTEGlobals& globals = Settings().Globals();
  frmConnection->SaveChanges();
  if (TTEConnection* chosen = ChosenProfile()) fConnectionsCopy->SetCurrent(*chosen);
  globals.Connections().Assign(*fConnectionsCopy);
  globals.Connections().Flush();
  globals.SyncTETime = SyncTime->isChecked();
  if (cbLang->currentIndex() >= 0) globals.Language = cbLang->currentText();
  globals.AutoLogon = AutoLogon->isChecked();
  globals.ConfirmQuit = ConfirmQuit->isChecked();
  if (!Telemetry->isHidden()) globals.AnalyticsEnabled = Telemetry->isChecked();
  if (FShowUserOptions) SaveUserOptions();
  for (QWidget* frame : fAddedFrames) {
    if (auto* sheet = dynamic_cast<IKelmaPropertySheet*>(frame)) sheet->SaveSheet();
  }
}

void TdlgBaseSetup::SaveUserOptions() {
  TTEProfile& profile = Settings().Profile();
  StoreTitleChecks();
  profile.AppTitleConstants = fAppTitleConstsCopy;

  TSnapping& snapping = Main.MDIManager().Snapping();
  snapping.KeepInside = KeepInsideCb->isChecked();
  snapping.SnapToGrid = SnapToGridCb->isChecked();
  snapping.SetGridSize({GridSizeX->value(), GridSizeY->value()});
  snapping.ParentSnap = SnapToParent->isChecked();
  snapping.FriendSnap = SnapToChild->isChecked();
  snapping.SetSnapSize({SnapDistX->value(), SnapDistY->value()});
  SaveLooks();

  profile.ConfirmTransactions = SaveIfChecked(ConfirmTrans, profile.ConfirmTransactions);
  profile.AsyncTransactions = !SaveIfChecked(SyncTrans, !profile.AsyncTransactions);
  profile.ModalDialogs = !NotModalOrderWindows->isChecked();
  profile.MultipleOrderDialog = AllowMultipleOrdersAtOneTime->isChecked();
  profile.ShowCpFirmName = ShowCpFirmName->isChecked();
  profile.BestSumAsQuantity = SaveIfChecked(BestSumAsQuantity, profile.BestSumAsQuantity);
  profile.GrayPlusAddsPrice = SaveIfChecked(GrayPlusChangesPrice, profile.GrayPlusAddsPrice);
  profile.SpaceTogglesBuySell = SaveIfChecked(SpaceTogglesBuySell, profile.SpaceTogglesBuySell);
  profile.ThousandSeparators = SaveIfChecked(ThousandSeparators, profile.ThousandSeparators);
  profile.BlendInactiveOrders = SaveIfChecked(BlendOrders, profile.BlendInactiveOrders);
  profile.BlendingValue = (50 - tbBlendingAmount->value()) * 255 / 50;

  if (!CheckGWSlowdown->isHidden()) profile.CheckGWSlowdown = CheckGWSlowdown->isChecked();
  profile.MyOrderbookPerUser = SaveIfChecked(MyOrderbookPerUser, profile.MyOrderbookPerUser);

  if (neRefresh->Valid()) profile.RefreshInterval = neRefresh->AsDouble();
  profile.ShaderSettings.LifeTime = static_cast<std::uint32_t>(neSecsLifeTime->value()) * 1000;
  if (ClassicMenu->isEnabled()) profile.SimpleTablesMenu = ClassicMenu->isChecked();
  profile.ShowCtxActions = cbShowActionsInCtx->isChecked();
  if (!CacheLocked()) profile.CacheTables = cbCacheTables->isChecked();
  profile.PrettyColumnNames = cbPrettyColumnNames->currentIndex() > 0;
  profile.FieldsFromWindow = FieldsFromWindow->isChecked();
  if (cbReferenceMode->currentIndex() >= 0)
    profile.ReferenceKeyMode = static_cast<TRefKeyMode>(cbReferenceMode->currentIndex());
  if (cbPlvVersion->isEnabled() && cbPlvVersion->currentIndex() >= 0)
    profile.PlvCompatibility = cbPlvVersion->currentText();
  frmSignals->Save();

  if (fKeyMaps && frmKeyMap->Save()) fKeyMaps->ReloadFromMenu();
}

bool TdlgBaseSetup::KeyDown(const TKeyStroke& stroke) {
  return EnterGoesToRefusal(this, stroke) || TdlgBaseOkCancel::KeyDown(stroke);
}

bool TdlgBaseSetup::CloseQuery() {
  if (ModalResult() != mrOk && ModalResult() != mrYes) return TdlgBaseOkCancel::CloseQuery();
  // A box may come to refuse what it holds only as the click on OK takes the focus from it.
  if (PointAtRefusal(FindRefusedBox(this))) return false;
  Save();
  return TdlgBaseOkCancel::CloseQuery();
}

void TdlgBaseSetup::BeforeDestruction() {
  if (fInitialized) {
    InitialSetupPage = pcSetup->currentWidget() ? pcSetup->currentWidget()->objectName() : QString();
    LastSchemeIndex = cbSchemes->currentIndex();
    LastStyleIndex = frmStyles->lbItems->currentRow();
  }
  InitialUlmarSession.clear();
  TdlgBaseOkCancel::BeforeDestruction();
}

}  // namespace salvent
