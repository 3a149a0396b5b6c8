#include "engine/session/JobQueue.h"

#include "engine/worker/QELThread.h"
#include "engine/worker/SessionMessages.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/prompts/UserPrompts.h"

namespace salvent {
namespace {

bool IsWaitable(const TKelmaJob& job) {
  const auto* transaction = dynamic_cast<const TKelmaExecuteJob*>(&job);
  return transaction && job.OnDone && !transaction->Flags.Has(kjfNotWaitable);
}

}  // namespace

bool TQelJobQueue::EnqueueJob(TKelmaJobPtr job) {
  const bool waitable = IsWaitable(*job);
  const bool queued = AppendJob(std::move(job), jamLast);
  if (queued && waitable) SetWaitableCount(fWaitableCount + 1);
  return queued;
}

bool TQelJobQueue::AppendJob(TKelmaJobPtr job, TAppendMode mode) {
  if (Admits(*job)) return fThread.AddJob(std::move(job));
  if (job->JobType != kjtRefresh) fJobs.insert(mode == jamFirst ? fJobs.begin() : fJobs.end(), std::move(job));
  return false;
}

bool TQelJobQueue::Admits(const TKelmaJob& job) const {
  if (job.JobType == kjtConnect || job.JobType == kjtExecute) return true;
  if (fState != kcsConnected) return false;
  if (job.JobType == kjtDisconnect || job.JobType == kjtGoOffline) return fJobs.empty();
  if (job.IsTableJob() || job.JobType == kjtRefresh) return fStoreReady && fJobs.empty();
  return true;
}

void TQelJobQueue::Process() {
  for (TKelmaJobPtr& job : std::exchange(fJobs, {})) fThread.AddJob(std::move(job));
}

void TQelJobQueue::Clear(bool workerToo) {
  for (TKelmaJobPtr& job : std::exchange(fJobs, {})) GiveBack(std::move(job));
  if (workerToo) fThread.ClearJobQueue(false);
}

void TQelJobQueue::GiveBack(TKelmaJobPtr job) {
  PostMessage(fClient, WM_JOBREMOVED, JobGivenBack, 0, std::move(job));
}

int TQelJobQueue::InterruptJob(TKelmaJobType type, const QObject* receiver, bool all) {
  const int held = RevokeJobs(fJobs, type, receiver, all);
  return held + (all || held == 0 ? fThread.RevokeJob(type, receiver, all) : 0);
}

int TQelJobQueue::PendingCount() const {
  return static_cast<int>(fJobs.size()) + fThread.JobCount();
}

void TQelJobQueue::Connecting() {
  // These were meant for an attempt that never got as far as a connection.
  RevokeJobs(fJobs, kjtDisconnect, nullptr, true);
  RevokeJobs(fJobs, kjtGoOffline, nullptr, true);
}

void TQelJobQueue::StateChanged(TKelmaClientState state) {
  fState = state;
  SetWaitableCount(0);
}

void TQelJobQueue::NotifyExecuted(const TKelmaJob& job) {
  if (IsWaitable(job) && Waiting()) SetWaitableCount(fWaitableCount - 1);
}

void TQelJobQueue::SetWaitableCount(int count) {
  const bool wasWaiting = Waiting();
  fWaitableCount = count;
  if (Waiting() != wasWaiting) UserPrompts().SetBusyCursor(Waiting());
}

}  // namespace salvent
