#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

class TVynSimpleAction;

/// The user's value sets in the main window: the standard sets of the session, their storage, the files of the
/// external sets, the Data Sets dialog, and the commands that hide, show and apply them.
class TValueSetCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TValueSetCommands(TfmBaseMain& main);

  void FormCreate() override;
  void CreateValueSets(TValueSets& sets) override;
  void OnKelmaUserTypeKnown() override;
  void ProfileValuesLoaded() override;

  /// Shows the Data Sets dialog on the sets of the application.
  void EditValueSets(const TVynParams& params);

private:
  void ValueSetsChanged(TValueSets& sets);
  void LoadExternalValueSets();
  void ToggleUseValueSets();
  void ExcludeSecurities();
  void IncludeSecurity();
  bool BrowsesSecurities(const QStringList& sources) const;

  TAction* ExcludeSecs;
  TAction* IncludeSec;
  TVynSimpleAction* DataSets;
  TAction* UseValueSets;

  int fLinkedTableCount = 0;
  bool fDontWarnValueSetActivation = false;
};

}  // namespace salvent
