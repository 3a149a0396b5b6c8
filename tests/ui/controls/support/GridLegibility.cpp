#include "tests/ui/controls/support/GridLegibility.h"

#include <algorithm>

#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/grid/GridColumn.h"

namespace test {

using namespace salvent;

QStringList CutHeaders(const QWidget& window) {
  QStringList cut;
  for (TTavroGrid* grid : window.findChildren<TTavroGrid*>()) {
    const TTavroHeaderOptions options = grid->Header().Options;
    if (!grid->isVisibleTo(&window) || !options.Has(thoVisible) || options.Has(thoTinySize)) continue;
    for (const auto& column : grid->Columns()) {
      if (!column->Visible()) continue;
      const QString caption = column->ActualCaption();
      const QFont font = grid->TextFont({column->Index(), -1});
      const int room = column->Width() - TTavroGrid::CellPadding.left() - TTavroGrid::CellPadding.right();
      int needed = grid->TextWriter().Width(font, caption);
      if (options.Has(thoWordWrap)) {
        needed = 0;
        for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts))
          needed = std::max(needed, grid->TextWriter().Width(font, word));
      }
      if (needed > room) {
        const QString name = grid->objectName().isEmpty() ? grid->metaObject()->className() : grid->objectName();
        cut << QStringLiteral("%1: \"%2\" has %3 of %4").arg(name, caption).arg(room).arg(needed);
      }
    }
  }
  return cut;
}

}  // namespace test
