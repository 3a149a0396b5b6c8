#include "risk/positions/InfoRequest.h"

#include <QEventLoop>
#include <QTimer>

#include "engine/UlmarManager.h"
#include "store/criteria/VynParams.h"

namespace salvent {
namespace {

/// How often a wait looks whether the session is still there.
constexpr std::chrono::milliseconds ConnectionCheckInterval{250};

}  // namespace

void SendInfoRequest(TUlmarManager& manager, const QString& table, TVynParams params, const QString& reference,
                     TKelmaJobDoneEvent done, std::int64_t userRef) {
  params.Put("EXTREF", reference);
  manager.LoadTable(table, params, true, std::move(done), tltInfoRequest, userRef);
}

TInfoRequestWait::TInfoRequestWait(std::function<bool()> connected) : fConnected(std::move(connected)) {}

TInfoRequestWait::~TInfoRequestWait() = default;

void TInfoRequestWait::Arrived(const std::function<void()>& read) {
  if (fOver) return;
  fArrived = true;
  try {
    if (read) read();
  } catch (...) {
    fError = std::current_exception();
  }
  if (fLoop) fLoop->quit();
}

bool TInfoRequestWait::Wait(std::chrono::milliseconds timeout) {
  if (!fArrived && Connected()) {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (!Connected()) loop.quit();
    });
    deadline.start(timeout);
    check.start(ConnectionCheckInterval);
    fLoop = &loop;
    loop.exec();
    fLoop = nullptr;
  }
  fOver = true;
  if (fError) std::rethrow_exception(std::exchange(fError, nullptr));
  return fArrived;
}

}  // namespace salvent
