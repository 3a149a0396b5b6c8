#include "ui/controls/lookup/LookupCombo.h"

#include <algorithm>
#include <utility>

#include <QScopedValueRollback>

#include "foundation/collections/ExtendedCollection.h"
#include "platform/Format.h"
#include "platform/FormatSettings.h"
#include "store/VynData.h"
#include "store/types/VynSplit.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/lookup/PopupGrid.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {

TVynLookupCombo::TVynLookupCombo(QWidget* parent)
    : TCustomKelmaComboEdit(parent), fPopupGrid(new TVynPopupGrid(*this)) {
  SetListAvailable(false);
  setAcceptDrops(false);
  fListLink.OnHandle = [this](TVynView*, const TVynEvent& event) { HandleListEvent(event); };
  Connect(fPopupGrid, &TVynGrid::OnClickCell, this, [this](QPoint cell) {
    if (cell.y() >= 0 && !CheckBoxes()) CloseUp(true);
  });
  Connect(fPopupGrid, &TVynGrid::OnRowChecked, this, [this] {
    BatchChanges([this] { UpdateEditText(); });
    SelectWholeText();
  });
}

TVynLookupCombo::~TVynLookupCombo() {
  fListLink.OnHandle = nullptr;
  fIsDropped = false;
  delete fPopupGrid;
}

void TVynLookupCombo::SetListSource(TVynView* view) {
  if (view == ListSource()) return;
  const TVynViewPtr former = std::move(fOwnedView);
  fListLink.SetView(view);
}

void TVynLookupCombo::SetListSource(TVynViewPtr view) {
  const TVynViewPtr former = std::exchange(fOwnedView, std::move(view));
  fListLink.SetView(fOwnedView.get());
}

void TVynLookupCombo::SetKeyField(const QString& field) {
  if (std::exchange(fKeyField, field) != field) UpdateListInfo();
}

void TVynLookupCombo::SetListFields(const QString& fields) {
  if (std::exchange(fListFields, fields) != fields) UpdateListInfo();
}

void TVynLookupCombo::SetListLabels(const QString& labels) {
  if (std::exchange(fListLabels, labels) != labels) UpdateListInfo();
}

void TVynLookupCombo::HandleListEvent(const TVynEvent& event) {
  switch (event.Reason) {
    case evSourceChange: fPopupGrid->SetView(ListSource()); [[fallthrough]];
    case evStatusChange:
    case evFieldsChange: return UpdateListInfo();
    case evRecordInsert:
    case evRecordDelete:
    case evRecordUpdate: return FollowRecord(event);
    case evRecordSignal: return;
  }
}

void TVynLookupCombo::FollowRecord(const TVynEvent& event) {
  if (fRowIndex < 0) {
    // The view may be ahead of the event, so the row is looked for rather than taken from it.
    if (event.NewRow >= 0 && !fAwaitedKey.IsEmpty() && ListActive() && FindRow(fAwaitedKey, fKeyColumn, {}) >= 0) {
      ChooseAwaitedRow();
    }
    return;
  }
  if (event.OldRow == event.NewRow) return;
  fRowIndex = LocateChosenRow();
  // The text of a record that has gone must not stand in the edit as if it were still chosen.
  if (fRowIndex < 0) UpdateKeyValue();
}

void TVynLookupCombo::ChooseAwaitedRow() {
  fKeyValue = fAwaitedKey;
  BatchChanges([this] {
    fExactRow = true;
    UpdateKeyValue();
  });
}

void TVynLookupCombo::UpdateListInfo() {
  fKeyColumn = nullptr;
  fColumnList.clear();
  const auto resolve = [this] {
    if (ListSource() && ListSource()->Actual() && !fKeyField.isEmpty()) ResolveColumns();
  };
  RunAndFinish(resolve, [this] {
    fPopupGrid->RebuildColumns();
    if (AutoAlignment) UpdateAlignment();
    SetListAvailable(ListActive());
    if (!ListActive()) CloseUp(false);
    BatchChanges([this] {
      const QScopedValueRollback modified(Modified);
      const QScopedValueRollback updating(fUpdating, true);
      const QScopedValueRollback unassigned(fKeyUnassigned, fStyle == lcsDropDown && !LocateKeys && fRowIndex < 0);
      const bool awaited = fRowIndex < 0 && !fAwaitedKey.IsEmpty();
      if (awaited) fKeyValue = fAwaitedKey;
      UpdateKeyValue();
      if (awaited && fRowIndex >= 0) fExactRow = true;
    });
  });
}

