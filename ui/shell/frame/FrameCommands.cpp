#include "ui/shell/frame/FrameCommands.h"

#include <array>
#include <map>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "ui/framework/about/AboutDialog.h"
#include "ui/framework/about/FileVersionInfo.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

constexpr TText BuildNumber{"UpdateApp", "BuildNumber", "build"};
constexpr TText TestVersion{"TestVersion", "test version"};

/// By TVynActionRole.
constexpr std::array sStandardRoleNames = {"TechAdmin",   "Davuzi",      "ClearAdmin", "RegDavuzi",    "CentralBank",
                                           "FirmManager", "Trader",      "Investor",   "ClearManager", "SuperUser",
                                           "RiskManager", "MarketWatch", "FsfrInspect"};

QString RoleNames(TVynActionRoles roles) {
  QStringList names;
  for (std::size_t role = 0; role < sStandardRoleNames.size(); ++role) {
    if (roles.Has(static_cast<TVynActionRole>(role))) names << sStandardRoleNames[role];
  }
  return names.isEmpty() ? "*" : names.join(',');
}

TXmlNode EmptyActionsList(const QString& fileName) {
  try {
    return LoadXmlFile(fileName).Clone(false);
  } catch (const Exception&) {
    return TXmlNode::Create("Actions");
  }
}

}  // namespace

QString GetVersionDisplayStr(const QString& version) {
  const auto isShown = [](const QString& part) { return !part.isEmpty() && part != "0"; };
  QString text = version.section('.', 0, 0) + '.' + version.section('.', 1, 1);
  if (const QString release = version.section('.', 2, 2); isShown(release)) text += '.' + release;
  if (const QString build = version.section('.', 3); isShown(build)) text += Format("  (%s %s)", BuildNumber(), build);
  return text;
}

TFrameCommands::TFrameCommands(TfmBaseMain& main) : TShellModule(main) {
  Command("Quit", {.caption = "E&xit", .category = "Session"}, [this] { Main.Close(); });
  Command("HelpAbout", {.caption = "&About...", .category = "Help"}, [this] { HelpAboutExecute(); });
  Command("MakeActionsList", {.caption = "Make Actions List", .category = "Tools"}, [this] {
    MakeActionsListExecute();
  })->setVisible(IsDebugMode());
}

void TFrameCommands::SaveActionsList(const QString& fileName) const {
  std::multimap<QString, const TVynContextAction*, TextLess> actions;
  for (const TActionList* list : Main.BroadcastManager().ActionLists()) {
    for (TAction* action : list->Actions()) {
      if (const auto* context = qobject_cast<TVynContextAction*>(action)) actions.emplace(context->Code(), context);
    }
  }

  const TXmlNode root = EmptyActionsList(fileName);
  for (const auto& [code, action] : actions) {
    const TXmlNode element = root.AppendElement("Action");
    element.SetAttr("Code", code);
    element.SetAttr("Description", action->text());
    element.SetAttr("VynRoles", RoleNames(action->Roles));
  }
  SaveXmlFile(root, fileName);
}

void TFrameCommands::HelpAboutExecute() {
  QString version = GetVersionDisplayStr(GetStringFileInfo(viProductVersion));
  if (TestVersionTerminal()) version += Format(" (%s)", TestVersion());
  const bool hasUser = UlmarManager().State() == kcsConnected || Main.Session.OfflineMode;
  TdlgAbout::Display(&Main, version, hasUser ? UlmarManager().UserID() : QString());
}

void TFrameCommands::MakeActionsListExecute() {
  SaveActionsList(MainExecutablePath() + "Actions.xml");
  MessageDlg(&Main, "Список успешно сохранён.", mtInformation);
}

}  // namespace salvent
