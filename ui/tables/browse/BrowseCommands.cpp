#include <set>

#include <QFileInfo>
#include <QSaveFile>

#include "foundation/translation/Texts.h"
#include "store/VynData.h"
#include "store/criteria/RecordParams.h"
#include "store/criteria/VynFilter.h"
#include "store/export/VynDBaseExporter.h"
#include "store/export/VynExcelExporter.h"
#include "store/export/VynTextExporter.h"
#include "store/export/VynXmlExporter.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/tables/dialogs/BrowseSetupDialog.h"
#include "ui/tables/dialogs/ColumnSearchDialog.h"
#include "ui/tables/dialogs/FilterDialogs.h"
#include "ui/toolkit/helpers/Screen.h"

// What the user does with a table window through its dialogs: filters, search, set-up and export.
namespace salvent {
namespace {

constexpr char ExportFilter[] =
    "Text with separators (*.csv)|*.csv|Plain text (*.txt)|*.txt|Excel worksheet (*.xls)|*.xls|XML (*.xml)|*.xml|"
    "dBase table (*.dbf)|*.dbf";

std::unique_ptr<TVynExporter> ExporterFor(const QString& fileName, TVynView* view, const QStringList& fields,
                                          const QStringList& naming) {
  const QString extension = QFileInfo(fileName).suffix().toLower();
  if (extension == "xls") return std::make_unique<TVynExcelExporter>(view, fields, QStringList(), naming);
  if (extension == "xml") return std::make_unique<TVynXmlExporter>(view, fields, QStringList(), naming);
  if (extension == "dbf") return std::make_unique<TVynDBaseExporter>(view, fields, QStringList(), naming);
  auto text = std::make_unique<TVynTextExporter>(view, fields, QStringList(), naming);
  if (extension == "txt") text->SetDelimiter(u'\t');
  return text;
}

}  // namespace

void TfrBaseBrowse::ShowTableFilter() {
  TVynTable* table = SourceTable();
  if (!table || !Filterable()) return;
  // A hidden column under the caption of a shown one, such as an enumeration's code beside its text, would stand in
  // the list as a second row of that caption: it is left out, and a criterion on it is kept as it was.
  std::set<QString> shown;
  for (const TVynGridColumn* column : Grid->Columns().Items()) {
    if (column->Visible()) shown.insert(column->ActualCaption());
  }
  std::vector<std::pair<QString, QString>> columns;
  for (const TVynGridColumn* column : Grid->Columns().Items()) {
    if (!column->Binding() || column->Binding()->Table() != table) continue;
    if (!column->Visible() && shown.contains(column->ActualCaption())) continue;
    columns.emplace_back(column->Mapping(), column->ActualCaption());
  }
  const TOwned<TdlgTableFilter> dialog = CreateOwned<TdlgTableFilter>(this, *table, columns);
  dialog->Edit(fBrowseContext->GetFilter());
}

/// The column filter offers the distinct values that the window's rows hold now, in the window's terms.
void TfrBaseBrowse::ShowFieldFilter(QPoint cell) {
  TVynTable* table = SourceTable();
  const TVynGridColumn* column = Grid->ColumnByCell(cell.x());
  TVynColumn* binding = column ? column->Binding() : nullptr;
  if (!table || !binding || !CanFilter(binding)) return;

  std::vector<std::pair<Variant, QString>> values;
  if (fView) {
    std::map<Variant, QString> distinct;
    for (const TVynRecord* row : fView->Records()) {
      Variant value = GetVynVariant(row, binding, false);
      if (!distinct.contains(value)) distinct.emplace(std::move(value), row->Format(binding));
      if (distinct.size() > 2000) break;
    }
    values.assign(distinct.begin(), distinct.end());
  }
  const TOwned<TdlgFieldFilter> dialog =
      CreateOwned<TdlgFieldFilter>(this, *table, binding->Name(), column->ActualCaption(), values);
  dialog->Edit(fBrowseContext->GetFilter());
}

void TfrBaseBrowse::ColumnSearch() {
  if (Grid->RowCount() == 0 || !Grid->ColumnByCell(Grid->Current().x())) return;
  const bool contains = fBrowseContext && fBrowseContext->GetOptions().Has(boSearchContains);
  CreateOwned<TdlgColumnSearch>(this, *Grid, contains)->ShowModal();
}

void SetupDisplay(TfrBaseChild* window, const QString& page) {
  if (auto* browse = qobject_cast<TfrBaseBrowse*>(window)) browse->ShowSetup(page);
}

void TfrBaseBrowse::ShowSetup(const QString& page) {
  if (!fBrowseContext) return;
  CreateOwned<TdlgBrowseSetup>(this, *this)->Execute(page);
}

void TfrBaseBrowse::InitPropertySheets(IKelmaPropertySheets& sheets) {
  const TFrame::TClass* pageClass = GetPropertySheetClass();
  if (!pageClass || !pageClass->Create) return;
  fSetupPage = pageClass->Create(nullptr);
  sheets.AddCustomSheet(fSetupPage->objectName().isEmpty() ? pageClass->Name() : fSetupPage->objectName(),
                        fSetupPage->windowTitle(), fSetupPage);
}

void TfrBaseBrowse::ExportTable() {
  const TVynView* shown = GetGridView();
  if (!shown || Grid->RowCount() == 0) return;
  // The main window's command offers every kind of file, and the columns and names that the user has chosen.
  if (TAction* shared = HasShellServices() ? ShellServices().FindAction("ExportToFile") : nullptr;
      shared && ShellServices().GetActiveBrowser() == this) {
    shared->Execute();
    return;
  }
  auto* dialog = Add<TKelmaSaveDialog>("ExportDialog");
  dialog->Title = "Export Table";
  dialog->Filter = ExportFilter;
  dialog->DefaultExt = "csv";
  dialog->FileName = shown->Table()->Name().toLower();
  const bool chosen = dialog->Execute();
  const QString fileName = dialog->FileName;
  dialog->deleteLater();
  if (chosen) Guarded([&] { ExportTo(fileName); });
}

/// The rows and the columns that the window shows, in its order and under its titles.
void TfrBaseBrowse::ExportTo(const QString& fileName) {
  TVynView* shown = GetGridView();
  if (!shown) return;
  QStringList fields;
  QStringList naming;
  for (const TVynGridColumn* column : Grid->Columns().Items()) {
    if (!column->Visible() || !column->Binding()) continue;
    fields.append(column->Mapping());
    naming.append(column->Mapping() + '=' + column->ActualCaption());
  }
  const TWaitCursor wait;
  const std::unique_ptr<TVynExporter> exporter = ExporterFor(fileName, shown, fields, naming);
  exporter->Options = {eoColumnNames, eoPrettyNames};
  exporter->DisplayName = Caption();
  exporter->SaveToFile(fileName);
}

}  // namespace salvent
