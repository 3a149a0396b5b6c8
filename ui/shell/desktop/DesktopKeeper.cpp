#include "ui/shell/desktop/DesktopKeeper.h"

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

#include "foundation/translation/Texts.h"
#include "foundation/xml/XmlUtils.h"
#include "platform/CommandLine.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/SecurityMarks.h"
#include "store/model/VynStore.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/controls/styles/StylesXml.h"
#include "ui/desktop/dialogs/DesktopNameDialog.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/desktop/modules/BaseActionsModule.h"
#include "ui/framework/dialogs/DialogParams.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/DialogPositions.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/commands/DataCommands.h"

namespace salvent {
namespace {

constexpr TText InvalidDesktopFile{"InvalidDesktopFile", "Invalid desktop file format"};
constexpr TText LoadDefaultDesktop{"LoadDefaultDesktop", "Choose default desktop layout"};
constexpr TText ImportLayoutFiles{"ImportLayoutFiles", "XML Files (*.xml)|*.xml|Any Files (*.*)|*"};
constexpr TText ExportLayoutFiles{"ExportLayoutFiles", "XML Files (*.xml)|*.xml|Any Files (*.*)|*"};

constexpr TText DesktopLeftAsItWas{"DesktopLeftAsItWas",
                                   "Your desktop is left as it was. Choose another desktop or file to load."};
constexpr TText DesktopFileLeftAsItWas{
    "DesktopFileLeftAsItWas",
    "The file \"%s\" could not be loaded. Your desktop is left as it was. Choose another desktop or file to load."};
constexpr TText UnloadedDesktop{"UnloadedDesktop", "Last session (not loaded)"};
constexpr TText UnloadedDesktopTitle{"UnloadedDesktopTitle", "The desktop of your last session could not be loaded"};
constexpr TText UnloadedDesktopKept{
    "UnloadedDesktopKept",
    "It is kept among your saved desktops as \"%s\" (Tools, Load Desktop), and the terminal starts on an empty one."};

constexpr TText UnopenedWindows{"UnopenedWindows", "Some windows of this desktop could not be opened"};
constexpr TText UnopenedWindowsOfFile{"UnopenedWindowsOfFile",
                                      "Some windows of the desktop \"%s\" could not be opened"};
constexpr TText UnopenedWindowsKept{
    "UnopenedWindowsKept",
    "This terminal does not know them, or you may not open them: %s. They are kept in the desktop and saved with it."};

/// Black and the three colours above it, and any transparent one, stand for no colour of its own.
constexpr QRgb LastReservedColor = 0xFF000003;

TXmlNode NewLayout() {
  return TXmlNode::Create("Layout");
}

/// Whether the window opens the command of a module that the logon hasn't.
bool OfAbsentModule(TfmBaseMain& main, const TXmlNode& window) {
  const QString code = window.GetAttr("Code");
  const QObject* action = code.isEmpty() ? nullptr : main.FindContextAction(code);
  if (!action) return false;
  return std::ranges::any_of(TmdlBaseActions::All(), [&](const TmdlBaseActions* module) {
    return !module->Present() && std::ranges::count(module->Actions(), action) > 0;
  });
}

/// A copy of the desktop without the windows of modules that the logon hasn't, nor the sheets that held only those;
/// null when none of its windows is left.
TXmlNode WithoutAbsentModules(TfmBaseMain& main, const TXmlNode& layout) {
  const TXmlNode fitting = layout.Clone();
  bool leftOut = false;
  bool windowsLeft = false;
  for (const TXmlNode& board : fitting.Children("Board")) {
    const TXmlNode sheets = board.Child("Sheets");
    for (const TXmlNode& sheet : sheets ? sheets.Children("Sheet") : std::vector<TXmlNode>()) {
      const std::vector<TXmlNode> windows = sheet.Children();
      int kept = 0;
      for (const TXmlNode& window : windows) {
        if (OfAbsentModule(main, window)) {
          sheet.RemoveChild(window);
          leftOut = true;
        } else {
          ++kept;
        }
      }
      if (kept == 0 && !windows.empty()) sheets.RemoveChild(sheet);
      windowsLeft = windowsLeft || kept > 0;
    }
  }
  return leftOut && !windowsLeft ? TXmlNode() : fitting;
}

}  // namespace

TDesktopKeeper::TDesktopKeeper(TfmBaseMain& main) : TShellModule(main) {
  DesktopLoad = Command(
      "DesktopLoad", {.caption = "&Load Desktop...", .hint = "Load desktop layout"},
      [this] { DesktopLoadExecute(false); },
      [this](TAction& action) { action.setEnabled(Main.AllowedToOpenTables()); });
  DesktopSave = Command("DesktopSave", {.caption = "&Save Desktop...", .hint = "Save desktop layout", .image = imgSave},
                        [this] { DesktopLoadExecute(true); });
  for (TAction* action : {DesktopLoad, DesktopSave}) action->setVisible(false);
}

void TDesktopKeeper::DesktopLoadExecute(bool save) {
  const auto dialog = CreateOwned<TdlgDesktopName>();
  dialog->SaveMode = save;
  dialog->OnAppend = [this](const QString& name) { return SaveCustomLayout(name); };
  dialog->OnDelete = [](const QString& name) {
    Settings().Layouts().Drop(name);
    return true;
  };
  dialog->OnSelect = [this](const QString& name) { return LoadCustomLayout(name); };
  dialog->OnExport = [this] { return ExportFileLayout(); };
  dialog->OnImport = [this](const QString& folder) { return ImportFileLayout(folder, false); };
  dialog->ShowModal();
}

bool TDesktopKeeper::SaveCustomLayout(const QString& name) const {
  SaveLayout(Settings().Layouts().Find(name, true));
  return true;
}

bool TDesktopKeeper::LoadCustomLayout(const QString& name) {
  return SecureLoadLayout(Settings().Layouts().Find(name, false));
}

bool TDesktopKeeper::ExportFileLayout() const {
  TKelmaSaveDialog dialog(&Main);
  dialog.Filter = ExportLayoutFiles();
  dialog.DefaultExt = "*.xml";
  if (!dialog.Execute()) return false;
  SaveLayoutToFile(dialog.FileName);
  return true;
}

TXmlNode TDesktopKeeper::LoadXMLDocumentElement(const QString& fileName) {
  try {
    return LoadXmlFile(fileName);
  } catch (const std::exception&) {
    return {};
  }
}

void TDesktopKeeper::SaveLayout(const TXmlNode& layout) const {
  layout.RemoveAllChildren();
  SaveDesktop(layout.AppendElement("Desktop"));
  Main.MDIManager().Save(layout);
  SaveDialogs(layout);
  if (TVynTable* securities = Main.MainStore().Tables().Find(Main.BrowseAction("Secs").Table)) {
    Main.SecurityConfig().Save(layout, *securities);
  }
}

void TDesktopKeeper::SaveDesktop(const TXmlNode& desktop) const {
  SaveValue(desktop.AppendElement("DesktopColor"), static_cast<qint64>(Main.MDIManager().GetColor().rgba()));
  desktop.AppendElement("Bars");
  for (const TfmBaseMain::TNamedScheme& named : Main.Schemes()) {
    if (!named.Scheme->Modified) continue;
    const TXmlNode scheme = desktop.AppendElement("Scheme");
    // The styles replace the whole of their element, its name included.
    SaveStyles(scheme, named.Scheme->Styles());
    scheme.SetAttr("Name", named.Name);
  }
}

QStringList TDesktopKeeper::LoadLayout(const TXmlNode& layout) {
  Main.CloseAllWindows(false, false, false);
  Main.RestoreUIDefaults();
  const TXmlNode desktop = layout ? layout.Child("Desktop") : TXmlNode();
  if (!desktop) {
    LoadDefaultLayout();
    return {};
  }

  LoadDesktop(desktop);
  Main.SwitchCurrentMarket(false);
  Main.SecurityConfig().Load(layout);
  QStringList unopened = Main.MDIManager().Load(layout, mdiNormal);
  LoadDialogs(layout);
  return unopened;
}

void TDesktopKeeper::LoadDesktop(const TXmlNode& desktop) {
  const QRgb current = Main.MDIManager().GetColor().rgba();
  // A colour that is no number leaves the desktop's colour as it is: it costs the user nothing else.
  QRgb color = current;
  try {
    color = static_cast<QRgb>(LoadValue(desktop.Child("DesktopColor"), current).ToInt64());
  } catch (const std::exception&) {
  }
  if (color > LastReservedColor) Main.SetDesktopColor(QColor::fromRgba(color));
  for (const TfmBaseMain::TNamedScheme& named : Main.Schemes()) {
    if (const TXmlNode scheme = desktop.FindChild("Scheme", "Name", named.Name)) {
      try {
        LoadStyles(scheme, named.Scheme->Styles());
      } catch (const EConvertError&) {
        // A damaged colour leaves the scheme as it is, as it does the desktop's colour: the rest still loads.
      }
    }
  }
}

void TDesktopKeeper::LoadDefaultLayout() {
  Main.CloseAllWindows(false, false, false);
  Main.MDIManager().Load(NewLayout(), mdiNormal);
}

bool TDesktopKeeper::SecureLoadLayout(const TXmlNode& layout, const QString& headline, const QString& aftermath) {
  return SecureLoad(layout, headline, aftermath, {});
}

bool TDesktopKeeper::SecureLoadLayoutFile(const QString& fileName,
                                          const std::function<TXmlNode(const TXmlNode&)>& adapt) {
  TXmlNode layout = LoadXMLDocumentElement(fileName);
  // A file without the desktop's own part, such as the sheet of a module, would load as the empty desktop in place of
  // the user's and pass for loaded: it is no desktop file. Every desktop that the terminal writes has that part.
  if (layout && !layout.Child("Desktop")) layout = {};
  return SecureLoad(adapt ? adapt(layout) : layout, {}, {}, fileName);
}

bool TDesktopKeeper::SecureLoad(const TXmlNode& layout, const QString& headline, const QString& aftermath,
                                const QString& fileName) {
  const TXmlNode backup = NewLayout();
  SaveLayout(backup);
  try {
    if (!layout || !SameText(layout.Name(), "Layout")) throw Exception(InvalidDesktopFile());
    const QStringList unopened = LoadLayout(layout);
    Main.Module<TDataCommands>().UpdateSecurityMarks();
    if (!unopened.isEmpty() && fNamesUnopened) {
      const QString title =
          fileName.isEmpty() ? UnopenedWindows() : UnopenedWindowsOfFile(QDir::toNativeSeparators(fileName));
      MessageDlg(&Main, title, mtWarning, {mrClose}, {.contentText = UnopenedWindowsKept(unopened.join(", "))});
    }
    return true;
  } catch (const std::exception& error) {
    if (!Guarded([&] { LoadLayout(backup); })) Guarded([this] { LoadDefaultLayout(); });
    if (dynamic_cast<const EAbort*>(&error)) return false;
    if (headline.isEmpty()) {
      const QString content =
          fileName.isEmpty() ? DesktopLeftAsItWas() : DesktopFileLeftAsItWas(QDir::toNativeSeparators(fileName));
      MessageDlg(&Main, ExceptionMessage(error), mtError, {mrClose}, {.contentText = content});
    } else {
      TaskDialog({.popupParent = &Main,
                  .mainInstruction = headline,
                  .text = aftermath,
                  .icon = mtWarning,
                  .buttons = {mrClose},
                  .moreParameter = std::make_unique<TdpMemo>(ExceptionMessage(error), true)});
    }
    return false;
  }
}

void TDesktopKeeper::SaveLayoutToFile(const QString& fileName) const {
  const TXmlNode layout = NewLayout();
  SaveLayout(layout);
  SaveXmlFile(layout, fileName);
}

void TDesktopKeeper::LoadSessionLayout(bool allowSupplied) {
  const std::optional<QString> file = FindCmdLineValue("layout");
  if (Main.Session.WantOffline) {
    SecureLoadLayoutFile(QDir(Main.Session.OfflinePath).filePath("layout.xml"));
  } else if (!Main.Session.LastUsedLayout) {
    LoadDefaultLayout();
  } else if (file && SecureLoadLayoutFile(*file)) {
    // A file that can't be loaded leaves the user's own desktop to come back, as it would without one.
  } else if (const TXmlNode stored = Settings().Layouts().Find({}, false)) {
    // A desktop saved before the user's role lost a module, or by a version that gave every role every module's sheet,
    // comes back without the windows of that module; one left with nothing gives way to the role's own desk.
    const TXmlNode fitting = WithoutAbsentModules(Main, stored);
    if (!fitting) {
      if (!allowSupplied || !LoadSuppliedLayout()) LoadDefaultLayout();
      return;
    }
    // A window that can't come back must not cost the user the logon, nor the rest of the desktop. A desktop that
    // can't come back at all is kept under a name, so that saving this session's doesn't replace it.
    QString keptAs = UnloadedDesktop();
    for (int copy = 2; Settings().Layouts().Find(keptAs, false); ++copy)
      keptAs = UnloadedDesktop() + ' ' + QString::number(copy);
    if (!SecureLoad(fitting, UnloadedDesktopTitle(), UnloadedDesktopKept(keptAs), Settings().Layouts().FullName())) {
      stored.SetAttr("Type", "custom");
      stored.SetAttr("Name", keptAs);
    }
  } else if (!allowSupplied || !LoadSuppliedLayout()) {
    LoadDefaultLayout();
  }
}

bool TDesktopKeeper::LoadSuppliedLayout() {
  const QScopedValueRollback quiet(fNamesUnopened, false);
  const QFileInfoList files = QDir(SuppliedFolder()).entryInfoList({"*.xml"}, QDir::Files, QDir::Unsorted);
  if (files.isEmpty()) return false;

  QStringList special;
  for (const TUserRole& known : AccessManager().Roles()) special << known.Name;
  const QString role = AccessManager().UserRoleSafe();
  const auto named = [&files](const QString& name) {
    const auto found = std::ranges::find_if(
        files, [&](const QFileInfo& file) { return !name.isEmpty() && SameText(file.completeBaseName(), name); });
    return found == files.end() ? QString() : found->filePath();
  };
  // A role that has the rights of another, as a risk administrator has a clearing administrator's, shares its desk.
  QString chosen = named(role);
  if (chosen.isEmpty()) chosen = named(AccessManager().GetTargetRole(role));
  if (chosen.isEmpty()) {
    QStringList general;
    for (const QFileInfo& file : files) {
      if (!special.contains(file.completeBaseName(), Qt::CaseInsensitive)) general << file.filePath();
    }
    if (general.size() == 1) chosen = general.front();
  }
  return chosen.isEmpty() ? ImportFileLayout(SuppliedFolder(), true)
                          : SecureLoadLayoutFile(chosen, WithSuppliedSheetNames);
}

bool TDesktopKeeper::ImportFileLayout(const QString& folder, bool atStart) {
  TKelmaOpenDialog dialog(&Main);
  if (atStart) dialog.Title = LoadDefaultDesktop();
  dialog.Filter = ImportLayoutFiles();
  dialog.DefaultExt = "*.xml";
  dialog.InitialDir = folder;
  const bool loaded = dialog.Execute() && SecureLoadLayoutFile(dialog.FileName);
  Main.UpdateStatusText({});
  return loaded;
}

QString TDesktopKeeper::SuppliedFolder() const {
  return Settings().ProgramFolder() + "Layouts";
}

void TDesktopKeeper::SaveSessionLayout() const {
  SaveLayout(Settings().Layouts().Find({}, true));
}

void TDesktopKeeper::ProfileValuesLoaded() {
  LoadSessionLayout(true);
  // The status bar said that the desktop was loading.
  Main.UpdateStatusText({});
  for (TAction* action : {DesktopLoad, DesktopSave}) action->setVisible(true);
}

void TDesktopKeeper::SaveProfileValues(TXmlNode&) {
  if (!Main.Session.WantOffline) SaveSessionLayout();
}

void TDesktopKeeper::SessionClosed() {
  for (TAction* action : {DesktopLoad, DesktopSave}) action->setVisible(false);
}

}  // namespace salvent
