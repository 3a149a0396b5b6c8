#include "engine/UlmarManager.h"
#include "engine/executor/LostReplies.h"
#include "engine/executor/QelExecutor.h"
#include "engine/session/ClientTimers.h"
#include "engine/session/QelClient.h"
#include "engine/worker/QELThread.h"
#include "engine/worker/SessionMessages.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "platform/Clock.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"

namespace salvent {
namespace {

constexpr std::int64_t LongJobMs = 1000;
constexpr std::int64_t StalledJobMs = 5000;
constexpr unsigned TicksPerParse = 10;

TKelmaJobPtr JobOf(const TMessage& message) {
  return std::any_cast<TKelmaJobPtr>(message.Payload);
}

QString JobSource(const TKelmaJob& job) {
  return Format("TQELClient.WndProc(WM_JOBDONE(%s))", job.JobDetails(false));
}

void HandleSyncTimeError(int errorCode) {
  bool turnOff = true;
  UserPrompts().Show({.kind = mtError,
                      .message = TranslateQELConst("SyncTimeError"),
                      .content = qt_error_string(errorCode),
                      .dontShowAgain = &turnOff,
                      .checkBoxCaption = TranslateQELConst("SyncTimeOff")});
  Settings().Globals().SyncTETime = !turnOff;
}

/// The message's first line is the title, the rest of its first paragraph the footnote, and what follows the body.
TUserPrompt ReportOf(const std::exception& error, const QString& source, const TSupportInfo& support) {
  QString report = Format(TranslateQELConst("ErrorClass"), ExceptionClassName(error), source);
  if (const auto* engineError = dynamic_cast<const EQELError*>(&error)) {
    report += '\n' + Format(TranslateQELConst("ErrorSource"), engineError->Source());
  }
  const QString message = ExceptionMessage(error);
  const QString head = message.section("\n\n", 0, 0);
  return {.kind = mtError,
          .message = FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", Now()) + '\n' + head.section('\n', 0, 0),
          .content = message.section("\n\n", 1),
          .report = report,
          .footnote = head.section('\n', 1) + support.HelpText,
          .footnoteIcon = support.HelpIcon,
          .helpContext = support.HelpCtx};
}

}  // namespace

void TQelClient::HandleMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_TIMER: return Protected("TQELClient.WndProc(WM_TIMER)", [&] { HandleTimer(message.WParam); });
    case WM_JOBDONE: return Protected(JobSource(*JobOf(message)), [&] { HandleJobDone(JobOf(message)); });
    case WM_JOBREMOVED:
      return Protected(JobSource(*JobOf(message)),
                       [&] { HandleJobRemoved(JobOf(message), message.WParam == JobGivenBack); });
    case WM_STATECHANGED:
      return HandleStateChanged(static_cast<TKelmaClientState>(message.WParam), JobOf(message).get());
    case WM_USERTYPEGOT:
      if (OnUserTypeKnown) Protected("TQELClient.WndProc(WM_USERTYPEGOT)", [this] { OnUserTypeKnown(*this); });
      return;
    case WM_SESSIONUID:
      if (OnSessionUIDChange) Protected("TQELClient.WndProc(WM_SESSIONUID)", [this] { OnSessionUIDChange(*this); });
      return;
    case WM_SYNCTIMEERROR: return HandleSyncTimeError(static_cast<int>(message.WParam));
    case WM_RELEASEJOBS:
      if (fConnectCount > 1) SelectBoards(SplitCommaText(fSelectedBoards));
      return fJobQueue.Process();
    case WM_DISCONNECTING: fConnectAttempted = false; return fExecutor->Disconnecting(*this);
  }
}

void TQelClient::Protected(const QString& source, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EAbort&) {
    // Whoever gave up has told the user why.
  } catch (const std::exception& error) {
    UnhandledException(error, source);
  }
}

