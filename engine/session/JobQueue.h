#pragma once

#include <deque>

#include "engine/jobs/KelmaJob.h"
#include "engine/worker/ClientState.h"

namespace salvent {

class IPostMessageListener;
class TQELThread;

/// The main thread's door to a worker. It passes a job on, holds it until the session is ready for it, or drops it,
/// and shows the busy cursor while the user waits for a transaction.
class TQelJobQueue {
public:
  enum TAppendMode { jamFirst, jamLast };

  /// Held jobs that are dropped go back to `client` as jobs removed, not to be queued again.
  TQelJobQueue(TQELThread& thread, IPostMessageListener& client) : fThread(thread), fClient(client) {}
  ~TQelJobQueue() { SetWaitableCount(0); }
  Q_DISABLE_COPY_MOVE(TQelJobQueue)

  /// These two return whether the worker took the job. Only the first counts it as waited for.
  bool EnqueueJob(TKelmaJobPtr job);
  bool AppendJob(TKelmaJobPtr job, TAppendMode mode);
  /// Hands the held jobs to the worker.
  void Process();
  /// Drops the held jobs, and with `workerToo` those that wait in the worker's queue; each comes back to the client,
  /// which tells its maker that it was not performed.
  void Clear(bool workerToo);
  /// Gives the client a job that will never be performed, to be answered as such.
  void GiveBack(TKelmaJobPtr job);
  /// Withdraws the newest, or all, waiting jobs of the type that report to `receiver` (null for any), without a word
  /// to it. Returns their number.
  int InterruptJob(TKelmaJobType type, const QObject* receiver, bool all);

  int PendingCount() const;
  /// Whether the user is waiting for the answer to a transaction.
  bool Waiting() const { return fWaitableCount > 0; }

  // The client's notices.
  void Connecting();
  void StateChanged(TKelmaClientState state);
  void StoreCreated() { fStoreReady = true; }
  void NotifyExecuted(const TKelmaJob& job);
  void Disconnected() { fStoreReady = false; }

private:
  bool Admits(const TKelmaJob& job) const;
  void SetWaitableCount(int count);

  TQELThread& fThread;
  IPostMessageListener& fClient;
  std::deque<TKelmaJobPtr> fJobs;
  TKelmaClientState fState = kcsDisconnected;
  bool fStoreReady = false;
  int fWaitableCount = 0;
};

}  // namespace salvent
