#include "ui/controls/gridedit/GridEdit.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include "foundation/translation/Texts.h"
#include "store/VynData.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/gridedit/SecBoardPairing.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr int RowGap = 4;
constexpr int ButtonGap = 6;
constexpr int ButtonIndent = 8;

constexpr TText RowExists{"GridEdit", "RowExists",
                          "The list already has this row. To change it, choose it in the list and press Change."};
constexpr TText KeyTaken{"GridEdit", "KeyTaken",
                         "Another row of the list has the same key. Change that row, or give this one another key."};

}  // namespace

TfrmGridEdit::TfrmGridEdit(QWidget* owner) : TfrBase(owner) {
  AddButton->setToolTip("Add record (Enter)");
  ChangeButton->setToolTip("Change the chosen record (Enter)");
  DeleteButton->setToolTip("Delete record (Del)");
  setFixedHeight(2 * AddButton->sizeHint().height() + RowGap);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  WhenClicked(AddButton, &TfrmGridEdit::AddRecord);
  WhenClicked(ChangeButton, &TfrmGridEdit::ChangeRecord);
  WhenClicked(DeleteButton, &TfrmGridEdit::DeleteRecord);
  On(qApp, &QApplication::focusChanged, &TfrmGridEdit::FocusChanged);
  UpdateControls();
}

TfrmGridEdit::~TfrmGridEdit() {
  disconnect(qApp, nullptr, this, nullptr);
  DestroyEditors();
}

void TfrmGridEdit::BeforeDestruction() {
  SetGrid(nullptr);
  TfrBase::BeforeDestruction();
}

TVynGrid* TfrmGridEdit::Grid() const {
  return fGrid;
}

void TfrmGridEdit::SetGrid(TVynGrid* grid) {
  if (grid == fGrid) return;
  DestroyEditors();
  if (grid) {
    fPairing = std::make_unique<TSecBoardPairing>(grid->View()->Table()->Columns().GetTable("SECURITIES"));
    fGrid = grid;
    CreateEditors();
    WatchGrid();
  }
  UpdateEditors();
  UpdateControls();
}

void TfrmGridEdit::WatchGrid() {
  On(fGrid.get(), &TVynGrid::OnScroll, &TfrmGridEdit::UpdateEditors);
  On(fGrid.get(), &TVynGrid::OnSelectionChanged, &TfrmGridEdit::UpdateControls);
  On(fGrid.get(), &TVynGrid::OnRowNoChange, &TfrmGridEdit::UpdateControls);
  On(fGrid.get(), &TVynGrid::OnRowSelected, &TfrmGridEdit::FillEditors);
  On(fGrid.get(), &TVynGrid::OnFocusCell, [this](QPoint cell) {
    if (!fGrid->Options().Has(tgoMultiSelect)) FillEditors(cell.y());
  });
  fGrid->OnKeyDown = [this](const TKeyStroke& key) {
    const bool deletes = key.key == Qt::Key_Delete && DeleteButton->isEnabled();
    if (deletes) DeleteRecord();
    return deletes;
  };
}

void TfrmGridEdit::CreateEditors() {
  const auto accept = [this](TVynView* view, TVynRecord* row, bool& accepted) {
    if (OnLookupAccept) OnLookupAccept(view, row, accepted);
    accepted = accepted && fPairing->Accepts(*row);
  };
  QWidget* previous = DeleteButton;
  for (const TVynGridColumn* column : fGrid->Columns().Items()) {
    if (!column->Visible() || column->Options().Has(tcoReadOnly) || !column->Binding()) continue;
    const TColumnEditor editor = fEditors.emplace_back(column->Binding(), ScrollBox, accept);
    editor.Edit()->setObjectName(objectName() + u'_' + QString(column->Mapping()).replace(u'.', u'_'));
    const auto changed = [this, editor] { EditChange(editor); };
    editor.Number() ? On(editor.Number(), &TKelmaNumberEdit::OnChange, changed)
                    : On(editor.Edit(), &QLineEdit::textChanged, changed);
    if (editor.Combo()) fPairing->Add(editor.Combo());
    setTabOrder(std::exchange(previous, editor.Edit()), editor.Edit());
  }
  // The editors have followed the buttons into the tab order, which the buttons now end.
  setTabOrder(previous, AddButton);
  setTabOrder(AddButton, DeleteButton);
  ApplyNumberOptions();
}

