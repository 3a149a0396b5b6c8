#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The risk what-if dialogs of the Query menu, and the firm's positions by settlement date. From a row of the
/// positions or of the settlement accounts they open on its firm and bank account.
class TWhatIfCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TWhatIfCommands(TfmBaseMain& main);

  void FormCreate() override;

  /// In the order of the Query menu.
  static const QStringList& ActionNames();

private:
  template <class T>
  void Dialog(const char* name, const char* caption);

  /// The row menu of a window that has none of its own.
  TVynActionGroup* const ctxWhatIf = Group("ctxWhatIf");
};

/// Registers the dialogs and the window of the risk what-if commands by their class names.
void RegisterWhatIfDialogs();

}  // namespace salvent
