#include "ui/controls/vyngrid/VynGridExporter.h"

#include <QStringList>

#include "foundation/prompts/ProgressIndicator.h"
#include "store/VynData.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {
namespace {

QString Line(QStringList cells) {
  for (QString& cell : cells) cell.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
  return cells.join(u'\t') + u'\n';
}

}  // namespace

QString ExportGridText(TVynGrid& grid, bool prettyNames) {
  std::vector<TVynGridColumn*> columns = grid.Columns().Items();
  std::erase_if(columns, [](const TVynGridColumn* column) { return !column->Binding(); });

  QStringList cells;
  for (const TVynGridColumn* column : columns) cells.append(prettyNames ? column->ActualCaption() : column->Mapping());
  QString text = Line(cells);
  TProgressScope progress(FindProgress(&grid), {}, grid.RowCount());
  for (TVynRecord* row : grid.View()->Records()) {
    cells.clear();
    for (TVynGridColumn* column : columns) cells.append(grid.GetRecordText(column, row));
    text += Line(cells);
    progress.Step();
  }
  return text;
}

}  // namespace salvent
