#include "ui/controls/edits/TimeEdit.h"

#include <utility>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include "ui/toolkit/forms/KeyStroke.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

/// Whatever parts one section from the next as a user types it: any mark, and the letters that the Russian layout
/// has on the keys of ",", "." and ";".
bool IsSeparator(QChar character) {
  return !character.isLetterOrNumber() || QStringView(u"бюжБЮЖ").contains(character);
}

/// A time written with any separators, or as four or six digits; an invalid time for any other text.
QTime ReadTime(const QString& text) {
  static const QRegularExpression parted(R"(^(\d{1,2})\D(\d{1,2})(?:\D(\d{1,2}))?$)");
  static const QRegularExpression digits(R"(^(\d\d)(\d\d)(\d\d)?$)");
  QRegularExpressionMatch match = parted.match(text);
  if (!match.hasMatch()) match = digits.match(text);
  if (!match.hasMatch()) return {};
  return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

}  // namespace

void TTimeEdit::keyPressEvent(QKeyEvent* event) {
  // Shift or AltGr, held for the separator to come, types nothing.
  if (IsModifierKey(event->key())) return QTimeEdit::keyPressEvent(event);
  const TKeyStroke key = TKeyStroke::From(*event);
  const bool movedOn = std::exchange(fMovedOn, false);
  const bool pastes = key.Is(Qt::Key_V, Qt::ControlModifier) || key.Is(Qt::Key_Insert, Qt::ShiftModifier);
  if (pastes && !isReadOnly() && PasteTime()) return event->accept();

  const bool character = key.character.isPrint();
  if (character && IsSeparator(key.character)) {
    if (!movedOn) MoveToNextSection();
    return event->accept();
  }
  const bool digit = character && key.character.isDigit();
  const int section = currentSectionIndex();
  if (digit && !isReadOnly()) SelectTypedSection();
  QTimeEdit::keyPressEvent(event);
  fMovedOn = digit && currentSectionIndex() != section;
}

void TTimeEdit::focusInEvent(QFocusEvent* event) {
  fMovedOn = false;
  QTimeEdit::focusInEvent(event);
}

/// The menu of the text, whose Paste takes a whole time as Ctrl+V does, and the steps of the spin box.
void TTimeEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = lineEdit()->createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* paste = TakePasteAction(lineEdit(), menu)) {
    paste->setEnabled(!isReadOnly() && !QGuiApplication::clipboard()->text().isEmpty());
    connect(paste, &QAction::triggered, this, [this] { Paste(); });
  }
  menu->addSeparator();
  const StepEnabled steps = stepEnabled();
  menu->addAction(QAbstractSpinBox::tr("&Step up"), this, [this] { stepUp(); })
      ->setEnabled(steps.testFlag(StepUpEnabled));
  menu->addAction(QAbstractSpinBox::tr("Step &down"), this, [this] { stepDown(); })
      ->setEnabled(steps.testFlag(StepDownEnabled));
  menu->popup(event->globalPos());
  event->accept();
}

std::vector<TTimeEdit::TSection> TTimeEdit::Sections() const {
  const QString text = lineEdit()->text();
  std::vector<TSection> sections;
  for (int at = 0; at < text.size();) {
    if (!text[at].isDigit()) {
      ++at;
      continue;
    }
    const int start = at;
    while (at < text.size() && text[at].isDigit()) ++at;
    sections.push_back({start, at});
  }
  return sections;
}

/// Qt refuses a digit typed over a selection that spans sections, or into a section that is full.
void TTimeEdit::SelectTypedSection() {
  QLineEdit* line = lineEdit();
  if (line->hasSelectedText() && line->selectedText() == line->text()) setTime(minimumTime());
  const std::vector<TSection> sections = Sections();
  const bool selected = line->hasSelectedText();
  const int from = selected ? line->selectionStart() : line->cursorPosition();
  const int to = selected ? line->selectionEnd() : from;
  for (int index = 0; index < static_cast<int>(sections.size()); ++index) {
    const auto [start, end] = sections[index];
    if (end < from) continue;
    const bool within = from >= start && to <= end;
    const bool full = !selected && end - start >= 2;
    if (!within || full) {
      setCurrentSectionIndex(index);
      line->setSelection(start, end - start);
    }
    return;
  }
}

/// Qt moves on only for the separator that the format writes after the section, so that one is typed for any other.
void TTimeEdit::MoveToNextSection() {
  const std::vector<TSection> sections = Sections();
  const int next = currentSectionIndex() + 1;
  if (next <= 0 || next >= static_cast<int>(sections.size())) return;
  const int end = sections[next - 1].End;
  QKeyEvent separator(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                      lineEdit()->text().mid(end, sections[next].Start - end));
  QTimeEdit::keyPressEvent(&separator);
}

void TTimeEdit::Paste() {
  fMovedOn = false;
  if (!PasteTime()) lineEdit()->paste();
}

/// Qt would insert the pasted text into the section at the caret, which a whole time never fits.
bool TTimeEdit::PasteTime() {
  const QTime time = ReadTime(QGuiApplication::clipboard()->text().trimmed());
  if (!time.isValid()) return false;
  // What the format doesn't show, such as the seconds of "HH:mm", is not kept either.
  setTime(QTime::fromString(time.toString(displayFormat()), displayFormat()));
  selectAll();
  return true;
}

}  // namespace salvent
