#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// Carries out the context actions of all modules: fills in their parameters, and opens the window or the dialog or
/// sends the transaction that they ask for.
class TActionHost : public TShellModule {
  Q_OBJECT

public:
  using TShellModule::TShellModule;

  void Prepare(IVynContext& context);
  void MergeContext(IVynContext& context);
  /// Resolves the placeholders that the active window has left, or drops their parameters.
  void MergeParams(TVynParams& params, const TVynParams& source);
  void Execute(const PVynContext& context);
  TModalResult ShowDialog(const TClassDescriptor* dialogClass, TVynStore& store, const TVynParams& params,
                          TDialogMode mode, const QString& confirmation);
  bool ContextActionUpdate(TVynContextAction& action, const TActionEnabledEvent& enabled);

  /// Takes the action away from every role unless `present` is set and the session has its table or transaction.
  void CheckActionPresence(TVynContextAction* action, bool present = true);
  /// Of every context action in the list.
  void CheckActionPresence(const std::vector<TAction*>& actions);
  /// The table must have these columns too.
  void CheckActionPresence(TVynBrowseAction* action, const QStringList& columns);

  // These answer whether a data module has taken, or offers, the command.
  bool ExecuteHostAction(const QString& command, const TVynParams& params);
  bool ExecuteHostAction(const QString& command, TVynRecord* row);

private:
  bool Resolve(TVynParam& param, const TVynParams& source);
  void OpenWindow(const PVynContext& context);
  void OpenDialog(IVynExecuteContext& context);
  void Send(IVynExecuteContext& context);
  const TClassDescriptor* FindDialogClass(const QString& name) const;
  bool HasTransaction(const TVynExecuteAction& action) const;
  bool MayRun(const TVynContextAction& action) const;
};

}  // namespace salvent
