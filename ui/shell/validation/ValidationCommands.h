#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

class IVynBrowser;

/// The user's own order validation criteria: the setup dialog, the window of the criteria and its commands.
class TValidationCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TValidationCommands(TfmBaseMain& main);

  void FormCreate() override;

  /// Deletes the rows of the window's view, or only its marked ones, from the last to the first.
  void DeleteValidationRecords(IVynBrowser* browser, bool selectedOnly);

private:
  /// The active window, when it shows the criteria.
  IVynBrowser* ValidationWindow() const;
  bool ReadOnly() const;
  void ValidationSetupExecute(const PVynContext& context);

  TVynSimpleAction* ValidationSetup;
  TVynBrowseAction* ValidationView;
  TVynSimpleAction* ValidationEdit;
  TVynSimpleAction* ValidationAdd;
  TVynSimpleAction* ValidationDelete;
  TVynExecuteAction* ValidationDeleteAll;
  TVynActionGroup* ctxOrderValidation = Group("ctxOrderValidation");
};

}  // namespace salvent
