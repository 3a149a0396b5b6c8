#include "ui/controls/edits/TimeEdit.h"

#include <utility>
#include <vector>

#include <QKeyEvent>
#include <QLineEdit>

namespace salvent {

void TTimeEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool character = typed.size() == 1 && typed[0].isPrint() &&
                         !event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
  const bool digit = character && typed[0].isDigit();
  if (character && !digit && !typed[0].isLetter() && std::exchange(fMovedOn, false)) return event->accept();
  fMovedOn = false;
  const int section = currentSectionIndex();
  if (digit) SelectTypedSection();
  QTimeEdit::keyPressEvent(event);
  fMovedOn = digit && currentSectionIndex() != section;
}

void TTimeEdit::focusInEvent(QFocusEvent* event) {
  fMovedOn = false;
  QTimeEdit::focusInEvent(event);
}

/// Qt refuses a digit typed over a selection that spans sections, or into a section that is full.
void TTimeEdit::SelectTypedSection() {
  QLineEdit* line = lineEdit();
  const QString text = line->text();
  std::vector<std::pair<int, int>> sections;
  for (int at = 0; at < text.size();) {
    if (!text[at].isDigit()) {
      ++at;
      continue;
    }
    const int start = at;
    while (at < text.size() && text[at].isDigit()) ++at;
    sections.emplace_back(start, at);
  }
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

}  // namespace salvent