void TfrmGridEdit::DestroyEditors() {
  if (fGrid) {
    disconnect(fGrid, nullptr, this, nullptr);
    fGrid->OnKeyDown = nullptr;
  }
  fGrid = nullptr;
  fModified = false;
  fEditingRowID = TVynRecord::NoRowID;
  for (const TColumnEditor& editor : std::exchange(fEditors, {})) delete editor.Edit();
}

void TfrmGridEdit::SetNullKeys(bool allowed) {
  fNullKeys = allowed;
  UpdateControls();
}

void TfrmGridEdit::SetNullValues(bool allowed) {
  fNullValues = allowed;
  UpdateControls();
}

void TfrmGridEdit::SetNumberOptions(TNumberEditOptions options) {
  fNumberOptions = options;
  ApplyNumberOptions();
}

TNumberEditOptions TfrmGridEdit::GetNumberOptionsFor(const QString& column) const {
  const auto found = fNumberOptionsFor.find(column);
  return found == fNumberOptionsFor.end() ? fNumberOptions : found->second;
}

void TfrmGridEdit::SetNumberOptionsFor(const QString& column, TNumberEditOptions options) {
  fNumberOptionsFor[column] = options;
  ApplyNumberOptions();
}

void TfrmGridEdit::ApplyNumberOptions() {
  for (const TColumnEditor& editor : fEditors) {
    if (editor.Number() && editor.Column()) editor.Number()->SetOptions(GetNumberOptionsFor(editor.Column()->Name()));
  }
}

/// -2 when the grid no longer has the editor's column.
int TfrmGridEdit::GridColOf(const TColumnEditor& editor) const {
  const TVynGridColumn* column = fGrid && editor.Column() ? fGrid->Columns().Find(editor.Column()->Name()) : nullptr;
  return column ? column->Index() : NoCell.x();
}

const TColumnEditor* TfrmGridEdit::EditorOf(const TVynColumn* column) const {
  const auto found = std::ranges::find(fEditors, column, &TColumnEditor::Column);
  return column && found != fEditors.end() ? &*found : nullptr;
}

void TfrmGridEdit::resizeEvent(QResizeEvent* /*event*/) {
  UpdateEditors();
  // Editors under columns that run past the grid's view would be cut at the frame's edge: the columns are fitted to
  // the view instead, no narrower than their captions, each time that the frame takes a width too narrow for them.
  const bool cut = std::ranges::any_of(fEditors, [this](const TColumnEditor& editor) {
    return editor.Edit()->isVisibleTo(this) && editor.Edit()->geometry().right() >= width();
  });
  if (fGrid && fGrid->isVisible() && cut) {
    fGrid->SetOption(tgoFitWidth, false);
    fGrid->SetOption(tgoFitWidth, true);
    UpdateEditors();
  }
}

void TfrmGridEdit::UpdateEditors() {
  const int rowHeight = AddButton->sizeHint().height();
  ScrollBox->setGeometry(0, height() - rowHeight, width(), rowHeight);
  int editorsEnd = 0;
  for (const TColumnEditor& editor : fEditors) {
    const QRect column = fGrid ? fGrid->GetActualColBounds(GridColOf(editor)) : QRect();
    editor.Edit()->setVisible(!column.isEmpty());
    if (column.isEmpty()) continue;
    editor.Edit()->setGeometry(column.left() + fGrid->frameWidth(), 0, column.width(), rowHeight);
    // A box too narrow for its column's caption, as a spin box's beside its arrows, shows none: the header above it
    // says it whole.
    const QString caption = editor.Edit()->accessibleName();
    const bool whole = ShowsWhole(*editor.Edit(), caption);
    editor.Edit()->setPlaceholderText(whole || !fGrid->Header().Options.Has(thoVisible) ? caption : QString());
    editorsEnd = std::max(editorsEnd, editor.Edit()->geometry().right() + 1);
  }
  UpdateButtons(editorsEnd);
}