/// The store may have missed an update, so the session must not go on.
void TQelClient::UnhandledException(const std::exception& error, const QString& source) {
  TUserPrompt prompt = ReportOf(error, source, SupportInfo);
  fErrorMessage = prompt.message;
  fFatalError = true;

  const TUlmarManager& manager = *TUlmarManager::Instance();
  if (manager.LoggingTurnedOn()) {
    prompt.buttons = {mrClose, mrOk};
    prompt.buttonNames = {QString(), TranslateConst("ShowLogButton")};
  }
  Guarded([&] {
    if (UserPrompts().Show(prompt) == mrOk) manager.OpenLoggingFolder();
  });
  if (fState == kcsConnected) Disconnect(true);
}

void TQelClient::HandleTimer(std::uint64_t timer) {
  if (timer == EmergentRefreshTimer) fEmergentRefreshTimer->stop();
  WatchWorker();
  if (!fConnectEstablished) return;
  if (timer == EmergentRefreshTimer) return fExecutor->RefreshTables(*this, true);
  fExecutor->RefreshTablesIfRequired(*this);
  if (IsPrincipal()) fExecutor->LostReplies().SessionReady();
  // Pages already going in a part per pass are left to their passes, which a whole backlog parsed at once would
  // stall the windows for.
  if (++fRefreshTimerCounter % TicksPerParse == 0 && !fRefreshPassPosted) ProcessRefreshPacketList();
}

void TQelClient::WatchWorker() {
  const auto [job, startTime] = fThread->RunningJob();
  const std::int64_t runningFor = job ? TickCount() - startTime : 0;
  if (fState == kcsConnected && fDllKind == dllBridge) {
    TQELConnStats stats;
    const bool known = GetConnectionStats(stats, false) == QEL_OK;
    fStatistics.SetReconnecting(known && (stats.Properties & QEL_PROP_RECONNECTING));
  }
  fStatistics.SetStalled(runningFor > StalledJobMs);
  if (fState == kcsConnected) fStatistics.SetLongProcessing(runningFor > LongJobMs ? job.get() : nullptr);
}

void TQelClient::HandleStateChanged(TKelmaClientState state, TKelmaJob* job) {
  if (std::exchange(fState, state) == state) return;
  try {
    ApplyState(job);
  } catch (const std::exception& error) {
    const QString text = ExceptionMessage(error);
    if (job) job->Failed(QEL_CRITICAL, text.section('\n', 0, 0), text.section('\n', 1), {});
    if (fState == kcsConnected) Disconnect(true);
  }
}

void TQelClient::ApplyState(TKelmaJob* job) {
  fJobQueue.StateChanged(fState);
  fStatistics.StateChanged(fState);
  fSystemDateTime.StateChanged(fState);

  if (fState == kcsConnected && job->Success) TakeLogon(job->As<TKelmaConnectJob>());
  if (fState == kcsDisconnected) {
    if (!job->Success) SetErrorMessage(*job);
    Protected(JobSource(*job), [this] { ProcessRefreshPacketList(); });
    if (job->JobType == kjtExecute) LogExecuteResult(job->As<TKelmaExecuteJob>());
    if (job->JobType != kjtDisconnect) JobDisconnected(!IsPrincipal());
  }
  if (OnStateChanged) OnStateChanged(*this, fState, job);
  // The job itself comes too late for this: the handler may have posted the destruction of the store ahead of it.
  if (fState == kcsDisconnected && job && job->JobType == kjtDisconnect) JobDisconnected(false);
}

void TQelClient::HandleJobDone(const TKelmaJobPtr& job) {
  // Rows that came earlier go into the store first.
  if (job->JobType != kjtRefresh) ProcessRefreshPacketList();
  ApplyResult(*job);

  if (!job->Success && job->IsTableJob() && !IsPrincipal() && fState == kcsDisconnected) {
    job->TryAgain();
    fJobQueue.AppendJob(job, TQelJobQueue::jamFirst);
  } else {
    JobHandlingDone(*job);
  }
}

