#include "engine/worker/QELThread.h"

#include <pthread.h>

#include "engine/QELConsts.h"
#include "engine/worker/SessionMessages.h"
#include "platform/Clock.h"

namespace salvent {
namespace {

constexpr std::chrono::milliseconds IdleWait{1000};
constexpr std::int64_t FirstHeartbeatAfterMs = 999;
constexpr std::int64_t NextHeartbeatAfterMs = 4899;

}  // namespace

TQELThread::TQELThread(IPostMessageListener& listener, bool noUpdateCheck, QString systemName, TWordGender gender)
    : fWindow(listener),
      fTurnOffAutoUpdate(noUpdateCheck),
      fSystemName(std::move(systemName)),
      fSystemNameGender(gender),
      fThread(&TQELThread::Execute, this) {}

TQELThread::~TQELThread() {
  {
    const std::scoped_lock lock(fMutex);
    fTerminated = true;
  }
  fChanged.notify_one();
  fThread.join();
}

bool TQELThread::AddJob(TKelmaJobPtr job) {
  if (job->JobState == kjsExecuted) return false;
  if (job->JobType != kjtConnect && !fUlmarBridge.HasHandle()) {
    if (job->JobType == kjtRefresh) return false;
    FailAsNotConnected(*job);
    PostMessage(fWindow, WM_JOBDONE, 0, 0, std::move(job));
    return false;
  }
  const std::scoped_lock lock(fMutex);
  // A delayed load would otherwise go round and round while it waits.
  if (job->JobType != kjtDelayedLoadTable) fWakeUp = true;
  PlaceJob(fJobQueue, std::move(job));
  fChanged.notify_one();
  return true;
}

int TQELThread::RevokeJob(TKelmaJobType type, const QObject* receiver, bool all) {
  const std::scoped_lock lock(fMutex);
  return RevokeJobs(fJobQueue, type, receiver, all);
}

void TQELThread::ClearJobQueue(bool all) {
  const std::scoped_lock lock(fMutex);
  TJobList kept;
  for (; !fJobQueue.empty(); fJobQueue.pop_back()) {
    TKelmaJobPtr& job = fJobQueue.back();
    if (job->JobType == kjtConnect || !(all || job->CanCancel)) {
      kept.push_front(std::move(job));
    } else if (job->JobType != kjtRefresh) {
      PostMessage(fWindow, WM_JOBREMOVED, 0, 0, std::move(job));
    }
  }
  fJobQueue = std::move(kept);
  fLastOpenTableJob = 0;
}

int TQELThread::JobCount() const {
  const std::scoped_lock lock(fMutex);
  return static_cast<int>(fJobQueue.size());
}

TQELThread::TRunningJob TQELThread::RunningJob() const {
  const std::scoped_lock lock(fMutex);
  return fRunningJob;
}

void TQELThread::NotifyParsingData(bool parsing) {
  const std::scoped_lock lock(fMutex);
  fParsingInProgress = parsing;
  if (!parsing) fChanged.notify_one();
}

void TQELThread::AllowToDisconnect() {
  const std::scoped_lock lock(fMutex);
  fMayDisconnect = true;
  fChanged.notify_one();
}

void TQELThread::SetHeartbeatNeeded(bool needed) {
  const std::scoped_lock lock(fMutex);
  if (std::exchange(fHeartbeatNeeded, needed) != needed) fHeartbeatingStarted = false;
}

void TQELThread::AppendCompleteWait(TRefreshInfo table) {
  const std::scoped_lock lock(fMutex);
  fCompleteWaitTables.push_back(table);
}

QByteArray TQELThread::LastSnapshot() const {
  const std::scoped_lock lock(fMutex);
  return fLastSnapshot;
}

QString TQELThread::UnavailableText() const {
  return Format(Genderize(TranslateQELConst("ClearingNotConnected"), fSystemNameGender), fSystemName);
}

void TQELThread::Execute() {
  pthread_setname_np(pthread_self(), "vandrel-worker");
  std::unique_lock lock(fMutex);
  while (!fTerminated) {
    fChanged.wait_for(lock, IdleWait, [this] { return fWakeUp || fTerminated; });
    fWakeUp = false;
    while (TKelmaJobPtr job = TakeJob()) {
      lock.unlock();
      HandleJob(std::move(job));
      lock.lock();
    }
  }
  lock.unlock();
  if (fUlmarBridge.HasHandle()) fUlmarBridge.Disconnect();
}

/// Under the mutex. The worker's own jobs go before the queue, unless that is about to disconnect.
TKelmaJobPtr TQELThread::TakeJob() {
  if (fTerminated) return nullptr;
  const bool disconnecting = !fJobQueue.empty() && fJobQueue.front()->JobType == kjtDisconnect;
  if (fUlmarBridge.HasHandle() && !disconnecting) {
    if (TKelmaJobPtr job = DoHeartbeat()) {
      fHeartbeatingStarted = true;
      return job;
    }
    if (TKelmaJobPtr job = DoCompleteWait()) return job;
  }
  if (fJobQueue.empty()) return nullptr;
  TKelmaJobPtr job = std::move(fJobQueue.front());
  fJobQueue.pop_front();
  return job;
}

TKelmaJobPtr TQELThread::DoHeartbeat() const {
  const bool due = fHeartbeatingStarted ? TickCount() - fLastTransactionTime > NextHeartbeatAfterMs
                                        : TickCount() - fSessionStartTime > FirstHeartbeatAfterMs;
  return fHeartbeatNeeded && due ? std::make_shared<TKelmaHeartbeatJob>() : nullptr;
}

TKelmaJobPtr TQELThread::DoCompleteWait() const {
  if (fCompleteWaitTables.empty()) return nullptr;
  auto job = std::make_shared<TKelmaRefreshJob>(fSystemIndex, fLastOpenTableJob);
  job->Packet = {fCompleteWaitTables.front()};
  return job;
}

void TQELThread::HandleJob(TKelmaJobPtr job) {
  const TKelmaJobType type = job->JobType;
  fExecTimeAtStart = fUlmarBridge.ExecTime();
  fSealed = false;
  // These two may take long without anything being wrong.
  if (type != kjtConnect && type != kjtExtData) {
    const std::scoped_lock lock(fMutex);
    fRunningJob = {job, TickCount()};
  }

  const bool report = Perform(*job);
  Seal(*job);

  std::unique_lock lock(fMutex);
  fRunningJob = {};
  if (!report) return;
  if (type == kjtRefresh) fChanged.wait(lock, [this] { return !fParsingInProgress || fTerminated; });
  PostMessage(fWindow, WM_JOBDONE, 0, 0, std::move(job));
}

/// Returns whether the job is to be posted back.
bool TQELThread::Perform(TKelmaJob& job) {
  if (job.Cancelled()) return true;
  if (job.JobType != kjtConnect && !fUlmarBridge.HasHandle()) {
    FailAsNotConnected(job);
    return job.JobType != kjtRefresh;
  }
  try {
    return Dispatch(job);
  } catch (const std::exception& error) {
    job.Failed(QEL_UNKNOWN, "Unknown Error", ExceptionMessage(error), "HandleJobQueue");
    Abandon(job);
    return true;
  }
}

bool TQELThread::Dispatch(TKelmaJob& job) {
  switch (job.JobType) {
      // clang-format off
    case kjtConnect: Connect(job.As<TKelmaConnectJob>()); break;
    case kjtDisconnect: Disconnect(job); break;
    case kjtSelectBoards: SelectBoards(job); break;
    case kjtLoadTable: OpenTable(job.As<TKelmaLoadTableJob>()); break;
    case kjtRefresh: return Refresh(job.As<TKelmaRefreshJob>());
    case kjtExecute: ExecuteTransaction(job.As<TKelmaExecuteJob>()); break;
    case kjtCloseTable: CloseTable(job.As<TKelmaCloseTableJob>()); break;
    case kjtDelayedLoadTable: DelayTable(job.As<TKelmaLoadTableJob>()); break;
    case kjtExtData: GetExtData(job.As<TKelmaExtDataJob>()); break;
    case kjtClearJobQueue: ClearJobQueue(!job.CanCancel); break;
    case kjtCertInfo: GetCertInfo(job.As<TKelmaCertInfoJob>()); break;
    case kjtGoOffline: GoOffline(job); break;
      // clang-format on
  }
  return true;
}

void TQELThread::Seal(TKelmaJob& job) {
  if (std::exchange(fSealed, true)) return;
  job.KavrExecTime = fUlmarBridge.ExecTime() - fExecTimeAtStart;
  job.JobState = kjsExecuted;
}

/// A cancelled job keeps its own reason.
void TQELThread::FailAsNotConnected(TKelmaJob& job) const {
  if (job.Cancelled()) return;
  job.Failed(QEL_NOTCONNECTED, fUlmarBridge.GetErrorMessage(QEL_NOTCONNECTED), GetErrorMsg(QEL_NOTCONNECTED), "AddJob");
}

/// The two lasting states hand the job to the main thread, so they are the last thing that a handler does with it.
void TQELThread::SetState(TKelmaClientState state, TKelmaJob& job) {
  TKelmaJobPtr cause;
  if (state == kcsConnected || state == kcsDisconnected) {
    Seal(job);
    cause = job.shared_from_this();
  }
  if (state == kcsDisconnected) {
    std::unique_lock lock(fMutex);
    fMayDisconnect = false;
    PostMessage(fWindow, WM_DISCONNECTING);
    fChanged.wait(lock, [this] { return fMayDisconnect || fTerminated; });
  }
  PostMessage(fWindow, WM_STATECHANGED, static_cast<std::uint64_t>(state), 0, std::move(cause));
}

QString TQELThread::GetErrorMsg(TQELResult code) const {
  const bool unavailable = code == QEL_NOTCONNECTED || code == QEL_TSUNAVAIL;
  if (unavailable && !(fIsMaster && fSystemIndex == 0)) return UnavailableText();
  const QString text = fUlmarBridge.GetErrorMessage(code);
  return fIsMaster ? text : fSystemName + ": " + text;
}

void TQELThread::SetResult(TKelmaJob& job, const TQELAnswer& answer, const QString& source) const {
  job.SetResult(answer.Code >= 0, answer.Code, GetErrorMsg(std::min<TQELResult>(answer.Code, QEL_OK)), answer.Text,
                source);
  job.SetKelmaData(answer.Reply);
}

/// Ends the session if the call has lost its connection.
void TQELThread::ValidateConnect(TQELResult result, TKelmaJob& job) {
  if (fUlmarBridge.IsConnected(result)) return;
  GetSnapshot(true);
  fUlmarBridge.Disconnect();
  SetState(kcsDisconnected, job);
  ClearJobQueue(true);
}

/// A secondary session that means to come back keeps all its tables in the snapshot.
void TQELThread::GetSnapshot(bool keepTables) {
  if (fSystemIndex == 0 || !keepTables) {
    for (int table : std::exchange(fCloseOnExitTables, {})) fUlmarBridge.CloseTable(table);
  }
  const QByteArray snapshot = fUlmarBridge.GetSnapshot();
  const std::scoped_lock lock(fMutex);
  fLastSnapshot = snapshot;
}

/// Closes the connection without a snapshot.
void TQELThread::Abandon(TKelmaJob& job) {
  SetState(kcsDisconnecting, job);
  fUlmarBridge.Disconnect();
  {
    const std::scoped_lock lock(fMutex);
    fLastSnapshot.clear();
  }
  SetState(kcsDisconnected, job);
}

}  // namespace salvent
