#pragma once

#include <optional>
#include <vector>

#include "foundation/broadcast/BroadcastBus.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/desktop/modules/ActionsModuleHost.h"
#include "ui/toolkit/forms/DataModule.h"

namespace salvent {

class TForm;

/// The base of every module that owns actions. At irFormCreate the main window becomes its owner and its host; at
/// irFormDestroy it must let go of what the main window has.
class TmdlBaseActions : public TDataModule, public TActionList, public IBroadcastListener {
  Q_OBJECT

public:
  explicit TmdlBaseActions(QObject* owner = nullptr);
  ~TmdlBaseActions() override;

  /// Every living module, oldest first.
  static const std::vector<TmdlBaseActions*>& All();

  /// The class name without "Tmdl".
  QString ModuleID() const;
  virtual QString GetModuleName() const { return ModuleID(); }

  /// An override calls this one first.
  void HandleBroadcast(TBroadcast& broadcast) override;
  QString ListenerInfo() const override { return ClassName(); }
  bool ActionsUpdate(TVynContextAction& action) override;

  bool IsAdministrator() const { return Host().IsAdministrator(); }
  TVynStore* GetMainStore() const { return Host().GetMainStore(); }
  bool ActionAccessible(TVynContextAction* action) const { return Host().ActionAccessible(action); }
  /// Whether the logon has the module. One with a session of its own that the user's connection has no settings for
  /// hasn't, and the windows that an older desktop keeps of it are left out when the desktop comes back.
  virtual bool Present() const { return true; }

protected:
  /// Throws EInvalidOperation before irFormCreate.
  IActionsModuleHost& Host() const;

  /// Whether one of the module's actions is enabled; nothing leaves that to the host's rules.
  virtual std::optional<bool> ActionEnabled(TVynContextAction& /*action*/) { return std::nullopt; }

  /// The `onUpdate` of an execute action that runs only from the windows of its `browsers`.
  std::function<void(TAction&)> VynExecuteActionUpdate() {
    return [this](TAction& action) { Host().VynExecuteActionUpdate(action); };
  }
  /// The same for an action that suspends (`suspends`) or unsuspends the focused row by its state in `column`: it is
  /// offered only where it would change the row, so that an active row offers only its suspension.
  std::function<void(TAction&)> SuspensionUpdate(const char* column, bool suspends);

private:
  void JoinMainForm(TForm& mainForm);

  IActionsModuleHost* fHost = nullptr;
};

}  // namespace salvent
