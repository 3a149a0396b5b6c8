#include "engine/worker/WorkerQueue.h"

#include <algorithm>

namespace salvent {

void PlaceJob(TJobList& queue, TKelmaJobPtr job) {
  if (job->JobType == kjtRefresh) {
    std::erase_if(queue, [&](const TKelmaJobPtr& queued) {
      return queued->JobType == kjtRefresh && queued->SystemIndex == job->SystemIndex;
    });
  }
  auto position = queue.rbegin();
  if (job->JobType == kjtExecute) {
    position = std::find_if_not(queue.rbegin(), queue.rend(), [](const TKelmaJobPtr& queued) {
      return queued->JobType == kjtLoadTable || queued->JobType == kjtRefresh || queued->JobType == kjtDelayedLoadTable;
    });
  }
  queue.insert(position.base(), std::move(job));
}

int RevokeJobs(TJobList& queue, TKelmaJobType type, const QObject* receiver, bool all) {
  const auto matches = [&](const TKelmaJobPtr& job) {
    return job->CanCancel && job->JobType == type && (!receiver || job->OnDone.Receiver() == receiver);
  };
  if (all) return static_cast<int>(std::erase_if(queue, matches));
  const auto newest = std::find_if(queue.rbegin(), queue.rend(), matches);
  if (newest == queue.rend()) return 0;
  queue.erase(std::prev(newest.base()));
  return 1;
}

}  // namespace salvent
