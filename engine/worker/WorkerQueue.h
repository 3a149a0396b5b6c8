#pragma once

#include <deque>
#include <vector>

#include "engine/jobs/KelmaJob.h"

namespace salvent {

using TJobList = std::deque<TKelmaJobPtr>;

/// Puts a job where it belongs in a worker's queue: a transaction overtakes the loads and refreshes at the tail, and a
/// refresh replaces the one that is waiting.
void PlaceJob(TJobList& queue, TKelmaJobPtr job);

/// Drops the newest, or all, cancellable jobs of the type that report to `receiver` (null for any), and counts them.
int RevokeJobs(TJobList& queue, TKelmaJobType type, const QObject* receiver, bool all);

}  // namespace salvent
