#include "ui/shell/options/OptionsCommands.h"

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "ui/controls/render/ShaderManager.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/firms/FirmFilter.h"
#include "ui/shell/options/SetupDialog.h"
#include "ui/shell/session/Connecting.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {

TOptionsCommands::TOptionsCommands(TfmBaseMain& main) : TShellModule(main) {
  SetupClass = [](TfmBaseMain& window, TKeyMapManager* keyMaps) {
    return Create<TdlgBaseSetup>(&window, window, keyMaps);
  };
  Command(
      "Preferences", {.caption = "&Options...", .category = "Tools", .image = 29, .shortcut = "Ctrl+O"},
      [this] { PreferencesExecute(); }, [this](TAction& action) { PreferencesUpdate(action); });
  Command(
      "SetupStyles", {.caption = "&Properties...", .category = "Window"},
      [this] {
        if (auto* window = dynamic_cast<TfrBaseChild*>(Main.GetActiveDisplay())) SetupDisplay(window, "Styles");
      },
      [this](TAction& action) {
        action.setVisible(Main.HasSessionData());
        action.setEnabled(Main.GetActiveDisplay() != nullptr);
      });
}

void TOptionsCommands::FormCreate() {
  fKeyMapManager.SetMainMenu(Main.MainMenu);
}

void TOptionsCommands::LoadProfileValues(const TXmlNode& profile) {
  fKeyMapManager.Load(profile.Child("KeyMap"));
}

void TOptionsCommands::SaveProfileValues(TXmlNode& profile) {
  fKeyMapManager.Save(profile.EnsureChild("KeyMap"));
}

void TOptionsCommands::PreferencesUpdate(TAction& action) const {
  const TKelmaClientState state = UlmarManager().State();
  const TInitializationState init = Main.Session.InitState;
  action.setEnabled(SetupClass && (state == kcsDisconnected || state == kcsConnected) &&
                    (init == isNone || init == isInitialized));
}

void TOptionsCommands::PreferencesExecute() {
  if (!SetupClass) return;
  TOwned<TdlgBaseSetup> dialog(SetupClass(Main, &fKeyMapManager));
  dialog->FShowUserOptions = Main.HasSessionData();
  if (dialog->FShowUserOptions) {
    fNamesInsteadOfIds = Settings().Profile().ShowCpFirmName;
    fShortFirmIDs = Settings().Profile().ShortFirmID;
  }
  fInterfaceLanguage = Settings().Globals().Language;
  Main.BroadcastManager().Broadcast(TPreferencesExecuteBroadcast(*dialog));
  if (dialog->ShowModal() == mrOk && dialog) OptionsChanged(*dialog);
}

void TOptionsCommands::OptionsChanged(TdlgBaseSetup& dialog) {
  TTEProfile& profile = Settings().Profile();
  if (dialog.FShowUserOptions) {
    UlmarManager().SetRefreshInterval(profile.RefreshInterval);
    UlmarManager().Principal().SystemDateTime().SetCheckGWSlowdown(profile.CheckGWSlowdown);
    Main.Shader().LifeTime = static_cast<int>(profile.ShaderSettings.LifeTime);
    const bool classic = profile.SimpleTablesMenu || AccessManager().MemberOf("ClassicTableMenu");
    Main.Menu("ClassicTableMenu").menuAction()->setVisible(classic);
    Main.Menu("TableMenu").menuAction()->setVisible(!classic);
    Main.ModifyMainFormCaption(true);
    if (fNamesInsteadOfIds != profile.ShowCpFirmName || fShortFirmIDs != profile.ShortFirmID) {
      Main.Module<TFirmFilter>().ReorderFirms();
      Main.MDIManager().UpdateChildren();
    }
    Main.SetupSignals(true);
    Main.LoadSignalTables();
  }

  // Edited profile settings reach the clearing session's next connection.
  const TQelClient& principal = UlmarManager().Principal();
  if (principal.ConnectAttempted()) {
    if (const TTEConnection* used = Settings().Globals().Connections().Find(principal.ProfileName())) {
      Main.Module<TConnecting>().RegisterSecondaryParams(*used);
    }
  }
  Main.UpdateActionPermissions(false);
  if (fInterfaceLanguage != Settings().Globals().Language) Main.LanguageChangeCausesRestart();
  // The options reach their files at once, as the connection profiles do, so that a crash keeps them.
  if (dialog.FShowUserOptions) {
    TXmlNode document = Settings().Profile().Document();
    SaveProfileValues(document);
    Settings().Profile().Save();
  }
  Settings().Globals().Save();
  Main.SaveGlobalValues();
  Main.NotifySettingsChanged();
}

}  // namespace salvent
