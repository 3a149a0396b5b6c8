#include "ui/shell/signals/SignalCommands.h"

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "settings/Edition.h"
#include "settings/Settings.h"
#include "settings/profile/SignalSettings.h"
#include "settings/profile/TEProfile.h"
#include "store/filters/VynFilters.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tools/signals/SignalOutput.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/transactions/dialogs/EventEditDialog.h"

namespace salvent {
namespace {

constexpr TText ConfirmDeleteEvent{"ConfirmDeleteEvent", "Remove event scheduled at %s?"};
constexpr TText NoReminderChosen{"NoReminderChosen",
                                 "No reminder is chosen: choose one in the schedule, or add one by Append... (Ins)."};

constexpr TVynActionRoles ScheduleKeepers = {apTechAdmin, apDavuzi,      apClearingAdmin,
                                             apRegDavuzi, apCentralBank, apFfmsInspector};

constexpr TText SignalsCaption{"TSignalCommands", "SignalsCaption", "Signals"};

/// The schedule's place in the signals menu: after the messages.
constexpr int SchedulePosition = 20;

}  // namespace

TSignalCommands::TSignalCommands(TfmBaseMain& main)
    : TShellModule(main),
      SignalsSubmenu(new QMenu(SignalsCaption(), &main)),
      SignalsMenu(new TCmdToolButton(main.SignalsToolbar)) {
  SignalsSubmenu->setObjectName("SignalsSubmenu");
  SignalsMenu->setObjectName("SignalsMenu");
  SignalsMenu->setText(SignalsCaption());
  SignalsMenu->setToolTip(SignalsCaption());
  SignalsMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SignalsMenu->setEnabled(false);
  main.SignalsToolbar->addWidget(SignalsMenu);

  fSignalManager = new TSignalManager(*SignalsSubmenu, *SignalsMenu, *this);
  // With nothing to call for attention, the button offers the menu.
  fSignalManager->OnButtonClick = [this](bool itemClicked) {
    if (!itemClicked) SignalsMenu->showMenu();
  };
  fSignalManager->OnSignalled = [this] { AnnounceSignal(Settings().Profile().SignalSettings, Main); };
  main.SetSignalManager(fSignalManager);

  fScheduleManager = new TScheduleManager(this);
  fScheduleManager->OnFired = [this](TVynRecord& row) { ScheduleEventFire(row); };

  ScheduleAction = Browse(
      "Schedule", {.caption = "Davuzi S&chedule", .category = "Tables", .image = imgCalendar, .roles = ScheduleKeepers},
      {.table = "SYS_SCHEDULE",
       .order = "FireTime",
       .actions = ctxSchedule,
       .onFormat = [this](const TVynCell& cell) { ScheduleFormat(cell); },
       // Fitted before a reminder fires, a column would clip the bold that the reminder then takes.
       .onOptimize = [](const TVynGridColumn* column,
                        int& width) { width = std::max(width, column->DefaultWidth()); }});

  auto* append =
      Simple("ScheduleAppend",
             {.caption = "&Append...", .category = "Tools", .shortcut = "Ins", .onUpdate = [this](TAction& action) {
                action.setEnabled(ScheduleWindowActive(false));
              }});
  append->OnExecute = [this](const PVynContext&) { ScheduleAppendExecute(); };
  const auto onReminder = [this](TAction& action) {
    if (ScheduleWindowActive(true)) return action.setEnabled(true);
    if (ScheduleWindowActive(false)) return action.Refuse(NoReminderChosen);
    action.setEnabled(false);
  };
  auto* modify = Simple("ScheduleModify",
                        {.caption = "&Display...", .category = "Tools", .shortcut = "Return", .onUpdate = onReminder});
  modify->OnExecute = [this](const PVynContext&) { ScheduleModifyExecute(); };
  auto* remove = Simple("ScheduleRemove",
                        {.caption = "&Remove...", .category = "Tools", .shortcut = "Del", .onUpdate = onReminder});
  remove->OnExecute = [this](const PVynContext&) { ScheduleRemoveExecute(); };
  ctxSchedule->Items = {append, {modify, TVynActionOptions{aoRequireRecord, aoDefault}}, {remove, aoRequireRecord}};
}

void TSignalCommands::FormCreate() {
  fSignalManager->AppendEvent(*ScheduleAction, csBothActiveTotal, nullptr, SchedulePosition, spAfter, true);
}

// The session.

void TSignalCommands::OnKelmaUserTypeKnown() {
  if (const TKelmaIface* market = UlmarManager().Market())
    fSignalManager->SetOrderMethods(market->GetAvailableOrderMethods(mktAnything));
}

void TSignalCommands::SessionOpened() {
  if (!Main.IsAdministrator()) return;
  UlmarManager().LoadTable("SYS_SCHEDULE");
  fScheduleManager->SetTable(Main.MainStore().Tables().Find("SYS_SCHEDULE"));
}

void TSignalCommands::KelmaSessionOnline(bool online, bool /*byError*/) {
  if (!online) fSignalManager->ClearEvents();
  SignalsMenu->setEnabled(online);
}

void TSignalCommands::SessionClosed() {
  fScheduleManager->SetTable(nullptr);
}

void TSignalCommands::OnKelmaStoreReset(TVynStore& /*store*/) {
  fScheduleManager->SetTable(nullptr);
}

void TSignalCommands::HalfSecondTimer(unsigned tick) {
  if (UlmarManager().State() == kcsConnected && UlmarManager().Market()) {
    SignalManagerEndUpdate();
    fSignalManager->UpdateMenu(false);
  }
  if (tick % 2 == 0) {
    if (const TDateTime clock = SystemDateTime(); clock != 0) fScheduleManager->SetClock(clock);
  }
}

// Signals.

void TSignalCommands::SignalManagerBeginUpdate() {
  if (std::exchange(fSignalManagerChanged, true)) return;
  fSignalManager->BeginUpdate();
}

void TSignalCommands::SignalManagerEndUpdate() {
  if (!std::exchange(fSignalManagerChanged, false)) return;
  fSignalManager->EndUpdate();
}

void TSignalCommands::SetupSignal(TVynBrowseAction& action, TSignalItemSettings& settings, const TVynParams* params,
                                  const TUpdateEvent& handler, bool reSignal, int position,
                                  TSignalSeparator separator) {
  settings.Visible = Main.ActionAccessible(&action);
  if (!settings.Visible || !settings.Enabled) {
    fSignalManager->DeleteEvent(action);
    return;
  }
  const bool isNew = fSignalManager->AppendEvent(action, csBothActiveTotal, &settings, position, separator, true);
  if (isNew && reSignal) ReSignalTable(action.Store, action.Table, params, handler);
}

void TSignalCommands::ReSignalTable(const QString& storeName, const QString& tableName, const TVynParams* params,
                                    const TUpdateEvent& handler) {
  const TQelClient* session = UlmarManager().FindSession(storeName);
  const TKelmaIface* market = session ? session->Market() : nullptr;
  TKelmaMessage* message = market ? market->Tables.Find(tableName) : nullptr;
  TVynStore* store = session ? session->Store() : nullptr;
  TVynTable* table = store ? store->Tables().Find(tableName) : nullptr;
  if (!message || !table || !handler) return;
  TParamsFilter filter(table);
  if (params) filter.Setup(*params);
  std::vector<std::uint32_t> rows;
  for (const TVynRecord* row : table->Records()) {
    if (filter.Match(row)) rows.push_back(row->RowID());
  }
  for (const std::uint32_t id : rows) {
    if (TVynRecord* row = table->Records().FindRowID(id)) handler(message, row, urInsert, umCache, 0);
  }
}

TDateTime TSignalCommands::SystemDateTime() const {
  return UlmarManager().SystemDateTime();
}

QString TSignalCommands::SignalPrefixByAction(const TVynContextAction& action) const {
  if (action.Market() == mktAnything || SupportedMarketTypes.Count() <= 1) return {};
  return MarketTypeToStr(action.Market()) + " - ";
}

TMDIManager* TSignalCommands::MDIManagerGetting() {
  return &Main.MDIManager();
}

// Reminders.

bool TSignalCommands::ScheduleWindowActive(bool needsRow) const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  if (!browser || !SameText(SourceOf(browser), ScheduleAction->Code())) return false;
  return !needsRow || browser->GetCurrent();
}