void TVynLookupCombo::ResolveColumns() {
  const TVynColumnList& columns = ListSource()->Table()->Columns();
  TVynColumn* key = columns.GetName(fKeyField);
  std::vector<TVynPointer<TVynColumn>> list;
  for (const QString& name : Split(fListFields, u';')) list.emplace_back(columns.GetName(name));
  if (list.empty()) list.emplace_back(key);
  fColumnList = std::move(list);
  fKeyColumn = key;
}

void TVynLookupCombo::UpdateAlignment() {
  const bool single = ListColumn() && (fColumnList.size() == 1 || ListIndex >= 0);
  const TVynDataType type = single ? ListColumn()->DataType() : dtUnknown;
  const auto alignment = VynNumericTypes.Has(type) ? Qt::AlignRight
                         : type == dtBoolean       ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
  setAlignment(alignment | Qt::AlignVCenter);
}

int TVynLookupCombo::ListCount() const {
  return ListActive() && ListSource() ? ListSource()->Records().Count() : 0;
}

/// The column that gives the text.
TVynColumn* TVynLookupCombo::ListColumn() const {
  if (fColumnList.empty()) return nullptr;
  return fColumnList[ListIndex >= 0 && ListIndex < std::ssize(fColumnList) ? ListIndex : 0];
}

Variant TVynLookupCombo::KeyAt(int row) const {
  return ListSource()->Records()[row]->GetDataC(fKeyColumn);
}

/// -1 also for a value that isn't of the column's type. The empty text is a null number or date.
int TVynLookupCombo::FindRow(const Variant& value, const TVynColumn* column, TVynLocateOptions options) const {
  try {
    const bool isNull = (VynNumericTypes + VynDateTimeTypes).Has(column->DataType()) && VarToStr(value).isEmpty();
    return ListSource()->Find({isNull ? Variant(Null) : value}, column->Name(), options);
  } catch (const Exception&) {
    return -1;
  }
}

int TVynLookupCombo::LocateChosenRow() const {
  if (fRowIndex < 0 || ListCount() == 0) return -1;
  const bool stayed = fRowIndex < ListCount() && KeyAt(fRowIndex).IsIdentical(fRowKey);
  return stayed ? fRowIndex : FindRow(fRowKey, fKeyColumn, {});
}

TVynRecord* TVynLookupCombo::CurrentRow() const {
  // The list may have moved without telling yet: its table is frozen, or another of its listeners is asking.
  const int row = LocateChosenRow();
  return row >= 0 ? ListSource()->Records()[row] : nullptr;
}

Variant TVynLookupCombo::Value() const {
  if (fRowIndex >= 0) return fKeyValue;
  return fStyle == lcsDropDownList ? QString() : text();
}

void TVynLookupCombo::SetKeyValue(const Variant& value) {
  fKeyValue = value;
  BatchChanges([this] {
    fExactRow = true;
    UpdateKeyValue();
    SelectWholeText();
  });
  // The list may still be loading: a dialog opened on a row shows it once it comes in.
  fAwaitedKey = fRowIndex < 0 && !CheckBoxes() && !VarToStr(value).isEmpty() ? value : Variant();
}

void TVynLookupCombo::SelectValue(const Variant& value) {
  fAwaitedKey = {};
  const QScopedValueRollback selecting(fSelecting, true);
  fKeyValue = value;
  UpdateKeyValue();
}

void TVynLookupCombo::SelectRow(int row) {
  fRowIndexHint = row;
  SelectValue(KeyAt(row));
}

void TVynLookupCombo::UpdateKeyValue() {
  Modified = true;
  BatchChanges([this] {
    UpdateRowIndex();
    UpdateEditText();
  });
}

