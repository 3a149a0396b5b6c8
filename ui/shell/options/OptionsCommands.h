#pragma once

#include "ui/shell/ShellModule.h"
#include "ui/shell/options/KeyMaps.h"

namespace salvent {

class TdlgBaseSetup;

/// The preferences: the command that opens their dialog, what the window does with changed options, and the user's
/// hot keys.
class TOptionsCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TOptionsCommands(TfmBaseMain& main);

  /// The dialog class; an edition gives its own, and none disables the command.
  std::function<TdlgBaseSetup*(TfmBaseMain&, TKeyMapManager*)> SetupClass;

  TKeyMapManager& KeyMapManager() { return fKeyMapManager; }

  void PreferencesExecute();
  /// Applies the options that the dialog has stored to the running program.
  void OptionsChanged(TdlgBaseSetup& dialog);

  void FormCreate() override;
  void LoadProfileValues(const TXmlNode& profile) override;
  void SaveProfileValues(TXmlNode& profile) override;

private:
  void PreferencesUpdate(TAction& action) const;

  TKeyMapManager fKeyMapManager;
  bool fNamesInsteadOfIds = false;
  bool fShortFirmIDs = false;
  QString fInterfaceLanguage;
};

}  // namespace salvent