/// After the last editor if they fit there, and otherwise above the editors at the right.
void TfrmGridEdit::UpdateButtons(int editorsEnd) {
  const std::array buttons{AddButton, ChangeButton, DeleteButton};
  QSize size;
  for (const QPushButton* button : buttons) size = size.expandedTo(button->sizeHint());
  const int rowWidth = 3 * size.width() + 2 * ButtonGap;
  const bool fits = editorsEnd > 0 && editorsEnd + ButtonIndent + rowWidth < width();
  QPoint origin = fits ? QPoint(editorsEnd + ButtonIndent, ScrollBox->y()) : QPoint(width() - rowWidth, 0);
  for (QPushButton* button : buttons) {
    button->setGeometry({origin, size});
    origin.rx() += size.width() + ButtonGap;
  }
}

void TfrmGridEdit::UpdateControls() {
  AddButton->setEnabled(CanAdd());
  ChangeButton->setEnabled(CanAdd() && fModified && LoadedRow());
  DeleteButton->setEnabled(fGrid &&
                           (fGrid->VynSelection() ? fGrid->VynSelection()->Count() > 0 : fGrid->RowCount() > 0));
}

const TColumnEditor* TfrmGridEdit::RefusedEditor() const {
  const auto refused = std::ranges::find_if(fEditors, &TColumnEditor::Refused);
  return refused != fEditors.end() ? &*refused : nullptr;
}

bool TfrmGridEdit::CanAdd() const {
  if (!fGrid || !fGrid->View() || RefusedEditor()) return false;
  bool hasValueEditor = false;
  bool hasValue = false;
  for (const TColumnEditor& editor : fEditors) {
    if (!editor.Column()) return false;
    if (editor.Target()->IsPrimaryKey()) {
      if (editor.IsEmpty() && !fNullKeys) return false;
    } else {
      hasValueEditor = true;
      hasValue = hasValue || !editor.IsEmpty();
    }
  }
  return fNullValues || hasValue || !hasValueEditor;
}

TVynRecord* TfrmGridEdit::LoadedRow() const {
  const TVynView* view = fGrid ? fGrid->View() : nullptr;
  return view && fEditingRowID != TVynRecord::NoRowID ? view->Table()->Records().FindRowID(fEditingRowID) : nullptr;
}

/// Enter changes the row that the editors were loaded from while they still give its key, and otherwise adds a row.
void TfrmGridEdit::keyPressEvent(QKeyEvent* event) {
  event->setAccepted(TKeyStroke::From(*event).key == Qt::Key_Return && ScrollBox->isAncestorOf(focusWidget()));
  if (!event->isAccepted()) return;
  if (const TColumnEditor* refused = RefusedEditor()) {
    refused->PointAtRefusal();
  } else if (ChangeButton->isEnabled() && RowOfEditorsKey() == LoadedRow()) {
    Guarded([this] { ChangeRecord(); });
  } else if (AddButton->isEnabled()) {
    Guarded([this] { AddRecord(); });
  }
}

void TfrmGridEdit::FocusChanged(const QWidget* from, const QWidget* to) {
  if (!fGrid || !to || to->window() != window()) return;
  if (const auto entered = std::ranges::find(fEditors, to, &TColumnEditor::Edit); entered != fEditors.end()) {
    fGrid->ScrollIntoView({GridColOf(*entered), fGrid->Current().y()});
  } else if (fModified && !fChanging && isAncestorOf(from) && !isAncestorOf(to)) {
    SaveEditors(false);
  }
}

void TfrmGridEdit::EditChange(const TColumnEditor& editor) {
  if (fChanging || !editor.Column()) return;
  if (const TVynLookupCombo* combo = editor.Combo()) {
    const QScopedValueRollback changing(fChanging, true);
    const TVynColumn& column = *editor.Column();
    const TColumnEditor* twin = EditorOf(column.SourceField() ? column.SourceField() : column.TargetField());
    if (twin && twin->Combo()) twin->Combo()->SetKeyValue(combo->KeyValue());
    fPairing->Update();
  }
  fModified = true;
  if (editor.Refused() && editor.Edit()->hasFocus()) editor.PointAtRefusal();
  UpdateControls();
}

void TfrmGridEdit::FillEditors(int row) {
  const TVynRecord* record = fGrid->RecordAt(row);
  if (fChanging || !record) return;
  // What the user typed and the row can't take stays in the editors until it is corrected.
  if (fModified && RefusedEditor()) return;
  const TVynRecord::TWatch alive(record);
  if (fModified) SaveEditors(false);
  if (!alive) return;

  const QScopedValueRollback changing(fChanging, true);
  fPairing->Release();
  for (const TColumnEditor& editor : fEditors) editor.Load(*record);
  fModified = false;
  fEditingRowID = record->RowID();
  fPairing->Update();
  UpdateControls();
}

