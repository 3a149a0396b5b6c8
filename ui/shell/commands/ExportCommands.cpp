#include "ui/shell/commands/ExportCommands.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "store/export/PlvExport.h"
#include "store/export/PlvMapping.h"
#include "store/export/VynDBaseExporter.h"
#include "store/export/VynExcelExporter.h"
#include "store/export/VynTextExporter.h"
#include "store/export/VynXmlExporter.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

constexpr TText PlvExportMapMissing{"PlvExportMapMissing", "No PLV-compatible export definition found for \"%s\"."};
constexpr TText PlvExportObZMode{
    "PlvExportObZMode", "To save orderbook in PLV-compatible format switch table to \"classic\" display mode."};

/// By the filter index of the save dialog, from 1.
enum TExportKind { ekCsv = 1, ekTabbed, ekXml, ekDBase, ekExcel, ekPlvText, ekPlvDBase };

constexpr TText ExportTitle{"BaseMain", "ExportDialog.Title", "Save"};
/// A description and a pattern for each kind, in the order of the kinds.
constexpr TText ExportFilter{"BaseMain", "ExportDialog.Filter",
                             "CSV (comma-separated) (*.csv)|*.csv|Text files (tab-separated) (*.txt)|*.txt|"
                             "XML files (*.xml)|*.xml|DBF (dBASE III) (*.dbf)|*.dbf|"
                             "Microsoft Excel workbook (*.xls)|*.xls|PLV-compatible text files (*.txt)|*.txt|"
                             "PLV-compatible DBF (*.dbf)|*.dbf"};
/// Without a compatibility mapping the window can't be written in those kinds.
constexpr int PlvKinds = 2;

std::unique_ptr<TVynExporter> CreateExporter(int kind, TVynView* view, const QStringList& fields,
                                             const QStringList& hidden, const QStringList& naming) {
  switch (kind) {
    case ekCsv:
    case ekTabbed: {
      auto text = std::make_unique<TVynTextExporter>(view, fields, hidden, naming);
      if (kind == ekTabbed) text->SetDelimiter(u'\t');
      return text;
    }
    case ekXml: return std::make_unique<TVynXmlExporter>(view, fields, hidden, naming);
    case ekDBase: return std::make_unique<TVynDBaseExporter>(view, fields, hidden, naming);
    case ekExcel: return std::make_unique<TVynExcelExporter>(view, fields, hidden, naming);
    default: return nullptr;
  }
}

}  // namespace

TExportCommands::TExportCommands(TfmBaseMain& main) : TShellModule(main) {
  const auto whenExportable = [this](TAction& action) {
    action.setVisible(Available());
    const IVynDisplay* display = Main.GetActiveDisplay();
    const auto* browser = dynamic_cast<const IVynBrowser*>(display);
    action.setEnabled(Available() && display && (!browser || browser->GetDataSet()));
  };
  Command(
      "ExportToFile", {.caption = "&File...", .category = "Data", .image = imgExport, .shortcut = "Ctrl+S"},
      [this] {
        if (auto* browser = dynamic_cast<IVynBrowser*>(Main.GetActiveDisplay())) ExportTableToFile(*browser);
      },
      whenExportable);
  Command(
      "ExportToClipboard", {.caption = "&Clipboard", .category = "Data", .shortcut = "Ctrl+Shift+C"},
      [this] { CopyGrid(true); }, whenExportable);

  TAction* copyCell = Command(
      "CopyCell", {.caption = "&Copy Cell", .category = "Data", .image = imgCopy}, [this] { CopyGrid(false); },
      [this](TAction& action) {
        const IVynBrowser* browser = Main.GetActiveBrowser();
        action.setVisible(Available());
        action.setEnabled(Available() && browser && browser->GetCurrent());
      });
  TAction* copyObject = Command(
      "CopyObject", {.caption = "&Copy Image", .category = "Data", .image = imgCopy}, [this] { CopyGrid(false); },
      [this](TAction& action) {
        const IVynDisplay* display = Main.GetActiveDisplay();
        action.setVisible(Available());
        action.setEnabled(Available() && display && !dynamic_cast<const IVynBrowser*>(display));
      });
  // The group carries the keys for both: a second action with them would make them ambiguous.
  TVynMultiAction* copy = Multi("CopyGroup", {.caption = "CopyGroup", .category = "Data", .shortcut = "Ctrl+C"},
                                {.items = {copyCell, copyObject}, .defaultAction = copyCell});
  copy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
}

