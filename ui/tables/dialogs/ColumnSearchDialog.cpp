#include "ui/tables/dialogs/ColumnSearchDialog.h"

#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "platform/FormatSettings.h"
#include "store/tables/VynColumn.h"
#include "store/types/VynTypes.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr TText SearchColumn{"SearchColumn", "In the column \"%s\""};
constexpr TText TextNotFound{"TextNotFound", "Not found"};
constexpr QRgb WarningColor = 0xFF800000;

/// What a user means by a cell's text: a hard space is a plain one, and in a column of numbers the digits count, not
/// how they are grouped, so that 1092 finds 1,092.50 as the table shows it in English and 1 092,50 in Russian.
QString Comparable(QString text, bool number) {
  if (!number) return text.replace(QChar::Nbsp, u' ');
  return text.removeIf(
      [](QChar character) { return character.isSpace() || FormatSettings().IsThousandSeparator(character); });
}

}  // namespace

TdlgColumnSearch::TdlgColumnSearch(QObject* owner, TVynGrid& grid, bool contains) : TdlgBase(owner), fGrid(grid) {
  SetCaption("Find");
  cbContains->setChecked(contains);
  SetTextColor(NotFound, WarningColor);
  SetDefaultButton(btnFind);
  SetCancelButton(btnClose);
  SetLayout(Column{lbColumn, Field(lbText, MinWidth(edText, 32)), Field(nullptr, cbContains), NotFound,
                   Buttons{btnFind, btnClose}});
  WhenClicked(btnFind, &TdlgColumnSearch::FindNext);
  WhenChanged({edText}, [this] { NotFound->clear(); });
}

QString& TdlgColumnSearch::LastText() {
  static QString text;
  return text;
}

void TdlgColumnSearch::DoShow() {
  const TVynGridColumn* column = fGrid.ColumnByCell(fGrid.Current().x());
  lbColumn->setText(SearchColumn(column ? column->ActualCaption() : QString()));
  edText->setText(LastText());
  edText->selectAll();
  edText->setFocus();
  TdlgBase::DoShow();
}

void TdlgColumnSearch::UpdateActions() {
  TdlgBase::UpdateActions();
  btnFind->setEnabled(!edText->text().trimmed().isEmpty() && fGrid.RowCount() > 0);
}

void TdlgColumnSearch::FindNext() {
  LastText() = edText->text();
  const QPoint current = fGrid.Current();
  const int row = FindRow(fGrid, current.x(), current.y() + 1, edText->text(), cbContains->isChecked());
  if (row < 0) return NotFound->setText(TextNotFound());
  NotFound->clear();
  fGrid.MoveFocusTo({current.x(), row});
}

int TdlgColumnSearch::FindRow(const TVynGrid& grid, int column, int from, const QString& text, bool contains) {
  const int count = grid.RowCount();
  const TVynGridColumn* shown = grid.ColumnByCell(column);
  const TVynColumn* source = shown ? shown->Binding() : nullptr;
  const bool number = source && VynNumericTypes.Has(source->DataType());
  // Blanks or a line's end around a pasted text are no part of what the user looks for.
  const QString wanted = Comparable(text.trimmed(), number);
  if (count == 0 || wanted.isEmpty()) return -1;
  for (int passed = 0; passed < count; ++passed) {
    const int row = (std::max(from, 0) + passed) % count;
    const QString cell = Comparable(grid.GetCellText({column, row}), number);
    if (contains ? cell.contains(wanted, Qt::CaseInsensitive) : cell.startsWith(wanted, Qt::CaseInsensitive)) {
      return row;
    }
  }
  return -1;
}

}  // namespace salvent
