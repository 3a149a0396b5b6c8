#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include "store/VynData.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/lookup/PopupGrid.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {

bool TVynLookupCombo::LocateStr(const QString& wanted, bool partial, bool keepCaret) {
  if (!ListActive() || !ListColumn() || CheckBoxes()) return false;
  TVynLocateOptions options;
  options.Set(loNoCase, !UpperCase);
  options.Set(loPartial, partial);
  const int row = FindRow(wanted, ListColumn(), options);
  const int caret = static_cast<int>(TypedPrefix().size());

  BatchChanges([&] {
    if (row >= 0) {
      SelectRow(row);
      SelectTail(keepCaret ? caret : static_cast<int>(wanted.size()));
    } else if (fStyle == lcsDropDown) {
      const QScopedValueRollback unassigned(fKeyUnassigned, !LocateKeys);
      const QString typed = text();
      // A key typed or pasted with blanks around it stands for its row all the same.
      const QString key = typed.trimmed();
      SelectValue(key != typed && LocateKeys && FindRow(key, fKeyColumn, {}) >= 0 ? key : typed);
      if (text() != typed) SelectTail(static_cast<int>(text().size()));
    }
  });
  return row >= 0 || (fStyle == lcsDropDown && fRowIndex >= 0);
}

/// Selects from the end of the text back to `start`, where the caret stays.
void TVynLookupCombo::SelectTail(int start) {
  const int length = static_cast<int>(text().size());
  start < length ? setSelection(length, start - length) : setCursorPosition(length);
}

void TVynLookupCombo::SelectWholeText() {
  hasFocus() ? SelectTail(0) : setCursorPosition(0);
}

QString TVynLookupCombo::TypedPrefix() const {
  return text().left(hasSelectedText() ? selectionStart() : cursorPosition());
}

void TVynLookupCombo::keyPressEvent(QKeyEvent* event) {
  Guarded([&] {
    if (HandleKey(*event)) {
      event->accept();
    } else {
      EditAndLocate([&] { QLineEdit::keyPressEvent(event); }, false);
    }
  });
}

/// False leaves the key to the edit, and then to the form.
bool TVynLookupCombo::HandleKey(QKeyEvent& event) {
  const TKeyStroke key = TKeyStroke::From(event);
  if (fIsDropped && (key.key == Qt::Key_Return || key.key == Qt::Key_Escape)) {
    CloseUp(key.key == Qt::Key_Return && fPopupGrid->Current().y() >= 0);
    return true;
  }
  if (OnKeyDown && OnKeyDown(HandlerStroke(event))) return true;
  if (IsToggleKey(event)) {
    ToggleList();
    return true;
  }
  if (isReadOnly()) return false;
  if (ListActive() && HandleListKey(event)) return true;

  if (key.character.isPrint()) {
    TypeText(key.character);
    return true;
  }
  return fStyle == lcsDropDownList && HandleListStyleKey(event);
}

bool TVynLookupCombo::HandleListKey(QKeyEvent& event) {
  const bool upOrDown = event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
  if (upOrDown && !fIsDropped && !CheckBoxes()) {
    StepChoice(event.key() == Qt::Key_Up ? -1 : 1);
    return true;
  }
  if (!fIsDropped) return false;
  if (event.matches(QKeySequence::Copy)) {
    fPopupGrid->CopyToClipboard(false, false);
    return true;
  }
  fPopupGrid->TakeKey(event);
  return upOrDown;
}

/// The text is always a row's, so no key edits it directly.
bool TVynLookupCombo::HandleListStyleKey(const QKeyEvent& event) {
  const int key = event.key();
  if (event.matches(QKeySequence::Paste)) {
    if (QString pasted; ClipboardPaste(pasted)) TypeText(pasted);
  } else if (event.matches(QKeySequence::Cut)) {
    copy();
  } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    EraseTyped(key == Qt::Key_Backspace);
  } else if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right) {
    return !TKeyStroke::From(event).Is(static_cast<Qt::Key>(key), Qt::ShiftModifier) || fKeyValue.IsEmpty();
  } else {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
  }
  return true;
}

void TVynLookupCombo::StepChoice(int step) {
  const int row = fRowIndex < 0 ? 0 : fRowIndex + step;
  if (row < 0 || row >= ListCount()) return;
  SelectRow(row);
  SelectWholeText();
}

void TVynLookupCombo::TypeText(const QString& typed) {
  const QString cased = UpperCase ? typed.toUpper() : typed;
  if (fStyle == lcsDropDownList) {
    LocateStr(TypedPrefix() + cased, true, false);
  } else {
    EditAndLocate([&] { insert(cased); }, TypedPrefix().size() + selectionLength() == text().size());
  }
}

void TVynLookupCombo::EraseTyped(bool backspace) {
  QString prefix = TypedPrefix();
  if (backspace) prefix.chop(1);
  if (prefix.isEmpty()) {
    SelectValue({});
  } else {
    LocateStr(prefix, true, false);
  }
}

/// Lets Qt edit the text, then finds the row for it: the first that it begins when `complete`, or else an equal one.
void TVynLookupCombo::EditAndLocate(const std::function<void()>& edit, bool complete) {
  const QString before = text();
  BatchChanges([&] {
    {
      const QSignalBlocker quiet(this);
      edit();
    }
    if (text() == before && !complete) return;
    if (fStyle == lcsDropDownList) {
      const QScopedValueRollback noChange(fChanged);
      return SetText(before);
    }
    fChanged = fChanged || text() != before;
    if (ListActive()) {
      LocateStr(text(), complete, !complete);
    } else {
      SelectValue(text());
    }
  });
}

void TVynLookupCombo::inputMethodEvent(QInputMethodEvent* event) {
  if (!isReadOnly() && !event->commitString().isEmpty()) Guarded([&] { TypeText(event->commitString()); });
}

void TVynLookupCombo::mousePressEvent(QMouseEvent* event) {
  if (fStyle == lcsDropDown) return QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && (fIsDropped || AutoDropDown)) Guarded([this] { ToggleList(); });
}

void TVynLookupCombo::mouseMoveEvent(QMouseEvent* event) {
  if (fStyle == lcsDropDown) QLineEdit::mouseMoveEvent(event);
}

void TVynLookupCombo::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes.
  Guarded([&] { EditAndLocate([&] { QLineEdit::mouseReleaseEvent(event); }, false); });
}

void TVynLookupCombo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (fStyle == lcsDropDown) QLineEdit::mouseDoubleClickEvent(event);
  Q_EMIT OnDblClick();
}

void TVynLookupCombo::wheelEvent(QWheelEvent* event) {
  event->setAccepted(hasFocus());
  if (!hasFocus()) return;
  if (fIsDropped) {
    QApplication::sendEvent(fPopupGrid->viewport(), event);
  } else if (const int steps = fWheel.Steps(*event)) {
    QKeyEvent arrow(QEvent::KeyPress, steps > 0 ? Qt::Key_Up : Qt::Key_Down, {});
    keyPressEvent(&arrow);
  }
}

void TVynLookupCombo::contextMenuEvent(QContextMenuEvent* event) {
  if (fStyle == lcsDropDownList) return;
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  Connect(menu, &QMenu::triggered, this, [this, before = text()] {
    if (text() != before) LocateStr(text(), false, true);
  });
  menu->popup(event->globalPos());
}

void TVynLookupCombo::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::PopupFocusReason) SelectWholeText();
}

}  // namespace salvent
