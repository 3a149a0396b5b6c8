#include "ui/shell/schedule/ScheduleCommands.h"

#include <algorithm>
#include <iterator>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/session/TransactionResult.h"
#include "engine/tables/QELTables.h"
#include "foundation/translation/Texts.h"
#include "platform/Text.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/shell/finder/SecurityFinder.h"
#include "ui/transactions/dialogs/ChangeEventTimeDialog.h"
#include "ui/transactions/dialogs/TimeSetDialog.h"
#include "ui/transactions/framework/TransConfirmation.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"

namespace salvent {
namespace {

constexpr TText ConfirmTimeResetPkt{"ConfirmTimeResetPkt", "delete %d time %[event;events]"};
constexpr TText NeedSameEventTime{"NeedSameEventTime", "All selected events must have the same time"};
constexpr TText EventsNotSetAgain{"EventsNotSetAgain", "These events were deleted and not set again; enter them anew:"};
constexpr TText EventsMaybeDeleted{"EventsMaybeDeleted",
                                   "The answer to the deletion of these events was lost, and they were not set again; "
                                   "enter anew those that are gone:"};

constexpr char SetupConfirmation[] = "setup time event";
constexpr TVynActionRoles Schedulers = {apTechAdmin, apDavuzi, apClearingAdmin, apCentralBank};
constexpr TVynActionRoles Movers = {apTechAdmin, apDavuzi, apClearingAdmin};

std::vector<TParamInfo> EventParams(bool storeNulls) {
  const TVynParamOptions scope = storeNulls ? TVynParamOptions{poStorable, poStoreNull} : TVynParamOptions{poStorable};
  std::vector<TParamInfo> params = {{"TIME", "%TIME"}, {"TYPE", "%TYPE"}};
  const char* names[] = {"MARKETID", "BOARDID", "INSTRID", "SECCODE"};
  const char* moved[] = {"INSTRID", "BOARDID", "SECCODE", "MARKETID"};
  for (const char* name : storeNulls ? moved : names) {
    params.push_back({.name = name, .value = "%" + QString(name), .options = scope});
  }
  params.push_back({.name = "CONFIRMATION", .value = "%CONFIRMATION", .visible = false});
  return params;
}

void PrepareEvent(const PVynContext& context) {
  TTradeTimeTable::PrepareEventTime(context->GetParams());
}

/// An event as the operator enters it again: its board, its security or else its instrument, and its time.
QString EventName(const TVynRecord& event) {
  const auto text = [&](const char* name) {
    const TVynColumn* column = event.Table()->Columns().Find(name);
    return column ? event.Format(column) : QString();
  };
  const QString security = text("SECCODE");
  QStringList parts{text("BOARDID"), security.isEmpty() ? text("INSTRID") : security, text("TIME")};
  parts.removeAll(QString());
  return parts.join(", ");
}

}  // namespace

TScheduleCommands::TScheduleCommands(TfmBaseMain& main) : TShellModule(main) {
  AdminTimeSet = Transact("AdminTimeSet",
                          {.caption = "&New Time Event...",
                           .category = "Admin.Admin",
                           .params = {{.name = "BOARDID", .items = {"%SECBOARD", "%BOARDID"}}, {"SECCODE", "%SECCODE"}},
                           .roles = Schedulers,
                           .onUpdate =
                               [this](TAction& action) {
                                 const IVynBrowser* browser = Main.GetActiveBrowser();
                                 action.setEnabled(browser && (AdminSecOperationsEnabled(browser) || InTradeTime()));
                               },
                           .onPrepare =
                               [this](const PVynContext& context) {
                                 if (!AdminSecOperationsEnabled(Main.GetActiveBrowser())) context->GetParams().Clear();
                               }},
                          {.transaction = "TdlgTimeSet", .confirmation = SetupConfirmation, .options = {eoDialog}});
  AdminTimeEdit = Transact("AdminTimeEdit",
                           {.caption = "&Edit Time Event...",
                            .category = "Admin.Admin",
                            .params = EventParams(false),
                            .roles = Schedulers,
                            .onUpdate = [this](TAction& action) { action.setEnabled(EditableEvent()); },
                            .onPrepare = PrepareEvent},
                           {.transaction = "OPR_TIME_RESET",
                            .confirmation = "edit time event",
                            .onExecuted = {this, &TScheduleCommands::AdminTimeEditExecuted}});
  AdminTimeChangeTime =
      Transact("AdminTimeChangeTime",
               {.caption = "&Change Time/Sequence for Events...",
                .category = "Admin.Admin",
                .params = EventParams(true),
                .roles = Movers,
                .onUpdate =
                    [this](TAction& action) {
                      // It moves the marked events: not while the one that the user stands on is left out of them.
                      action.setEnabled(InTradeTime() && MultiRecOpEnabled(Main.GetActiveBrowser(), true));
                    },
                .onExecute = [this](const PVynContext& context) { AdminTimeChangeTimeExecute(context); }},
               {.confirmation = "change time/sequence for %d %[event;events]", .options = {eoDialog}});
  AdminTimeConfirm = Transact("AdminTimeConfirm",
                              {.caption = "Con&firm Time Event",
                               .category = "Admin.Admin",
                               .params = EventParams(false),
                               .roles = {apTechAdmin, apDavuzi, apCentralBank},
                               .onUpdate =
                                   [this](TAction& action) {
                                     const IVynBrowser* browser = Main.GetActiveBrowser();
                                     action.setEnabled(InTradeTime() && SingleRecOpEnabled(browser) &&
                                                       browser->GetCurrent()->AsChar("STATUS") == u'U');
                                   },
                               .onPrepare = PrepareEvent},
                              {.transaction = "OPR_TIME_SET", .confirmation = "confirm time event"});
  AdminTimeReset = Transact(
      "AdminTimeReset",
      {.caption = "&Delete Time Event",
       .category = "Admin.Admin",
       .params = EventParams(false),
       .roles = Schedulers,
       .onUpdate =
           [this](TAction& action) {
             const auto* browser = Main.GetActiveBrowser();
             action.setEnabled(EditableEvent() ||
                               (InTradeTime() && MultiRecOpEnabled(browser, true) && !SingleRecOpEnabled(browser)));
           },
       .onPrepare = PrepareEvent,
       .onExecute = [this](const PVynContext& context) { AdminTimeResetExecute(context); }},
      {.transaction = "OPR_TIME_RESET", .confirmation = "delete time event"});
  const auto session = [this](const char* name, const char* caption, const char* type) {
    return Transact(
        name,
        {.caption = caption,
         .category = "Admin.Admin",
         .params = {{"BOARDID", "%SECBOARD"}, {"SECCODE", "%SECCODE"}, {"TYPE", type}},
         .roles = Movers,
         .onUpdate =
             [this](TAction& action) { action.setEnabled(AdminSecOperationsEnabled(Main.GetActiveBrowser())); }},
        {.transaction = "TdlgTimeSet", .options = {eoDialog}});
  };
  AdminTimeSecNormal = session("AdminTimeSecNormal", "Open Trading Session", "4");
  AdminTimeSecClose = session("AdminTimeSecClose", "Close Trading Session", "G");
}

void TScheduleCommands::FormCreate() {
  auto* schedule = qobject_cast<TVynBrowseAction*>(Main.FindAction("TradeTime"));
  if (!schedule) return;
  for (TVynExecuteAction* action : {AdminTimeEdit, AdminTimeReset}) action->Browsers = {{schedule, aoRequireRecord}};
  if (auto* tables = Main.FindModule<TTableCommands>()) {
    tables->ctxTradeTime->Items = {
        AdminTimeSet, {AdminTimeEdit, aoDefault}, AdminTimeChangeTime, AdminTimeConfirm, AdminTimeReset};
  }
}

void TScheduleCommands::InitializeDataHandlers(TUlmarManager& manager, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
  const TKelmaIface* market = manager.Market();
  const bool confirmations = market && market->TradeTimeTable && market->TradeTimeTable->cConfirmation;
  Main.Module<TActionHost>().CheckActionPresence(AdminTimeConfirm, confirmations);
}

bool TScheduleCommands::AdminSecOperationsEnabled(const IVynBrowser* browser) {
  if (!browser || IndexText(SourceOf(browser), {"Secs", "FoundSecurities"}) < 0) return false;
  return TfmBaseMain::MainForm()->Module<TSecurityFinder>().SecuritiesSource(browser).HasAll(
      {ssFoundInVyn, ssSingleRec});
}

bool TScheduleCommands::InTradeTime() const {
  return SameText(SourceOf(Main.GetActiveBrowser()), "TradeTime");
}

bool TScheduleCommands::EditableEvent() const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  return InTradeTime() && SingleRecOpEnabled(browser) && browser->GetCurrent()->AsChar("STATUS") != u'L';
}