bool TExportCommands::Available() const {
  return Main.HasSessionData();
}

void TExportCommands::ExportTableToFile(IVynBrowser& browser) {
  IVynBrowseContext* context = browser.GetBrowseContext();
  TVynView* view = browser.GetDataSet();
  if (!context || !view) return;
  auto* action = qobject_cast<TVynBrowseAction*>(Main.FindContextAction(context->GetSource()));
  const QString caption = action ? action->DisplayCaption() : view->Table()->Caption();
  const QStringList hidden = action ? action->HiddenFields : QStringList();
  const std::optional<TPLVTableMapping> mapping =
      action ? FindPLVTableMapping(action->Code(), Settings().Profile().PlvCompatibility,
                                   PLVMappingFile(Settings().ProgramFolder()))
             : std::nullopt;

  TKelmaSaveDialog dialog(&Main);
  dialog.Title = ExportTitle();
  dialog.DefaultExt = "*.txt";
  dialog.InitialDir = ExportFolder();
  dialog.FileName = NormalizeFileName(caption);
  const QStringList filters = ExportFilter().split(u'|');
  dialog.Filter = (mapping ? filters : filters.first(std::max<qsizetype>(filters.size() - 2 * PlvKinds, 0))).join(u'|');
  dialog.SetFilterIndex(mapping || fFilterIndex < ekPlvText ? fFilterIndex : ekCsv);
  if (!dialog.Execute()) return;
  const int kind = fFilterIndex = dialog.FilterIndex();
  fLastFolder = QFileInfo(dialog.FileName).absolutePath();

  auto* browse = dynamic_cast<TfrBaseBrowse*>(&browser);
  const TTEProfile& profile = Settings().Profile();
  const QStringList fields = browse && profile.FieldsFromWindow
                                 ? CreateFieldList(*browse, kind == ekDBase ? kmCode : profile.ReferenceKeyMode)
                                 : QStringList();
  std::unique_ptr<TVynExporter> exporter;
  if (kind == ekPlvText || kind == ekPlvDBase) {
    if (action && action->Code().toLower().contains("orderbook") && browse && browse->BrowseMode() == "Z-Mode") {
      MessageDlg(&Main, PlvExportObZMode(), mtWarning, {mrClose});
      return;
    }
    if (!mapping) {
      MessageDlg(&Main, PlvExportMapMissing(caption), mtWarning, {mrClose});
      return;
    }
    // Rows as the window shows them, in its order and through its filter.
    TVynView* shown = browser.GetGridView();
    if (kind == ekPlvText) {
      exporter = std::make_unique<TPLVTextExporter>(shown, *mapping);
    } else {
      exporter = std::make_unique<TPLVDBaseExporter>(shown, *mapping);
    }
  } else {
    exporter = CreateExporter(kind, view, fields, hidden, GetColumnNameMapping(*view->Table()));
  }
  if (!exporter) return;

  const TWaitCursor wait;
  exporter->SetPrettyNames(profile.PrettyColumnNames);
  exporter->DisplayName = caption;
  exporter->Indicator = &Main;
  exporter->SaveToFile(dialog.FileName);
}

/// Where the user saved last, else the documents folder: never the folder that the program happened to start in.
QString TExportCommands::ExportFolder() const {
  if (!fLastFolder.isEmpty() && QDir(fLastFolder).exists()) return fLastFolder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(documents).exists() ? documents : QDir::homePath();
}

QStringList TExportCommands::CreateFieldList(TfrBaseBrowse& browse, TRefKeyMode mode) {
  QStringList fields;
  const auto add = [&fields](const QString& name) {
    if (!fields.contains(name, Qt::CaseInsensitive)) fields.append(name);
  };
  for (const TVynGridColumn* column : browse.Grid->Columns().Items()) {
    const TVynColumn* binding = column->Binding();
    if (!column->Visible() || !binding) continue;
    if (const TVynColumn* code = binding->SourceField()) {
      if (mode != kmName) add(code->Name());
      if (mode != kmCode) add(binding->Name());
    } else {
      add(binding->Name());
    }
  }
  return fields;
}

void TExportCommands::CopyGrid(bool whole) {
  IVynDisplay* display = Main.GetActiveDisplay();
  if (!display) return;
  const TWaitCursor wait;
  display->CopyToClipboard(whole);
}

}  // namespace salvent