TVynRecord* TSignalCommands::CurrentReminder() const {
  const IVynBrowser* browser = ScheduleWindowActive(true) ? Main.GetActiveBrowser() : nullptr;
  return browser ? const_cast<TVynRecord*>(browser->GetCurrent()) : nullptr;
}

void TSignalCommands::ScheduleAppendExecute() {
  if (TVynTable* table = fScheduleManager->Table()) TdlgEventEdit::Execute(*table, nullptr);
}

void TSignalCommands::ScheduleModifyExecute() {
  TVynTable* table = fScheduleManager->Table();
  TVynRecord* row = CurrentReminder();
  if (!table || !row) return;
  row->SetRowFlags(row->RowFlags() - rfHighlight);
  // Read now, the reminder may signal again when it next fires.
  fSignalManager->RemoveEvent(*ScheduleAction, row, true);
  TdlgEventEdit::Execute(*table, row);
}

void TSignalCommands::ScheduleRemoveExecute() {
  TVynRecord* row = CurrentReminder();
  if (!row) return;
  const TVynPointer<TVynTable> table(row->Table());
  const std::uint32_t id = row->RowID();
  const QString time = TimeToStr(row->GetDataN("FireTime").ToDouble());
  if (MessageDlg(&Main, ConfirmDeleteEvent(time), mtConfirmation, {mrYes, mrNo}) != mrYes) return;
  // The question gave the event loop a turn: the reminder may have gone meanwhile.
  row = table ? table->Records().FindRowID(id) : nullptr;
  if (!row) return;
  row->SetRowFlags(row->RowFlags() - rfHighlight);
  fSignalManager->RemoveEvent(*ScheduleAction, row, true);
  row->Delete();
}

void TSignalCommands::ScheduleFormat(const TVynCell& cell) const {
  const TVynRecord* row = cell.Record();
  if (row && row->RowFlags().Has(rfHighlight)) cell.Canvas.Font.setBold(true);
}

void TSignalCommands::ScheduleEventFire(TVynRecord& row) {
  if (row.AsString("Urgent") == "Y") {
    // It calls for attention as a signal does, before its dialog holds the window.
    AnnounceSignal(Settings().Profile().SignalSettings, Main);
    if (TVynTable* table = row.Table()) TdlgEventEdit::Execute(*table, &row);
    return;
  }
  row.SetRowFlags(row.RowFlags() + rfHighlight);
  SignalManagerBeginUpdate();
  fSignalManager->SignalEvent(*ScheduleAction, &row, false);
}

}  // namespace salvent