void TfrmGridEdit::GatherParams(TVynRecord& row) {
  for (const TColumnEditor& editor : fEditors) {
    if (!EditorOf(editor.Column()->SourceField())) editor.Store(row);
  }
  if (OnUpsertRow) OnUpsertRow(fGrid, &row);
}

void TfrmGridEdit::BeforeEditRow(TVynRecord* row, TGridEditAction action) {
  if (OnBeforeEditRow) OnBeforeEditRow(fGrid, row, action);
}

TVynRecord* TfrmGridEdit::RowOfEditorsKey() {
  if (!fGrid || !fGrid->View()) return nullptr;
  const QScopedValueRollback changing(fChanging, true);
  const TVynView& rows = *fGrid->View()->Table()->GetDefaultView();
  std::unique_ptr<TVynRecord> draft = rows.Table()->NewRow();
  // The owner fills the parts of the key that no editor shows, such as the user whose rows the grid lists.
  GatherParams(*draft);
  const int row = rows.FindRecord(draft.get());
  return row >= 0 ? rows.Records()[row] : nullptr;
}

/// Returns the record that was inserted or updated, or null. Adding never replaces a row, and a change is made to the
/// row that the editors were loaded from, unless another row has the key that they now give; `tell` says why not.
TVynRecord* TfrmGridEdit::SaveEditors(bool asNew, bool tell) {
  if (!fGrid->View()) return nullptr;
  if (const TColumnEditor* refused = RefusedEditor()) {
    if (tell) refused->PointAtRefusal();
    return nullptr;
  }
  const QScopedValueRollback changing(fChanging, true);
  TVynTable& table = *fGrid->View()->Table();
  std::unique_ptr<TVynRecord> draft = table.NewRow();
  GatherParams(*draft);

  const int row = table.GetDefaultView()->FindRecord(draft.get());
  TVynRecord* same = row >= 0 ? table.GetDefaultView()->Records()[row] : nullptr;
  TVynRecord* saved = nullptr;
  if (asNew) {
    if (same) {
      if (tell) MessageDlg(window(), RowExists(), mtInformation, {mrClose});
      return nullptr;
    }
    if (MaxRecords > 0 && fGrid->RowCount() >= MaxRecords) {
      if (tell && !MaxRecordsMessage.isEmpty()) MessageDlg(window(), MaxRecordsMessage, mtInformation, {mrClose});
      return nullptr;
    }
    BeforeEditRow(draft.get(), rowInsert);
    saved = table.Records().Add(std::move(draft));
  } else {
    saved = LoadedRow();
    if (!saved) return nullptr;
    if (same && same != saved) {
      if (tell) MessageDlg(window(), KeyTaken(), mtInformation, {mrClose});
      return nullptr;
    }
    BeforeEditRow(saved, rowUpdate);
    saved->Modify([&] { GatherParams(*saved); });
  }
  fModified = false;
  return saved;
}

void TfrmGridEdit::AddRecord() {
  if (const TVynRecord* saved = SaveEditors(true, true)) fGrid->FocusRow(fGrid->View()->IndexOf(saved));
  UpdateControls();
}

void TfrmGridEdit::ChangeRecord() {
  if (const TVynRecord* saved = SaveEditors(false, true)) fGrid->FocusRow(fGrid->View()->IndexOf(saved));
  UpdateControls();
}

void TfrmGridEdit::DeleteRecord() {
  if (!fGrid->View()) return;
  std::vector<std::uint32_t> rowIds;
  for (int row = fGrid->RowCount() - 1; row >= 0; --row) {
    const bool doomed = fGrid->VynSelection() ? fGrid->Selected(row) : row == fGrid->Current().y();
    if (doomed) rowIds.push_back(fGrid->RecordAt(row)->RowID());
  }

  TVynTable& table = *fGrid->View()->Table();
  const TVynLoadScope frozen(table);
  for (const std::uint32_t rowId : rowIds) {
    TVynRecord* record = table.Records().FindRowID(rowId);
    if (!record) continue;
    BeforeEditRow(record, rowDelete);
    record->Delete();
  }
}

}  // namespace salvent
