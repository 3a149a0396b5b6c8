#include "ui/shell/alerts/AlertCommands.h"

#include <QDateTime>

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/Texts.h"
#include "platform/Text.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tools/alerts/AlertEditDialog.h"
#include "tools/alerts/AlertViewer.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/shell/signals/SignalCommands.h"
#include "ui/toolkit/images/ImageIndex.h"

namespace salvent {
namespace {

constexpr TText AlertWarning{"Alerts", "AlertWarning", "Alert"};
constexpr TText ClearLogQuery{"Alerts", "ClearLogQuery", "Clear alert log?"};
constexpr TText DelAlertQuery{"Alerts", "DelAlertQuery", "Delete selected alerts?"};
constexpr TText AlertsLeftOut{"Alerts", "AlertsLeftOut", "Some stored alerts could not be read"};

/// The alert log's place in the signals menu.
constexpr int AlertLogPosition = 15;
/// The least time between two checks of every alert that the clock alone asks for.
constexpr int TimerCheckMs = 10'000;

}  // namespace

TAlertCommands::TAlertCommands(TfmBaseMain& main) : TShellModule(main) {
  // Relations of stored files that the dialog doesn't offer stay out of the manager.
  Alerts = Browse("Alerts",
                  {.caption = "Alert &Manager",
                   .category = "Alerts",
                   .image = imgAlerts,
                   .params = {{.name = "RELATION", .value = "CS", .relation = prNE, .visible = false}}},
                  {.table = "SYS_ALERTS",
                   .fields = "SECCODE,SECBOARD,FIELD,RELATION,VALUE,LIMIT,FIREMODE,URGENCY,ENABLED,STARTTIME,STOPTIME,"
                             "ISACTIVE,NAME",
                   .order = "SECCODE,SECBOARD",
                   .options = {boRowHilight, boMultiSelect},
                   .actions = ctxAlerts,
                   .onFormat = &TAlertCommands::BoldUnread});
  AlertLog = Browse("AlertLog", {.caption = "Alert &Log", .category = "Alerts", .image = imgAlertLog},
                    {.table = "SYS_ALERTLOG",
                     .fields = "URGENCY,TIME,SECCODE,SECBOARD,TEXT,NAME",
                     .order = "TIME,SECCODE,SECBOARD",
                     .options = {boKeepOnLast, boRowHilight, boNoFilters},
                     .actions = ctxAlertLog,
                     .onFormat = &TAlertCommands::BoldUnread});

  AlertAppend =
      Simple("AlertAppend",
             {.caption = "&Setup Alert...",
              .category = "Alerts",
              .image = imgAlerts,
              .params = {{.name = "SECBOARD", .items = {"%SECBOARD"}}, {.name = "SECCODE", .items = {"%SECCODE"}}},
              .onUpdate = [this](TAction& action) { action.setEnabled(fMonitor.Configured()); }});
  // From the alert manager a new alert starts without an instrument.
  AlertAppend->OnPrepare = [this](const PVynContext& context) {
    if (BrowsingAlerts(crNone)) context->GetParams().Clear();
  };
  AlertAppend->OnExecute = [this](const PVynContext& context) { AppendExecute(context); };
  AlertModify =
      Simple("AlertModify",
             {.caption = "&Edit...", .category = "Alerts", .shortcut = "Return", .onUpdate = [this](TAction& action) {
                EnableBrowsing(action, *Alerts, crOne);
              }});
  AlertModify->OnExecute = [this](const PVynContext&) { ModifyExecute(); };
  AlertDelete = Simple(
      "AlertDelete",
      {.caption = "&Delete...", .category = "Alerts", .shortcut = "Ctrl+Del", .onUpdate = [this](TAction& action) {
         EnableBrowsing(action, *Alerts, crMarked);
       }});
  AlertDelete->OnExecute = [this](const PVynContext&) { DeleteExecute(); };
  AlertDisplay = Simple(
      "AlertDisplay",
      {.caption = "D&isplay...", .category = "Alerts", .shortcut = "Return", .onUpdate = [this](TAction& action) {
         EnableBrowsing(action, *AlertLog, crOne);
       }});
  AlertDisplay->OnExecute = [this](const PVynContext&) { DisplayExecute(); };
  AlertLogClear =
      Simple("AlertLogClear",
             {.caption = "&Clear...", .category = "Alerts", .onUpdate = [this](TAction& action) {
                action.setEnabled(BrowsingLog(crNone) && fMonitor.Log() && !fMonitor.Log()->Records().IsEmpty());
              }});
  AlertLogClear->OnExecute = [this](const PVynContext&) { LogClearExecute(); };

  ctxAlerts->Items = {AlertAppend,
                      {AlertModify, TVynActionOptions{aoRequireRecord, aoDefault}},
                      {AlertDelete, aoRequireRecord},
                      nullptr,
                      AlertLog};
  ctxAlertLog->Items = {{AlertDisplay, TVynActionOptions{aoRequireRecord, aoDefault}},
                        {AlertLogClear, aoRequireRecord}};

  fMonitor.Clock = [this] { return Now(); };
  fMonitor.Post = [this](std::function<void()> check) { PostMessage(this, std::move(check)); };
  fMonitor.OnLogged = [this](TVynRecord& row) { Logged(row); };
  TdlgViewAlert::OnRead = [this](TVynRecord& row) {
    if (auto* signals = Main.FindModule<TSignalCommands>()) signals->Signals().RemoveEvent(*AlertLog, &row, false);
  };
}

TAlertCommands::~TAlertCommands() {
  TdlgViewAlert::OnRead = nullptr;
}

void TAlertCommands::FormCreate() {
  if (auto* tables = Main.FindModule<TTableCommands>())
    tables->ctxSecs->Items.push_back({AlertAppend, aoRequireRecord});
}

TDateTime TAlertCommands::Now() const {
  const TDateTime engine = UlmarManager().SystemDateTime();
  return engine != 0 ? engine : ToDateTime(QDateTime::currentDateTime());
}

// The session.

void TAlertCommands::InitializeDataHandlers(TUlmarManager&, TVynStore& store) {
  TVynTable* securities = store.Tables().Find("SECURITIES");
  TVynTable* alerts = store.Tables().Find("SYS_ALERTS");
  TVynTable* log = store.Tables().Find("SYS_ALERTLOG");
  if (!securities || !alerts || !log) return Unbind();
  fMonitor.Bind(securities, alerts, log);
  fLastTimer = Now();
  if (auto* signals = Main.FindModule<TSignalCommands>())
    signals->Signals().AppendEvent(*AlertLog, TCaptionStyle::csBothActiveTotal, nullptr, AlertLogPosition,
                                   TSignalSeparator::spNone, true);
}

void TAlertCommands::LoadProfileValues(const TXmlNode& profile) {
  fLoaded = false;
  const TXmlNode stored = profile.Child("Alerts");
  fStored = stored ? stored.Clone() : TXmlNode();
}

void TAlertCommands::SessionOpened() {
  if (!fMonitor.Configured()) return;
  UlmarManager().LoadTable("SYS_ALERTLOG");
  // The alerts are read once the instruments are all in, so that each finds its own: their table is the terminal's
  // and is there at once, while the instruments may still be on their way.
  UlmarManager().LoadTable(fMonitor.Securities()->Name(), {}, true, {this, [this](TKelmaJob&) { SecuritiesLoaded(); }});
}

void TAlertCommands::SecuritiesLoaded() {
  if (!fMonitor.Configured()) return;
  UlmarManager().LoadTable("SYS_ALERTS", {}, true, {this, [this](TKelmaJob& job) { AlertsLoaded(job.Success); }});
}

void TAlertCommands::AlertsLoaded(bool success) {
  if (!success || fLoaded || !fMonitor.Configured()) return;
  // Until the alerts are in, saving writes back what the profile held.
  const QStringList problems = fMonitor.LoadAlerts(fStored);
  fLoaded = true;
  fStored = {};
  // The log kept from an earlier run calls for attention again where it is unread.
  if (auto* signals = Main.FindModule<TSignalCommands>()) {
    for (TVynRecord* row : fMonitor.Log()->Records()) {
      Main.SignalManagerBeginUpdate();
      signals->Signals().SignalEvent(*AlertLog, row, !row->RowFlags().Has(rfHighlight));
    }
  }
  if (!problems.isEmpty()) {
    PostMessage(this, [this, problems] {
      MessageDlg(&Main, AlertsLeftOut(), mtWarning, {mrClose}, {.contentText = problems.join('\n')});
    });
  }
}

void TAlertCommands::HalfSecondTimer(unsigned) {
  if (!fMonitor.Configured() || UlmarManager().State() != kcsConnected) return;
  const TDateTime now = Now();
  if (MilliSecondsTo(fLastTimer, now) < TimerCheckMs && now >= fLastTimer) return;
  fLastTimer = now;
  PostMessage(this, [this] { fMonitor.CheckAlerts(Now()); });
}

void TAlertCommands::SaveProfileValues(TXmlNode& profile) {
  if (fLoaded) {
    fMonitor.SaveAlerts(profile.AppendElement("Alerts"));
  } else if (fStored) {
    // The alerts were never read: what the profile held stays as it was.
    profile.AppendChild(fStored.Clone());
  }
}

void TAlertCommands::SessionClosed() {
  Unbind();
}

void TAlertCommands::OnKelmaStoreReset(TVynStore&) {
  Unbind();
}

void TAlertCommands::Unbind() {
  fMonitor.Bind(nullptr, nullptr, nullptr);
  fLoaded = false;
}

// The actions.

QString TAlertCommands::NewAlertName() const {
  const TVynView* view = fMonitor.AlertsView();
  return QString("<%1 %2>").arg(AlertWarning()).arg((view ? view->Records().Count() : 0) + 1);
}

bool TAlertCommands::BrowsingAlerts(TChosenRows rows) const {
  return Browsing(*Alerts, rows);
}

bool TAlertCommands::BrowsingLog(TChosenRows rows) const {
  return Browsing(*AlertLog, rows);
}

bool TAlertCommands::Browsing(const TVynBrowseAction& source, TChosenRows rows) const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  if (!fMonitor.Configured() || !browser || !SameText(SourceOf(browser), source.Code())) return false;
  switch (rows) {
    case crNone: return true;
    case crOne: return SingleRecOpEnabled(browser);
    case crMarked: return MultiRecOpEnabled(browser, true);
  }
  return false;
}

