#pragma once

#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace bench {

/// Runs the event loop in slices of `sliceMs` until `condition` holds; false when `limitMs` passed first.
inline bool WaitFor(const std::function<bool()>& condition, qint64 limitMs, int sliceMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
  }
  return true;
}

}  // namespace bench
