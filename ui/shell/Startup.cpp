#include "ui/shell/Startup.h"

#include "engine/overlay/XmlResources.h"
#include "engine/session/QelClient.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "platform/CommandLine.h"
#include "settings/Settings.h"
#include "tools/valuesets/ValueSetEditors.h"
#include "ui/controls/render/Renderers.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/ShellOptions.h"
#include "ui/shell/access/AddressCommands.h"
#include "ui/shell/finder/FoundSecurities.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/tables/Registration.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace salvent {
namespace {

constexpr TText InitializationError{"InitializationError", "Cannot initialize application\r%s"};
constexpr char DemoUserRoles[] =
    "Analytic,FirmManager,Trader,ClearManager,UserTrdAcc,GroupManager,Investor,FirmAdmin:FirmManager";

/// Empty when the configuration names none, or can't be read.
QString StoredLanguage() {
  try {
    const TXmlNode root = LoadXmlFile(Settings().GetAppDataFolder(upfRoaming) + "config.xml");
    return root.Name() == "config" ? root.Child("options").Child("Language").Text() : QString();
  } catch (const Exception&) {
    return {};
  }
}

}  // namespace

void RegisterShell() {
  RegisterTables();
  RegisterInterfaceOverlays();
  RegisterRenderers();
  RegisterFoundSecurities();
  RegisterValidation();
  RegisterEngineDialogs();
  RegisterCryptoSettings();
  RegisterValueSetEditors();
}

bool AllowApplicationStart(TShellOptions& options) {
  try {
    TurnOffAutoUpdate = FindCmdLineSwitch("nocheckupdate", "-");
    options.AllowSnapshot = FindCmdLineSwitch("allowsnapshot", "-");
    if (IsDemoMode() && options.AllowedUserRoles.isEmpty()) options.AllowedUserRoles = DemoUserRoles;
    if (const QString language = StoredLanguage(); !language.isEmpty()) Translator().SetLanguage(language);
    return true;
  } catch (const std::exception& error) {
    TaskDialog({.caption = Settings().ApplicationTitle(),
                .text = InitializationError(ExceptionMessage(error)),
                .icon = mtError,
                .buttons = {mrClose}});
    return false;
  }
}

}  // namespace salvent