void TAlertCommands::EnableBrowsing(TAction& action, const TVynBrowseAction& source, TChosenRows rows) const {
  if (Browsing(source, rows)) return action.setEnabled(true);
  // Rows that are chosen, but not as the command takes them, are named.
  const IVynBrowser* browser = Browsing(source, crNone) ? Main.GetActiveBrowser() : nullptr;
  if (FocusOffMarks(browser)) return action.Refuse(FocusedRowNotMarked);
  if (rows == crOne && browser && browser->GetCurrent()) return action.Refuse(ManyRowsMarked);
  action.setEnabled(false);
}

void TAlertCommands::AppendExecute(const PVynContext& context) {
  if (!fMonitor.Configured()) return;
  const TVynParams& params = context->GetParams();
  TdlgAlertEdit::Execute(fMonitor, {.SecBoard = VarToStr(params.Get("SECBOARD")).trimmed(),
                                    .SecCode = VarToStr(params.Get("SECCODE")).trimmed(),
                                    .Name = NewAlertName()});
}

void TAlertCommands::ModifyExecute() {
  const IVynBrowser* browser = BrowsingAlerts(crOne) ? Main.GetActiveBrowser() : nullptr;
  if (!browser) return;
  TdlgAlertEdit::Execute(fMonitor, {.AlertID = browser->GetCurrent()->RowID()});
}

