#include "ui/desktop/modules/TEBaseActionsModule.h"

#include <algorithm>

#include <QDir>

#include "foundation/translation/Texts.h"
#include "platform/Text.h"
#include "store/criteria/ParamsXml.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {
namespace {

constexpr TText NoDefaultLayout{"NoDefaultLayout", R"(There is no default layout for the "%s" module)"};
constexpr TText ReplaceLayout{"ReplaceLayout",
                              R"(The default layout for the "%s" module is already loaded, replace it?)"};
constexpr TText DeleteLayout{
    "DeleteLayout", R"(The "%s" module is no longer supported. Delete the '%s' sheet and close all windows on it?)"};

TMDIManager& Desktop() {
  return ShellServices().MDIManager();
}

QStringList SheetIDs(const TXmlNode& layout) {
  QStringList ids;
  for (const TXmlNode& sheet : layout.Child("Board").Child("Sheets").Children("Sheet")) {
    if (const QString id = sheet.GetAttr("ID"); !id.isEmpty()) ids.append(id.toUpper());
  }
  return ids;
}

/// The first of the layout's sheets that is on the desktop, or null.
TMDILayer* FindLoadedSheet(const TXmlNode& layout) {
  for (const QString& id : SheetIDs(layout)) {
    for (int index = 0; index < Desktop().Count(); ++index) {
      const TMDIBoard* board = Desktop().Item(index);
      if (const int sheet = board->FindLayer(id); sheet >= 0) return board->Item(sheet);
    }
  }
  return nullptr;
}

bool WasDeleted(const TXmlNode& layout) {
  return std::ranges::any_of(SheetIDs(layout), [](const QString& id) { return Desktop().LayerWasDeleted(id); });
}

/// Brings the sheet in question to the front and asks.
bool ConfirmOn(const TMDILayer& sheet, const QString& question, TMsgDlgTypeEx kind) {
  Desktop().ActivateBoard(sheet.Owner()->Index());
  sheet.Owner()->SetActive(sheet.Index());
  return MessageDlg(question, kind, {mrYes, mrNo}) == mrYes;
}

}  // namespace

TXmlNode TmdlTEBaseActions::GetDefaultLayoutSheet(const QString& resName) const {
  const QString name = resName.isEmpty() ? ModuleID() + "_sheet_layout" : resName;
  const QDir folder(":/layouts");
  const QStringList files = folder.entryList(QDir::Files);
  const int index = IndexText(QString(name + ".xml"), files);
  if (index < 0) return {};
  try {
    const TXmlNode layout = LoadXmlFile(folder.filePath(files[index]));
    return layout.Name() == "Layout" ? layout : TXmlNode();
  } catch (const EXmlError&) {
    return {};
  }
}

void TmdlTEBaseActions::LoadDefaultLayoutSheet(const QString& resName, const QString& moduleName, bool force) {
  const TXmlNode layout = GetDefaultLayoutSheet(resName);
  if (!layout) {
    if (force) MessageDlg(NoDefaultLayout(NameOr(moduleName)), mtInformation, {mrClose});
    return;
  }
  const TMDILayer* sheet = FindLoadedSheet(layout);
  const bool load = force ? !sheet || ConfirmOn(*sheet, ReplaceLayout(NameOr(moduleName)), mtInformation)
                          : !sheet && !WasDeleted(layout);
  if (!load) return;
  // A sheet that a session brings by itself joins the desk behind the sheet that the user works on.
  TQRABoard* board = force ? nullptr : Desktop().GetActiveBoard();
  const TMDILayer* working = board && board->Active() > 0 ? board->Item(board->Active()) : nullptr;
  const TXmlNode translated = WithSuppliedSheetNames(layout);
  // It is read with that sheet as the one to show, so that its own windows aren't shown and hidden again on the way.
  for (const TXmlNode& node : translated.Children("Board")) {
    if (working && Desktop().BoardOfMarket(LoadMarket(node, mktAnything)) == board) {
      node.RemoveChild(node.Child("Active"));
      node.SetIntAttr("Active", board->IndexOf(working) - 1);
    }
  }
  Desktop().Load(translated, mdiReplaceExisting);
  if (!working || board != Desktop().GetActiveBoard()) return;
  if (const int index = board->IndexOf(working); index > 0) board->SetActive(index);
}

void TmdlTEBaseActions::UpdateDefaultLayoutSheet(const QString& resName) {
  const TXmlNode layout = GetDefaultLayoutSheet(resName);
  if (!FindLoadedSheet(layout)) return;
  layout.Child("Board").SetIntAttr("Active", Desktop().GetActiveBoard()->Active() - 1);
  Desktop().Load(WithSuppliedSheetNames(layout), mdiReplaceExisting);
}

void TmdlTEBaseActions::DeleteDefaultLayoutSheet(const QString& resName, const QString& moduleName, bool silent) {
  const TXmlNode layout = GetDefaultLayoutSheet(resName);
  const TMDILayer* sheet = FindLoadedSheet(layout);
  if (!sheet) return;
  if (!silent && !ConfirmOn(*sheet, DeleteLayout(NameOr(moduleName), sheet->Caption()), mtWarning)) return;
  // Looked up again, since the session may have ended under the question.
  Desktop().DeleteLayer(FindLoadedSheet(layout));
}

void TmdlTEBaseActions::MergeActionImages(const TImageList& source, int firstIndex) {
  const int merged = Images().Count();
  Images().AddImages(source);
  for (TAction* action : Actions()) {
    if (action->ImageIndex() >= firstIndex) action->SetImageIndex(action->ImageIndex() - firstIndex + merged);
  }
}

}  // namespace salvent
