#pragma once

#include <cstdlib>
#include <utility>

#include <QWheelEvent>

namespace salvent {

/// Turns wheel events into steps. A touchpad sends many small ones, which must not step a value each.
class TWheelSteps {
public:
  /// 1 for a notch away from the user, -1 towards, and 0 until a notch is complete.
  int Steps(const QWheelEvent& event) {
    fAngle += event.angleDelta().y();
    if (std::abs(fAngle) < QWheelEvent::DefaultDeltasPerStep) return 0;
    return std::exchange(fAngle, 0) > 0 ? 1 : -1;
  }

private:
  int fAngle = 0;
};

}  // namespace salvent
