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
      marks = std::make_unique<TVynGridBookmarks>(fLink, &RowKey);
    }
  };
  keepWhile(tgoMultiSelect, fSelection);
  keepWhile(tgoCheckboxes, fCheckList);
  // The marks hear of the records that leave the view of a frozen table too.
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
    for (TVynGridBookmarks* marks : {fSelection.get(), fCheckList.get()}) {
      // What leaves the view of a frozen table may come back, or be replaced, before the load is over.
      if (marks) event.Moment == ctNormal ? marks->Remove(event.Origin) : marks->Leave(event.Origin);
    }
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
  // After a load the marks go to the rows of their keys, and leave those that are no longer shown.
  bool marksMoved = false;
  for (TVynGridBookmarks* marks : {fSelection.get(), fCheckList.get()}) {
    if (marks && marks->Settle()) marksMoved = true;
  }
  const bool all = rebuilt || marksMoved;
  SetupRows(ViewRowCount(), rebuilt, all ? 0 : event.FirstChanged,
            all ? std::numeric_limits<int>::max() : event.LastChanged);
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
    RecordAt(expected) == fFocused.Record ? FollowFocusedRow(expected) : UpdateFocus();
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
  fFocused = {};
  fPinned = {};
  if (fTable) fTable->AppendDeacon(this);
}

void TVynGrid::SubjectDestroyed(TVynItem* subject) {
  for (TKeptRow* kept : {&fFocused, &fPinned}) {
    if (subject == kept->Record) Forget(*kept);
  }
}

TVynGrid::TKeptRow TVynGrid::KeepRow(int row) const {
  TVynRecord* record = RecordAt(row);
  return {record, record && RowKey ? RowKey(row) : TVynRowKey()};
}

void TVynGrid::Forget(TKeptRow& kept) const {
  // A record that its table's refill replaces leaves a row of the same key in its place.
  if (!RowKey) kept.Key = kept.Record->PrimaryKey();
  kept.Record = nullptr;
}

int TVynGrid::FindRow(const TKeptRow& kept) const {
  if (!View() || !View()->Actual()) return -1;
  const int row = kept.Record ? View()->IndexOf(kept.Record) : -1;
  if (kept.Key.empty() || !WorkedIn() || (row >= 0 && (!RowKey || RowKey(row) == kept.Key))) return row;
  const int found = FindKey(kept.Key);
  return found >= 0 ? found : row;
}

int TVynGrid::FindKey(const TVynRowKey& key) const {
  if (RowKey) {
    for (int row = 0; row < ViewRowCount(); ++row) {
      if (RowKey(row) == key) return row;
    }
    return -1;
  }
  const TVynRecord* record = fTable ? fTable->Records().Find(key) : nullptr;
  return record ? View()->IndexOf(record) : -1;
}

void TVynGrid::PinRow(int row) {
  fPinned = KeepRow(row);
}

int TVynGrid::PinnedRowNow() const {
  return FindRow(fPinned);
}

void TVynGrid::DoFocusCell(QPoint cell) {
  fFocused = KeepRow(cell.y());
}

bool TVynGrid::FocusedRowSelected() const {
  const TVynGridBookmarks* marks = VynSelection();
  return fFocused.Record && marks && marks->Contains(fFocused.Record);
}

void TVynGrid::UpdateFocus() {
  if (!View() || !View()->Actual()) return TTavroGrid::UpdateFocus();
  const bool inPlace = fFocused.Key.empty() && fFocused.Record && RecordAt(Current().y()) == fFocused.Record;
  const int row = inPlace ? Current().y() : FindRow(fFocused);
  if (row >= 0) return FollowFocusedRow(row);
  fFocused = {};
  TTavroGrid::UpdateFocus();
}

}  // namespace salvent
