#pragma once

#include <functional>
#include <vector>

#include <QStringList>

#include "platform/Variant.h"
#include "store/model/VynPointer.h"
#include "store/types/VynTypes.h"
#include "store/views/VynViewLink.h"
#include "ui/controls/edits/WheelSteps.h"
#include "ui/controls/lookup/ComboEdit.h"
#include "ui/toolkit/forms/KeyStroke.h"

namespace salvent {

class TVynGrid;
class TVynGridBookmarks;
class TVynPopupGrid;

enum class TVynLookupComboStyle {
  lcsDropDown,      ///< A text that matches no row is the value itself.
  lcsDropDownList,  ///< Only rows can be chosen; typing searches for one.
};
using enum TVynLookupComboStyle;

enum class TDropDownAlign { daLeft, daRight, daCenter };
using enum TDropDownAlign;

/// Picks one row of a store view, or in check-box mode several, from a drop-down grid or by typing.
///
/// textChanged (and so WhenChanged) is the change-tracking event: it comes once for each change of the text or the
/// chosen row, when both are settled, whatever the change delay. The prompt is the placeholder text.
class TVynLookupCombo : public TCustomKelmaComboEdit {
  Q_OBJECT

public:
  explicit TVynLookupCombo(QWidget* parent = nullptr);
  ~TVynLookupCombo() override;

  // The list. A name that the view's table lacks throws, and leaves the list inactive.

  TVynView* ListSource() const { return fListLink.View(); }
  /// A view that stays its owner's, and may be destroyed first; or null.
  void SetListSource(TVynView* view);
  /// A view that the combo frees, when it gets another or is destroyed: `SetListSource(table->Select(...))`.
  void SetListSource(TVynViewPtr view);
  const QString& KeyField() const { return fKeyField; }
  void SetKeyField(const QString& field);
  /// Separated by ";". The key field when there are none.
  const QString& ListFields() const { return fListFields; }
  void SetListFields(const QString& fields);
  /// The captions of the list fields, separated by ";".
  void SetListLabels(const QString& labels);

  // The choice.

  /// Empty while no row is chosen.
  Variant KeyValue() const { return fRowIndex >= 0 ? fKeyValue : Variant(); }
  /// A value whose row the list lacks yet is chosen when the row comes in, unless another choice comes first.
  void SetKeyValue(const Variant& value);
  /// The combo waits for the row of the value that it was given.
  bool AwaitsRow() const { return !fAwaitedKey.IsEmpty(); }
  /// The key value; without a row, the typed text.
  Variant Value() const;
  void SetValue(const Variant& value) { SetKeyValue(value); }
  /// Chooses as the user's typing does: without selecting the text, and subject to the change delay.
  void SelectValue(const Variant& value);
  /// -1 for none. The row stays on its record while the list changes.
  int RowIndex() const { return fRowIndex; }
  TVynRecord* CurrentRow() const;
  /// Whether SelectValue is running.
  bool Selecting() const { return fSelecting; }
  QString Text() const { return text(); }
  /// Shows a text without choosing a row.
  void SetText(const QString& newText);
  /// Finds the key value's row and builds the text again; needed after changing the check list directly.
  void UpdateKeyValue();
  /// The texts that the rows of the list show, in its order.
  QStringList ListTexts() const;
  /// Chooses the row with this display text, or the first that begins with it.
  bool LocateStr(const QString& wanted, bool partial, bool keepCaret);
  /// Makes several changes that are reported as one.
  void BatchChanges(const std::function<void()>& changes);

  TVynLookupComboStyle Style() const { return fStyle; }
  void SetStyle(TVynLookupComboStyle style);
  bool CheckBoxes() const;
  /// Also makes the style lcsDropDownList.
  void SetCheckBoxes(bool checkBoxes);
  /// Null without check boxes.
  TVynGridBookmarks* CheckList() const;
  /// The text for several checked rows, such as "< selected: %d >".
  void SetMultiSelectFmt(const QString& format);

  // The drop-down.

  bool IsDropped() const override { return fIsDropped; }
  void DropDown() override;
  void CloseUp(bool accept) override;
  TVynGrid* PopupGrid() const;
  bool ColumnsHeader() const;
  void SetColumnsHeader(bool visible);
  bool Sortable() const;
  void SetSortable(bool sortable);
  /// Kept for the owner: the drop-down is as high as its rows need, up to a limit.
  int DropDownCount() const;
  void SetDropDownCount(int count);

