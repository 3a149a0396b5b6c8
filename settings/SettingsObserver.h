#pragma once

namespace salvent {

/// Implemented by the windows that must react when the user's settings change.
class ISettingsObserver {
public:
  virtual ~ISettingsObserver() = default;

  virtual void SettingsChanged() = 0;
};

}  // namespace salvent
