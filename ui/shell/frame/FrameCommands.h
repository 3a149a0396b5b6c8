#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// "1.2.0.345" is shown as "1.2  (build 345)": a release or a build of 0 is left out.
QString GetVersionDisplayStr(const QString& version);

/// Exit, the About box, and the developer's list of all context actions.
class TFrameCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TFrameCommands(TfmBaseMain& main);

  /// Replaces the entries of the file, whose root keeps its attributes.
  void SaveActionsList(const QString& fileName) const;

private:
  void HelpAboutExecute();
  void MakeActionsListExecute();
};

}  // namespace salvent