  /// The list field that gives the text; negative for all of them. Set it before the list.
  int ListIndex = 0;
  /// The drop-down count grows to the number of rows.
  bool AutoDropDownCount = false;
  /// In pixels; 0 is the combo's width, and a negative one what the columns need, if that is more.
  int DropDownWidth = -1;
  TDropDownAlign DropDownAlign = daLeft;
  /// A click on the text of an lcsDropDownList combo opens the list.
  bool AutoDropDown = true;
  /// Numbers are shown at the right.
  bool AutoAlignment = true;
  /// A typed text that is no display text is tried as a key.
  bool LocateKeys = true;
  /// Numbers keep their thousands separators.
  bool Thousands = false;
  /// Typed letters become capitals, and are searched as such.
  bool UpperCase = false;
  /// When not 0, OnChange for typing, arrows and the wheel waits for the next explicit choice.
  unsigned ChangeDelay = 0;
  /// Set by every update of the key value; never cleared by the combo.
  bool Modified = false;
  /// Gets a key before the combo acts on it. True consumes it.
  std::function<bool(const TKeyStroke& key)> OnKeyDown;

Q_SIGNALS:
  void OnChange();
  void OnDropDown();
  void OnCloseUp(bool accept);
  void OnDblClick();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  friend TVynPopupGrid;

  void HandleListEvent(const TVynEvent& event);
  void FollowRecord(const TVynEvent& event);
  void ChooseAwaitedRow();
  void UpdateListInfo();
  void ResolveColumns();
  void UpdateAlignment();
  int ListCount() const;
  bool ListActive() const { return fKeyColumn.get() != nullptr; }
  TVynColumn* ListColumn() const;
  int FindRow(const Variant& value, const TVynColumn* column, TVynLocateOptions options) const;
  Variant KeyAt(int row) const;
  int LocateChosenRow() const;
  void UpdateRowIndex();
  void SelectRow(int row);
  void UpdateEditText();
  QString RowText(const TVynRecord* row) const;
  QString CheckedText() const;
  void ReportChanges();

  bool HandleKey(QKeyEvent& event);
  bool HandleListKey(QKeyEvent& event);
  bool HandleListStyleKey(const QKeyEvent& event);
  void StepChoice(int step);
  void TypeText(const QString& typed);
  void EraseTyped(bool backspace);
  void EditAndLocate(const std::function<void()>& edit, bool complete);
  QString TypedPrefix() const;
  void SelectTail(int start);
  void SelectWholeText();
  QRect PopupBounds() const;
  int FirstPopupRow() const;

  TVynLookupComboStyle fStyle = lcsDropDown;
  QString fKeyField, fListFields, fListLabels, fMultiSelectFmt;
  int fDropDownCount = 8;
  TVynViewPtr fOwnedView;
  TVynViewHandler fListLink;
  TVynPointer<TVynColumn> fKeyColumn;  ///< Null while the list is inactive.
  std::vector<TVynPointer<TVynColumn>> fColumnList;
  TVynPopupGrid* fPopupGrid;
  bool fIsDropped = false;
  TWheelSteps fWheel;

  Variant fKeyValue;    ///< In lcsDropDown it may be a typed text.
  Variant fRowKey;      ///< The key as the chosen record holds it.
  Variant fAwaitedKey;  ///< Given to SetKeyValue before the list had its row.
  int fRowIndex = -1;
  int fRowIndexHint = -1;  ///< The row that the next search tries first.
  bool fSelecting = false;
  bool fUpdating = false;       ///< The list is being rebuilt, so rows can't be compared.
  bool fKeyUnassigned = false;  ///< The key value isn't looked up.

  int fChangeLock = 0;
  bool fChanged = false;        ///< In the open batch.
  bool fChangePending = false;  ///< Held back by the change delay.
  bool fExactRow = false;       ///< The change in progress is an explicit choice.
};

/// Detaches the combo's view and frees it.
void FreeVynLookup(TVynLookupCombo* combo);

}  // namespace salvent
