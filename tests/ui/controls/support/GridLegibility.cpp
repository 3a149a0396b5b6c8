#include "tests/ui/controls/support/GridLegibility.h"

#include <algorithm>

#include <QLineEdit>

#include "tests/ui/toolkit/support/Input.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/grid/GridColumn.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/toolkit/helpers/Controls.h"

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

namespace {

bool InView(const TVynGrid& grid, const TVynGridColumn& column) {
  const QRect bounds = grid.GetActualCellBounds({column.Index(), grid.TopRow()});
  return bounds.right() >= 0 && bounds.left() < grid.viewport()->width();
}

/// Whether a row's text is drawn shortened: wider than its column within the cell's padding. A column fitted to its
/// rows leaves a little more room than that, which a column narrower than its fit may lack while every text still
/// shows whole.
bool ShowsACellCut(TVynGrid& grid, const TVynGridColumn& column) {
  const int checkBox = grid.Options().Has(tgoCheckboxes) && column.Index() == 0 ? TTavroGrid::CheckBoxSize : 0;
  const int room = column.Width() - TTavroGrid::CellPadding.left() - TTavroGrid::CellPadding.right() - checkBox;
  for (int row = 0; row < grid.RowCount(); ++row) {
    const QPoint cell{column.Index(), row};
    if (grid.TextWriter().Width(grid.TextFont(cell), grid.GetCellText(cell)) > room) return true;
  }
  return false;
}

}  // namespace

QStringList CutCells(const QWidget& window) {
  QStringList cut;
  for (TVynGrid* grid : window.findChildren<TVynGrid*>()) {
    if (!grid->isVisibleTo(&window) || grid->RowCount() == 0) continue;
    for (TVynGridColumn* column : grid->Columns().Items()) {
      if (!column->Visible() || !column->Binding()) continue;
      // A grid that grows to fit widens a column as its cut cells are painted, so one scrolled out of the view's sides
      // is whole by the time it is scrolled in.
      if (grid->GrowToFit && column->GrowToFit && !InView(*grid, *column)) continue;
      if (const int needed = column->OptimalWidth(0); needed > column->Width() && ShowsACellCut(*grid, *column)) {
        const QString name = grid->objectName().isEmpty() ? grid->metaObject()->className() : grid->objectName();
        cut << QStringLiteral("%1: \"%2\" has %3 of %4")
                   .arg(name, column->ActualCaption())
                   .arg(column->Width())
                   .arg(needed);
      }
    }
  }
  return cut;
}

namespace {

/// The line edits of a kind that show a text of theirs cut short, each named with the text.
template <typename Edit>
QStringList CutEdits(const QWidget& window, QString (QLineEdit::*shown)() const = &QLineEdit::text) {
  QStringList cut;
  for (const Edit* box : window.findChildren<Edit*>()) {
    const QString text = (box->*shown)();
    if (!box->isVisibleTo(&window) || text.isEmpty() || ShowsWhole(*box, text)) continue;
    const QString name = box->objectName().isEmpty() ? box->metaObject()->className() : box->objectName();
    cut << QStringLiteral("%1: \"%2\" in %3").arg(name, text).arg(box->width());
  }
  return cut;
}

}  // namespace

QStringList CutChoices(const QWidget& window) {
  return CutEdits<TVynLookupCombo>(window);
}

QStringList CutDropDowns(QWidget& window) {
  QStringList cut;
  for (TVynLookupCombo* box : window.findChildren<TVynLookupCombo*>()) {
    if (!box->isVisibleTo(&window) || !box->isEnabled() || box->isReadOnly()) continue;
    box->DropDown();
    // As the user sees it, once it has settled on its scroll bars.
    Settle();
    // The list is a window of the box's own.
    for (TVynGrid* list : box->findChildren<TVynGrid*>()) {
      if (!list->isVisible()) continue;
      for (const TVynGridColumn* column : list->Columns().Items()) {
        if (column->Visible() && column->Binding() && ShowsACellCut(*list, *column))
          cut << QStringLiteral("%1: \"%2\" has %3")
                     .arg(box->objectName(), column->ActualCaption())
                     .arg(column->Width());
      }
    }
    box->CloseUp(false);
  }
  return cut;
}

QStringList CutNumbers(const QWidget& window) {
  return CutEdits<TKelmaNumberEdit>(window);
}

QStringList CutPrompts(const QWidget& window) {
  return CutEdits<QLineEdit>(window, &QLineEdit::placeholderText);
}

}  // namespace test
