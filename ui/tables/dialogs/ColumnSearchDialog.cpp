#include "ui/tables/dialogs/ColumnSearchDialog.h"

#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr TText SearchColumn{"SearchColumn", "In the column \"%s\""};
constexpr TText TextNotFound{"TextNotFound", "Not found"};
constexpr QRgb WarningColor = 0xFF800000;

/// What a user means by a cell's text: digit groups and hard spaces don't count.
QString Comparable(QString text) {
  return text.replace(QChar::Nbsp, u' ');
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
  // Blanks or a line's end around a pasted text are no part of what the user looks for.
  const QString wanted = Comparable(text.trimmed());
  if (count == 0 || wanted.isEmpty()) return -1;
  for (int passed = 0; passed < count; ++passed) {
    const int row = (std::max(from, 0) + passed) % count;
    const QString cell = Comparable(grid.GetCellText({column, row}));
    if (contains ? cell.contains(wanted, Qt::CaseInsensitive) : cell.startsWith(wanted, Qt::CaseInsensitive)) {
      return row;
    }
  }
  return -1;
}

}  // namespace salvent
