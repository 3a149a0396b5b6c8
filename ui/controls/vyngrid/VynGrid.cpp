#include "ui/controls/vyngrid/VynGrid.h"

#include <algorithm>

#include "store/VynData.h"
#include "store/views/VynBookmarks.h"

namespace salvent {

TVynGrid::TVynGrid(QWidget* parent) : TTavroGrid(parent) {
  fLink.OnHandle = [this](TVynView*, const TVynEvent& event) { HandleEvent(event); };
}

TVynGrid::~TVynGrid() {
  SetTable(nullptr);
}

void TVynGrid::SetOptionsEx(TVynGridOptions options) {
  fOptionsEx = options;
  Invalidate();
}

std::unique_ptr<TTavroGridColumn> TVynGrid::CreateColumn() {
  return std::make_unique<TVynGridColumn>(*this);
}

int TVynGrid::ViewRowCount() const {
  return View() && View()->Actual() ? View()->Records().Count() : 0;
}

TVynRecord* TVynGrid::RecordAt(int row) const {
  return row >= 0 && row < ViewRowCount() ? View()->Records()[row] : nullptr;
}

void TVynGrid::UpdateMarkSets() {
  const auto keepWhile = [this](TTavroGridOption option, std::unique_ptr<TVynGridBookmarks>& marks) {
    if (!Options().Has(option)) {
      marks.reset();
    } else if (!marks) {
      marks = std::make_unique<TVynGridBookmarks>(fLink);
    }
  };
  keepWhile(tgoMultiSelect, fSelection);
  keepWhile(tgoCheckboxes, fCheckList);
  // A record that leaves the view of a frozen table must lose its marks too.
  fLink.SetCall(fSelection || fCheckList ? ctAlways : ctNormal);
}

IKelmaBookmarks* TVynGrid::GetSelection() const {
  return fSelection.get();
}

IKelmaBookmarks* TVynGrid::GetCheckList() const {
  return fCheckList.get();
}

void TVynGrid::HandleEvent(const TVynEvent& event) {
  if (event.Reason == evRecordDelete) {
    if (fSelection) fSelection->Remove(event.Origin);
    if (fCheckList) fCheckList->Remove(event.Origin);
  }
  if (event.Moment != ctNormal) return;

  switch (event.Reason) {
    case evSourceChange: return SourceChanged();
    case evStatusChange: return StatusChanged(event);
    case evFieldsChange: return RebindColumns();
    case evRecordDelete: SubjectDestroyed(event.Origin); [[fallthrough]];
    case evRecordInsert: return SetupRows(ViewRowCount());
    case evRecordUpdate:
    case evRecordSignal: return RecordMoved(event);
  }
}

void TVynGrid::SourceChanged() {
  SetTable(View() ? View()->Table() : nullptr);
  BatchLayout([this] {
    for (int col = ColCount() - 1; col >= 0; --col) {
      if (ColumnByCell(col)->Created()) Columns().Delete(col);
    }
    RebindColumns();
    View() && View()->Actual() ? SetupRows(ViewRowCount(), true) : ClearRows();
  });
}

void TVynGrid::StatusChanged(const TVynEvent& event) {
  if (!View() || !View()->Actual()) return ClearRows();
  const bool rebuilt = !View()->Locking().IsEmpty();
  SetupRows(ViewRowCount(), rebuilt, rebuilt ? 0 : event.FirstChanged,
            rebuilt ? std::numeric_limits<int>::max() : event.LastChanged);
  if (rebuilt) InvalidateRow(-1);
}

void TVynGrid::RecordMoved(const TVynEvent& event) {
  const auto [first, last] = std::minmax(event.OldRow, event.NewRow);
  InvalidateRows(std::max(first, 0), last);
  if (first == last) return;
  const TPinnedRow pinned = PinnedNow();
  if (const int row = Current().y(); row >= first && row <= last) {
    // Working the row out is much cheaper than searching for it, but the view may be ahead of the event.
    const int expected = row == event.OldRow ? event.NewRow : event.OldRow < row ? row - 1 : row + 1;
    RecordAt(expected) == fFocusedRow ? FollowFocusedRow(expected) : UpdateFocus();
  }
  // A row that the order moves from below the rows in view to above them, or back, moves them all.
  KeepPinnedRow(pinned);
}

void TVynGrid::RebindColumns() {
  BatchLayout([this] {
    if (!View() || ColCount() > 0) {
      for (TVynGridColumn* column : Columns().Items()) column->UpdateBinding();
      return;
    }
    for (const TVynColumn* source : View()->Table()->Columns()) {
      if (!source->Visible()) continue;
      TVynGridColumn* column = Columns().Add(source->Name());
      column->fCreated = true;
      column->SetOptions({tcoVisible, tcoResizable, tcoDraggable});
    }
  });
}

void TVynGrid::SetTable(TVynTable* table) {
  if (table && table == fTable) return;
  if (fTable) fTable->RemoveDeacon(this);
  fTable = table;
  fFocusedRow = nullptr;
  fPinnedRow = nullptr;
  if (fTable) fTable->AppendDeacon(this);
}

void TVynGrid::SubjectDestroyed(TVynItem* subject) {
  if (subject == fFocusedRow) fFocusedRow = nullptr;
  if (subject == fPinnedRow) fPinnedRow = nullptr;
}

void TVynGrid::PinRow(int row) {
  fPinnedRow = RecordAt(row);
}

int TVynGrid::PinnedRowNow() const {
  return fPinnedRow && View() && View()->Actual() ? View()->IndexOf(fPinnedRow) : -1;
}

void TVynGrid::DoFocusCell(QPoint cell) {
  fFocusedRow = RecordAt(cell.y());
}

bool TVynGrid::FocusedRowSelected() const {
  const TVynGridBookmarks* marks = VynSelection();
  return fFocusedRow && marks && marks->Contains(fFocusedRow);
}

void TVynGrid::UpdateFocus() {
  if (!fFocusedRow || !View() || !View()->Actual()) return TTavroGrid::UpdateFocus();
  const int row = RecordAt(Current().y()) == fFocusedRow ? Current().y() : View()->IndexOf(fFocusedRow);
  if (row >= 0) return FollowFocusedRow(row);
  fFocusedRow = nullptr;
  TTavroGrid::UpdateFocus();
}

}  // namespace salvent