void TScheduleCommands::AdminTimeEditExecuted(TKelmaJob& job) {
  const auto& execute = job.As<TKelmaExecuteJob>();
  if (!job.Success || !execute.Params()) return ShowTransactionResult(&Main, job, {});
  Main.ShowDialog(&ClassOf<TdlgTimeSet>(), *execute.Params(), dmEdit, SetupConfirmation);
}

void TScheduleCommands::AdminTimeResetExecute(const PVynContext& context) {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  if (!browser) return;
  const TVynGridBookmarks* marks = browser->GetSelection();
  if (!marks || marks->Count() <= 1) return Main.Execute(context);
  const auto deletion = CreateOwned<TdlgMultipleExecute>(&Main, UlmarManager());
  deletion->Add(*AdminTimeReset, *context, *marks);
  if (ConfirmTransaction(&Main, ConfirmTimeResetPkt.Plural(deletion->Count()), "OPR_TIME_RESET", {}, {})) {
    deletion->Execute("OPR_TIME_RESET", true);
  }
}

void TScheduleCommands::AdminTimeChangeTimeExecute(const PVynContext& context) {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynGridBookmarks* marks = browser ? browser->GetSelection() : nullptr;
  if (!marks || marks->Count() == 0) return;
  for (int index = 1; index < marks->Count(); ++index) {
    if (marks->GetItem(index)->GetDataN("TIME") != marks->GetItem(index - 1)->GetDataN("TIME")) {
      MessageDlg(&Main, NeedSameEventTime(), mtInformation, {mrClose});
      return;
    }
  }
  const auto deletion = CreateOwned<TdlgMultipleExecute>(&Main, UlmarManager());
  deletion->Add(*AdminTimeChangeTime, *context, *marks);
  // The deletion at each place of the list is that of the event marked at the same place.
  std::vector<std::uint32_t> marked;
  for (int index = 0; index < marks->Count(); ++index) marked.push_back(marks->GetItem(index)->RowID());
  const auto creation = CreateOwned<TdlgMultipleExecute>(&Main, UlmarManager());

  const auto dialog = CreateOwned<TdlgChangeEventTime>(&Main);
  dialog->Confirmation = AdminTimeChangeTime->Confirmation;
  dialog->SetEvents(UlmarManager(), deletion->TransList);
  if (dialog->ShowModal() != mrOk) return;
  std::vector<int> deletions;
  // The names of the events to set again, in the order of `creation`.
  QStringList names;
  for (TVynRecord* event : dialog->Events()) {
    const auto found = std::ranges::find(marked, event->RowID());
    if (found == marked.end()) continue;
    creation->Add(AdminTimeChangeTime->Params, &context->GetParams(), event);
    deletions.push_back(static_cast<int>(found - marked.begin()));
    names << EventName(*event);
  }
  creation->Put("TIME", dialog->Time());
  // A failed deletion is reported by its summary, and its event is not set again: it would be there twice.
  deletion->Execute("OPR_TIME_RESET", false);
  auto next = creation->TransList.begin();
  auto name = names.begin();
  // Those whose deletion may have been done when its answer was lost: the operator checks them.
  QStringList unsure;
  for (const int index : deletions) {
    if (deletion->Succeeded(index)) {
      ++next;
      ++name;
      continue;
    }
    if (deletion->OutcomeUnknown(index)) unsure << *name;
    next = creation->TransList.erase(next);
    name = names.erase(name);
  }
  const QString unsureNote = unsure.isEmpty() ? QString() : EventsMaybeDeleted() + '\n' + unsure.join('\n');
  if (creation->Count() == 0) {
    if (!unsure.isEmpty()) MessageDlg(&Main, unsureNote, mtError, {mrClose});
    return;
  }
  // What is gone from the schedule, so that the operator can enter it again.
  const auto notSetAgain = [&] {
    QStringList left;
    for (int index = 0; index < names.size(); ++index) {
      if (!creation->Succeeded(index)) left << names[index];
    }
    return EventsNotSetAgain() + '\n' + left.join('\n');
  };
  if (UlmarManager().State() != kcsConnected) {
    MessageDlg(&Main, unsure.isEmpty() ? notSetAgain() : notSetAgain() + "\n\n" + unsureNote, mtError, {mrClose});
    return;
  }
  creation->FailureNote = notSetAgain;
  if (!unsure.isEmpty()) creation->AddResultNote(unsureNote);
  creation->Execute("OPR_TIME_SET", true);
}

}  // namespace salvent
