#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>

#include <QObject>

#include "engine/jobs/KelmaJob.h"

class QEventLoop;

namespace salvent {

class TUlmarManager;
class TVynParams;

/// How long a question that the engine answers in passing is waited for before the caller goes on without it.
inline constexpr std::chrono::milliseconds InfoRequestTimeout{5000};

/// Asks one of the engine's request tables, which answers with rows that carry `reference` in their EXTREF. The
/// completion is dropped when its receiver is gone by then; a request that the session drops, or that is sent while it
/// is down, is answered as failed.
void SendInfoRequest(TUlmarManager& manager, const QString& table, TVynParams params, const QString& reference,
                     TKelmaJobDoneEvent done, std::int64_t userRef = 0);

/// Waits on the main thread for the answer to one request, while the thread's other handlers run. The request's
/// completion names `Receiver()`, which goes with the wait: an answer that comes after the wait has ended is dropped.
class TInfoRequestWait {
public:
  /// The wait ends early once `connected` says that the session has dropped, as the answer won't come then.
  explicit TInfoRequestWait(std::function<bool()> connected = {});
  ~TInfoRequestWait();
  Q_DISABLE_COPY_MOVE(TInfoRequestWait)

  const QObject* Receiver() const { return &fReceiver; }
  /// For the completion: reads the answer and ends the wait. What `read` throws, `Wait` throws again.
  void Arrived(const std::function<void()>& read = {});
  /// Whether the answer arrived, before the call or during it. Once it returns, answers are dropped.
  bool Wait(std::chrono::milliseconds timeout = InfoRequestTimeout);

private:
  bool Connected() const { return !fConnected || fConnected(); }

  QObject fReceiver;
  std::function<bool()> fConnected;
  QEventLoop* fLoop = nullptr;
  std::exception_ptr fError;
  bool fArrived = false;
  bool fOver = false;
};

}  // namespace salvent
