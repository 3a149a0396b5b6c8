#include "ui/toolkit/helpers/TextLimit.h"

#include <algorithm>

#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/helpers/InputNote.h"

namespace salvent {
namespace {

/// The length of a QLineEdit that has not been given one.
constexpr int UnlimitedLength = 32767;

/// Whether the user writes the text of the box, and so could mend one that is too long.
bool Written(const QLineEdit* edit) {
  return !edit->isReadOnly() && !edit->property(ChosenText).toBool();
}

/// The characters that count toward the limit: a value typed or pasted with blanks around it keeps them all.
qsizetype ValueLength(const QString& text) {
  return TTextLimit::Value(text).size();
}

}  // namespace

void TTextLimit::Set(QLineEdit* edit, int length) {
  edit->setMaxLength(UnlimitedLength);
  if (TTextLimit* limit = Find(edit)) {
    limit->fLength = length;
    limit->TextChanged();
  } else if (length > 0) {
    new TTextLimit(edit, length);
  }
}

void TTextLimit::SetForSearch(QLineEdit* edit, int length) {
  Set(edit, length);
  if (TTextLimit* limit = Find(edit)) {
    limit->fRefuses = false;
    limit->TextChanged();
  }
}

int TTextLimit::Of(const QLineEdit* edit) {
  const TTextLimit* limit = Find(edit);
  return limit && limit->fLength > 0 ? limit->fLength : edit->maxLength();
}

bool TTextLimit::Exceeded(const QLineEdit* edit) {
  const TTextLimit* limit = Find(edit);
  return Written(edit) && limit && limit->fRefuses && limit->fLength > 0 && ValueLength(edit->text()) > limit->fLength;
}

void TTextLimit::ShowNote(QLineEdit* edit) {
  TInputNote::Of(edit).Show(LengthNote(edit, Of(edit)));
}

TTextLimit::TTextLimit(QLineEdit* edit, int length) : QObject(edit), fEdit(edit), fLength(length) {
  edit->installEventFilter(this);
  Connect(edit, &QLineEdit::textChanged, this, [this] { TextChanged(); });
  TextChanged();
}

TTextLimit* TTextLimit::Find(const QLineEdit* edit) {
  return edit->findChild<TTextLimit*>(QString(), Qt::FindDirectChildrenOnly);
}

/// The user learns at once why the box refuses its text, and sees the note of the limit go once it is right; a note
/// of what else the box takes stays.
void TTextLimit::TextChanged() {
  const bool exceeded = Exceeded(fEdit);
  ShowRefused(fEdit, exceeded);
  if (exceeded) {
    ShowNote(fEdit);
  } else if (TInputNote* note = TInputNote::Find(fEdit)) {
    note->Hide(LengthNote(fEdit, Of(fEdit)));
  }
}

/// A key that would type past the limit is lost, and the note says why.
bool TTextLimit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fEdit) return false;
  const bool chosen = event->type() == QEvent::DynamicPropertyChange &&
                      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == ChosenText;
  if (chosen || event->type() == QEvent::ReadOnlyChange) TextChanged();
  if (event->type() != QEvent::KeyPress || fLength <= 0 || !Written(fEdit)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const QString typed = key->text();
  // As the box itself tells a typed character from a command.
  const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (command || typed.isEmpty() || !std::ranges::all_of(typed, [](QChar character) { return character.isPrint(); }))
    return false;
  // The text that the key would leave, where the blanks around the value cost none of its characters.
  QString after = fEdit->text();
  const int at = fEdit->hasSelectedText() ? fEdit->selectionStart() : fEdit->cursorPosition();
  after.replace(at, fEdit->selectedText().size(), typed);
  if (ValueLength(after) <= fLength) return false;
  ShowNote(fEdit);
  return true;
}

}  // namespace salvent
