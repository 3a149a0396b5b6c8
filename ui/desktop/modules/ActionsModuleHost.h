#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "store/VynFwd.h"

namespace salvent {

class IShaderManager;
class ISignalManager;
class IVynBrowser;
class TAction;
class TBroardcastManager;
class TVynContextAction;

/// A module's own answer on whether its action is enabled; nothing leaves it to the host.
using TActionEnabledEvent = std::function<std::optional<bool>(TVynContextAction& action)>;

/// What the action modules ask of the main window.
class IActionsModuleHost {
public:
  virtual ~IActionsModuleHost() = default;

  /// Decides whether the action is enabled; `enabled` may be empty. True when the action's activator and OnUpdate have
  /// no further say.
  virtual bool ContextActionUpdate(TVynContextAction& action, const TActionEnabledEvent& enabled) = 0;
  /// The update handler of the execute actions that run only from the windows of their Browsers.
  virtual void VynExecuteActionUpdate(TAction& action) = 0;
  virtual bool IsAdministrator() const = 0;
  /// False for null.
  virtual bool ActionAccessible(TVynContextAction* action) const = 0;

  virtual IVynBrowser* GetActiveBrowser() const = 0;
  virtual TVynStore* GetMainStore() const = 0;
  virtual TBroardcastManager& BroadcastManager() = 0;
  virtual IShaderManager& ShaderManager() = 0;
  /// May be null.
  virtual ISignalManager* SignalManager() = 0;
  /// Starts a batch of signals, which the main window's timer ends.
  virtual void SignalManagerBeginUpdate() = 0;

  virtual void UpdateStatusText(const QString& text) = 0;
  /// Tells every window and module that the user's settings have changed.
  virtual void NotifySettingsChanged() = 0;
};

}  // namespace salvent
