#pragma once

#include <chrono>
#include <vector>

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include "engine/jobs/KelmaJob.h"

namespace salvent {

/// Holds back the result of a negotiated deal sent over the counter until the central counterparty has answered it.
/// The exchange answers such a deal with the code 123 and the deal's number in the reply's parameter ON; the sending
/// dialog then hears of its job only when the deal is matched or rejected, or when `Timeout` has passed. A rejected
/// deal comes back as a failure, so that its dialog stays open and says why.
class TOtctResponseManager final : public QObject {
public:
  static TOtctResponseManager& Instance();

  /// Whether the manager takes over the finished job; it then calls the job's completion later, and while it does,
  /// answers false for that job.
  bool Handle(TKelmaJob& job);
  /// The number of the deals followed now.
  int Count() const { return static_cast<int>(fFollowed.size()); }

  std::chrono::milliseconds Timeout{1000};

private:
  TOtctResponseManager();

  struct TFollowed {
    TKelmaJobPtr job;
    QString dealNo;
    QDeadlineTimer deadline;
  };

  /// Hands back the jobs whose deals have been answered or whose time is up.
  void Check();
  void Deliver(TKelmaJob& job);

  std::vector<TFollowed> fFollowed;
  /// The job whose completion is running.
  const TKelmaJob* fDelivering = nullptr;
  QTimer fTimer;
};

}  // namespace salvent
