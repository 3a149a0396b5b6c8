#include "ui/controls/vyngrid/VynGridExporter.h"

#include <QBuffer>

#include "foundation/prompts/ProgressIndicator.h"
#include "store/VynData.h"
#include "store/export/VynTextExporter.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {
namespace {

/// Exports the texts that the grid shows in place of the stored values.
class TVynGridTextExporter final : public TVynTextExporter {
public:
  TVynGridTextExporter(const TVynGrid& grid, TVynExportColumns fields, std::vector<int> cols)
      : TVynTextExporter(std::move(fields), grid.View()), fGrid(grid), fCols(std::move(cols)) {}

private:
  void WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* /*record*/) override {
    const QString text = fGrid.GetCellText({fCols[cell.x()], cell.y()});
    Append(VynTextTypes.Has(column->DataType()) ? Escape(text) : text);
  }

  const TVynGrid& fGrid;
  std::vector<int> fCols;  ///< The grid column of each field.
};

}  // namespace

QString ExportGridText(TVynGrid& grid, bool prettyNames) {
  TVynExportColumns fields;
  std::vector<int> cols;
  for (const TVynGridColumn* column : grid.Columns().Items()) {
    if (!column->Binding()) continue;
    fields.push_back(column->Binding());
    cols.push_back(column->Index());
  }

  TVynGridTextExporter exporter(grid, std::move(fields), std::move(cols));
  exporter.SetPrettyNames(prettyNames);
  exporter.SetDelimiter(u'\t');
  exporter.Indicator = FindProgress(&grid);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  exporter.SaveToStream(buffer);
  return QString::fromUtf8(buffer.data());
}

}  // namespace salvent