void TVynLookupCombo::UpdateRowIndex() {
  const int hint = std::exchange(fRowIndexHint, -1);
  const int rowBefore = std::exchange(fRowIndex, -1);
  if (!ListActive() || fKeyValue.IsEmpty() || fKeyUnassigned) {
    // A list that is only sorted or refreshed keeps its checks.
    if (CheckBoxes() && !fUpdating) CheckList()->Clear();
    fPopupGrid->InvalidateData();
  } else {
    const bool hinted = hint >= 0 && hint < ListCount() && VarEqual(KeyAt(hint), fKeyValue);
    fRowIndex = hinted ? hint : FindRow(fKeyValue, fKeyColumn, {});
    if (fRowIndex < 0 && fStyle == lcsDropDownList) fKeyValue = {};
    if (fRowIndex >= 0 && fIsDropped && fSelecting) fPopupGrid->FocusRow(fRowIndex);
  }
  if (fRowIndex >= 0) fAwaitedKey = {};

  const Variant keyBefore = std::exchange(fRowKey, fRowIndex >= 0 ? KeyAt(fRowIndex) : Variant());
  const bool keyChanged = keyBefore.IsEmpty() != fRowKey.IsEmpty() || !VarEqual(keyBefore, fRowKey);
  if (!CheckBoxes() && (keyChanged || (!fUpdating && fRowIndex != rowBefore))) fChanged = true;
}

void TVynLookupCombo::UpdateEditText() {
  if (CheckBoxes()) return SetText(CheckedText());
  const TVynRecord* row = CurrentRow();
  if (!row) return SetText(VarToStr(fKeyValue));

  QString shown = RowText(row);
  if (ListIndex >= 0 && !Thousands && ListColumn() && VynNumericTypes.Has(ListColumn()->DataType())) {
    shown = FormatSettings().Ungrouped(shown);
  }
  SetText(shown);
}

QString TVynLookupCombo::RowText(const TVynRecord* row) const {
  QStringList texts;
  for (const TVynColumn* column : ListIndex < 0 ? fColumnList : decltype(fColumnList){ListColumn()}) {
    if (column) texts.append(row->Format(column));
  }
  return texts.join(u' ');
}

QStringList TVynLookupCombo::ListTexts() const {
  QStringList texts;
  if (!ListActive()) return texts;
  for (const TVynRecord* row : ListSource()->Records()) texts.append(RowText(row));
  return texts;
}

QString TVynLookupCombo::CheckedText() const {
  const int count = ListActive() ? CheckList()->Count() : 0;
  if (count == 0) return {};
  if (count > 1 && !fMultiSelectFmt.isEmpty()) return Format(fMultiSelectFmt, count);
  QStringList texts;
  for (const TVynRecord* row : ListSource()->Records()) {
    if (CheckList()->Contains(row)) texts.append(RowText(row));
  }
  return texts.join(FormatSettings().ListSeparator);
}

void TVynLookupCombo::SetText(const QString& newText) {
  if (newText == text()) return;
  BatchChanges([&] {
    const QSignalBlocker quiet(this);
    setText(newText);
    setCursorPosition(0);
    fChanged = true;
  });
}

void TVynLookupCombo::BatchChanges(const std::function<void()>& changes) {
  ++fChangeLock;
  RunAndFinish(changes, [this] {
    if (--fChangeLock == 0) ReportChanges();
  });
}

void TVynLookupCombo::ReportChanges() {
  const bool changed = std::exchange(fChanged, false);
  const bool immediate = std::exchange(fExactRow, false) || ChangeDelay == 0;
  const bool due = std::exchange(fChangePending, false) || changed;
  fChangePending = due && !immediate;
  if (changed) Q_EMIT textChanged(text());
  if (due && immediate) Q_EMIT OnChange();
}

void TVynLookupCombo::SetStyle(TVynLookupComboStyle style) {
  if (std::exchange(fStyle, style) == style) return;
  if (style != lcsDropDownList) SetCheckBoxes(false);
  setCursor(style == lcsDropDownList ? Qt::ArrowCursor : Qt::IBeamCursor);
  setProperty(ChosenText, style == lcsDropDownList);
  UpdateKeyValue();
}

bool TVynLookupCombo::CheckBoxes() const {
  return fPopupGrid->Options().Has(tgoCheckboxes);
}

void TVynLookupCombo::SetCheckBoxes(bool checkBoxes) {
  fPopupGrid->SetOption({tgoCheckboxes, tgoMultiSelect}, checkBoxes);
  if (checkBoxes) SetStyle(lcsDropDownList);
}

TVynGridBookmarks* TVynLookupCombo::CheckList() const {
  return fPopupGrid->VynCheckList();
}

void TVynLookupCombo::SetMultiSelectFmt(const QString& format) {
  if (std::exchange(fMultiSelectFmt, format) != format) UpdateEditText();
}

void FreeVynLookup(TVynLookupCombo* combo) {
  const TVynViewPtr view(combo->ListSource());
  combo->SetListSource(nullptr);
}

}  // namespace salvent
