#include <algorithm>
#include <utility>

#include "store/views/KelmaBookmarks.h"
#include "ui/controls/grid/Grid.h"

namespace salvent {
namespace {

bool Allowed(const TKelmaGridMarkedEvent& veto, int row) {
  bool allow = true;
  if (veto) veto(row, allow);
  return allow;
}

}  // namespace

bool TTavroGrid::IsCellValid(QPoint cell) const {
  return cell.x() >= 0 && cell.x() < ColCount() && cell.y() >= 0 && cell.y() < fRowCount;
}

/// The first visible column from `from` on, going by `step`; -1 when there is none.
int TTavroGrid::NextVisibleCol(int from, int step) const {
  for (int col = from; col >= 0 && col < ColCount(); col += step) {
    if (fColumns[col]->Visible()) return col;
  }
  return -1;
}

void TTavroGrid::MoveFocusTo(QPoint cell, bool scroll, TSelectionModes modes) {
  if (!IsCellValid(cell)) return;
  const QPoint before = std::exchange(fCurrent, cell);
  if (cell != before) {
    InvalidateRow(std::max(before.y(), 0));
    InvalidateRow(cell.y());
  }
  DoFocusCell(cell);
  Q_EMIT OnFocusCell(cell);
  if (modes.HasAny({smToggle, smSelect}) && GetSelection()) MoveSelection(before, modes);
  if (scroll) ScrollIntoView(fCurrent);
  PinView();
}

void TTavroGrid::FocusRow(int row) {
  MoveFocusTo({fCurrent.x(), row});
}

void TTavroGrid::FollowFocusedRow(int row) {
  if (fAnchorRow == fCurrent.y()) fAnchorRow = row;
  MoveFocusTo({fCurrent.x(), row}, false, {});
}

void TTavroGrid::UpdateFocus() {
  const QPoint cell(fCurrent.x(), std::min(std::max(fCurrent.y(), 0), fRowCount - 1));
  if (IsCellValid(cell)) {
    MoveFocusTo(cell, false, {});
  } else if (fRowCount == 0) {
    fCurrent = cell;
  }
}

void TTavroGrid::ValidateFocusedCol() {
  const int col = std::min(fCurrent.x(), ColCount() - 1);
  const int atOrAfter = NextVisibleCol(col, 1);
  fCurrent.setX(std::max(atOrAfter >= 0 ? atOrAfter : NextVisibleCol(col, -1), 0));
}

void TTavroGrid::MoveSelection(QPoint from, TSelectionModes modes) {
  const unsigned changesBefore = fSelectChangeNo;
  const int row = fCurrent.y();
  if (modes.Has(smAnchor)) {
    fAnchorRow = row;
  } else if (!Selected(fAnchorRow)) {
    fAnchorRow = from.y() >= 0 ? from.y() : row;
  }

  if (modes.Has(smClear) && GetSelection()->Count() > 0) {
    ++fSelectChangeNo;
    GetSelection()->Clear();
    InvalidateData();
  }
  const auto [first, last] = std::minmax({fAnchorRow, row});
  for (int i = first; i <= last; ++i) SetSelected(i, !modes.Has(smToggle) || !Selected(i));
  ReportSelection(changesBefore);
}

void TTavroGrid::ReportSelection(unsigned changesBefore) {
  if (fSelectChangeNo != changesBefore) Q_EMIT OnSelectionChanged();
}

bool TTavroGrid::Selected(int row) const {
  const IKelmaBookmarks* selection = GetSelection();
  return selection && selection->Count() > 0 && row >= 0 && row < fRowCount && selection->Contains(row);
}

void TTavroGrid::SetSelected(int row, bool selected) {
  if (!GetSelection() || row < 0 || row >= fRowCount || selected == Selected(row)) return;
  if (!Allowed(OnRowSelecting, row) && !BookmarkLocked) return;
  ++fSelectChangeNo;
  selected ? GetSelection()->Append(row) : GetSelection()->Remove(row);
  InvalidateRow(row);
  Q_EMIT OnRowSelected(row);
}

void TTavroGrid::SelectAll() {
  if (!GetSelection()) return;
  const unsigned changesBefore = fSelectChangeNo;
  GetSelection()->Reserve(fRowCount);
  for (int row = 0; row < fRowCount; ++row) SetSelected(row, true);
  ReportSelection(changesBefore);
}

bool TTavroGrid::Checked(int row) const {
  return GetCheckList() && row >= 0 && row < fRowCount && GetCheckList()->Contains(row);
}

void TTavroGrid::SetChecked(int row, bool checked) {
  if (!GetCheckList() || row < 0 || row >= fRowCount) return;
  if (!Allowed(OnRowChecking, row) && !BookmarkLocked) return;
  checked ? GetCheckList()->Append(row) : GetCheckList()->Remove(row);
  InvalidateRow(row);
  Q_EMIT OnRowChecked(row);
}

void TTavroGrid::CheckSelectedRows(int row, bool checked) {
  if (GetSelection() && GetSelection()->Count() > 1) {
    for (int i = 0; i < fRowCount; ++i) {
      if (Selected(i)) SetChecked(i, checked);
    }
  } else {
    SetChecked(row, checked);
  }
  Q_EMIT OnChecksChanged();
}

void TTavroGrid::SetupRows(int count, bool updateMarks, int firstChanged, int lastChanged) {
  TPinnedRow pinned = PinnedNow();
  // Rows still held above a grid that the user no longer works in come into view with the change.
  if (!WorkedIn()) pinned.line += std::exchange(fRowsHeldAbove, 0);
  ValidateFocusedCol();
  const QPoint before = fCurrent;
  const int countBefore = std::exchange(fRowCount, std::max(count, 0));
  for (IKelmaBookmarks* marks : {GetSelection(), GetCheckList()}) {
    if (marks && updateMarks) marks->Update();
  }

  // While the user works in the grid, the focus stays on the row that he has chosen, and the rows that he sees stay
  // where they are: what he clicks or presses a key for next is what he was looking at.
  if (fOptions.Has(tgoKeepOnLast) && fRowCount > 0 && (countBefore == 0 || !WorkedIn())) {
    KeepOnLast(before, countBefore);
    PinView();
  } else {
    UpdateFocus();
    KeepPinnedRow(pinned);
  }
  ReportRowCount(firstChanged, lastChanged);
}

void TTavroGrid::SetHoldFocus(bool hold) {
  fHoldFocus = hold;
  if (!hold) ReleaseRowsHeldAbove();
}

bool TTavroGrid::WorkedIn() const {
  return fHoldFocus || MouseY() >= 0 || hasFocus();
}

int TTavroGrid::MouseY() const {
  return viewport()->underMouse() ? fMouseY : -1;
}

void TTavroGrid::KeepPinnedRow(TPinnedRow pinned) {
  const bool working = WorkedIn();
  if (pinned.row >= 0 && (working || fTopRow > 0)) {
    const int top = std::max(pinned.row - pinned.line, 0);
    // A view at its top, or at the first of the rows held above it, holds those that come there too.
    if (working && fTopRow == fRowsHeldAbove) fRowsHeldAbove = top;
    SetTopRow(top);
  }
  PinView();
}

void TTavroGrid::ReleaseRowsHeldAbove() {
  if (fRowsHeldAbove == 0 || WorkedIn()) return;
  const int top = fTopRow - std::exchange(fRowsHeldAbove, 0);
  SetTopRow(top);
  ScheduleScrollBars();
}

void TTavroGrid::PinView() {
  const int lines = VisibleRowCount();
  int row = MouseY() >= 0 ? GetRowAtPoint(MouseY()) : -1;
  if (row < 0 && fCurrent.y() >= fTopRow && fCurrent.y() < fTopRow + lines) row = fCurrent.y();
  if (row < 0) row = fTopRow;
  fPinnedLine = row < fRowCount ? row - fTopRow : -1;
  if (fPinnedLine >= 0) PinRow(row);
}

void TTavroGrid::KeepOnLast(QPoint before, int countBefore) {
  const bool wasEmpty = countBefore == 0;
  // A single mark goes along with the focus only from the row that it is on.
  const bool selectionFollows = wasEmpty || (GetSelection() && GetSelection()->Count() == 1 && FocusedRowSelected());
  const auto stickTo = [&](int row) {
    MoveFocusTo({before.x(), row}, wasEmpty, selectionFollows ? SelectAlone : TSelectionModes());
    SetTopRow(row);
  };

  // The focus follows the newest row only as rows come: rows sorted anew, or changed, leave it on the row it was on,
  // whichever comes last or first now.
  const bool follows = !fHoldFocus && fRowCount > countBefore;
  if (wasEmpty || (follows && before.y() == countBefore - 1)) {
    stickTo(fOptions.Has(tgoLastOnTop) ? 0 : fRowCount - 1);
  } else if (follows && before.y() == 0) {
    stickTo(0);
  } else {
    UpdateFocus();
    if (before.y() >= 0 && fCurrent.y() >= 0) SetTopRow(fTopRow + fCurrent.y() - before.y());
  }
}

void TTavroGrid::ClearRows() {
  fRowCount = 0;
  fCurrent.setY(-1);
  fPinnedLine = -1;
  fRowsHeldAbove = 0;
  for (IKelmaBookmarks* marks : {GetSelection(), GetCheckList()}) {
    if (marks) marks->Clear();
  }
  ReportRowCount();
}

void TTavroGrid::ReportRowCount(int firstChanged, int lastChanged) {
  SetTopRow(fTopRow);
  if (firstChanged <= 0 && lastChanged == std::numeric_limits<int>::max()) {
    InvalidateData();
  } else if (firstChanged <= lastChanged) {
    InvalidateRows(firstChanged, lastChanged);
  }
  if (std::exchange(fReportedCount, fRowCount) == fRowCount) return;
  ScheduleScrollBars();
  Q_EMIT OnRowNoChange();
}

}  // namespace salvent