void TAlertCommands::DeleteExecute() {
  const IVynBrowser* browser = BrowsingAlerts(crMarked) ? Main.GetActiveBrowser() : nullptr;
  if (!browser) return;
  std::vector<std::uint32_t> marked;
  const TVynGridBookmarks* marks = browser->GetSelection();
  if (marks && marks->Count() > 0) {
    for (int index = 0; index < marks->Count(); ++index) marked.push_back(marks->GetItem(index)->RowID());
  } else {
    marked.push_back(browser->GetCurrent()->RowID());
  }
  if (MessageDlg(&Main, DelAlertQuery(), mtConfirmation, {mrYes, mrNo}, {.activeButton = mrNo}) != mrYes) return;
  // The question gave the checks a turn: an alert may have fired and gone meanwhile.
  for (auto id = marked.rbegin(); id != marked.rend(); ++id) {
    if (TVynRecord* row = fMonitor.Alerts() ? fMonitor.Alerts()->Records().FindRowID(*id) : nullptr) row->Delete();
  }
}

void TAlertCommands::DisplayExecute() {
  const IVynBrowser* browser = BrowsingLog(crOne) ? Main.GetActiveBrowser() : nullptr;
  if (browser) TdlgViewAlert::Instance()->Display(browser->GetCurrent(), true);
}

void TAlertCommands::LogClearExecute() {
  if (!fMonitor.Log()) return;
  if (MessageDlg(&Main, ClearLogQuery(), mtConfirmation, {mrYes, mrNo}, {.activeButton = mrNo}) != mrYes) return;
  TVynTable* log = fMonitor.Log();
  if (!log) return;
  if (auto* signals = Main.FindModule<TSignalCommands>()) {
    Main.SignalManagerBeginUpdate();
    for (const TVynRecord* row : log->Records()) signals->Signals().RemoveEvent(*AlertLog, row, true);
  }
  log->Clear();
}

void TAlertCommands::Logged(TVynRecord& row) {
  if (auto* signals = Main.FindModule<TSignalCommands>()) {
    Main.SignalManagerBeginUpdate();
    signals->Signals().SignalEvent(*AlertLog, &row, false);
  }
  if (row.AsString("URGENCY").trimmed() == "U") TdlgViewAlert::Instance()->Display(&row, false);
}

void TAlertCommands::BoldUnread(const TVynCell& cell) {
  const TVynRecord* row = cell.Record();
  if (row && row->RowFlags().Has(rfHighlight)) cell.Canvas.Font.setBold(true);
}

}  // namespace salvent