void TQelClient::ApplyResult(TKelmaJob& job) {
  switch (job.JobType) {
    case kjtConnect: return HandleConnect(job.As<TKelmaConnectJob>());
    case kjtDisconnect:
      if (!job.Success) job.Silent = true;
      if (fState == kcsDisconnected) JobDisconnected(false);
      return;
    case kjtSelectBoards:
      if (!job.Success) return;
      fSelectedBoards = job.ParamString;
      if (IsPrincipal()) TQelExecutor::DeleteNotChosenBoards(*fStore, SplitCommaText(fSelectedBoards));
      return;
    case kjtLoadTable: return HandleLoadTable(job.As<TKelmaLoadTableJob>());
    case kjtDelayedLoadTable: return HandleDelayedLoadTable(job.As<TKelmaLoadTableJob>());
    case kjtRefresh: return JobTablesRefreshed(job);
    case kjtExecute: return HandleExecute(job.As<TKelmaExecuteJob>());
    case kjtCloseTable:
      if (job.Success && !job.As<TKelmaCloseTableJob>().PreservePosition) {
        fExecutor->OpenedTables().RemoveThenFree(fExecutor->OpenedTables().FindByID(job.UserRef));
      }
      return;
    default: return;
  }
}

/// A job that will not be performed is answered as cancelled, so that whoever waits for it learns that nothing comes.
/// A secondary session's table jobs that its worker let go wait for its next connection instead.
void TQelClient::HandleJobRemoved(const TKelmaJobPtr& job, bool givenBack) {
  if (!givenBack && !IsPrincipal() && job->IsTableJob()) {
    fJobQueue.AppendJob(job, TQelJobQueue::jamLast);
    return;
  }
  const bool transaction = job->JobType == kjtExecute;
  // Nobody waits for it: the session's own jobs, and the others' transactions that have no completion of their own.
  if (!job->OnDone && (!transaction || IsPrincipalMaster())) return;
  if (job->JobState == kjsNew && job->CanCancel) {
    // The session's loss is told once, by the session; a load that went with it is no news of its own.
    job->Cancel(transaction ? TranslateQELConst("TransactionCancelled") : job->GetJobTitle(true),
                fThread->UnavailableText(), job->Silent || !transaction);
  }
  if (transaction) HandleExecute(job->As<TKelmaExecuteJob>());
  // A load that waited for its lookups is answered as the load that it stands for.
  if (job->JobType == kjtDelayedLoadTable) job->JobType = kjtLoadTable;
  JobHandlingDone(*job);
}

/// Also while the store is still there for a transaction that ends the session.
void TQelClient::LogExecuteResult(const TKelmaExecuteJob& job) {
  TQelExecutor::LogTransactionResult(job);
  if (job.OutcomeUnknown) fExecutor->LostReplies().Add(job);
}

void TQelClient::HandleExecute(TKelmaExecuteJob& job) {
  LogExecuteResult(job);
  if (fExecutor->EmergentRefreshRequired(*this, job)) fEmergentRefreshTimer->SetEnabled(true);
  if (job.Success && job.Params() && SameText(job.MessageName, "CHANGE_PASSWORD")) {
    fExecutor->LogonChanged(*this, VarToStr(job.Params()->Get("NEWPW")));
  }
}

void TQelClient::JobHandlingDone(TKelmaJob& job) {
  if (job.JobType == kjtDelayedLoadTable) return;
  fJobQueue.NotifyExecuted(job);
  if (job.OnDone) {
    job.OnDone(job);
  } else if (OnJobDone) {
    OnJobDone(*this, job);
  }
}

void TQelClient::SetErrorMessage(const TKelmaJob& job) {
  fErrorMessage = Format("(%d) %s", job.ErrorCode, job.ErrorMsg);
}

}  // namespace salvent
