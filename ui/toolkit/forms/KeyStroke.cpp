#include "ui/toolkit/forms/KeyStroke.h"

#include <QKeyEvent>

namespace salvent {

int LatinKeyOf(int key) {
  // The keys of the standard Russian layout, from А to Я.
  static constexpr char latin[] = "F,DULT;PBQRKVYJGHCNEA[WXIO]SM'.Z";
  if (key < 0 || key > 0xFFFF) return key;
  const char32_t letter = QChar::toUpper(char32_t(key));
  if (letter >= U'А' && letter <= U'Я') return latin[letter - U'А'];
  if (letter == U'Ё') return Qt::Key_QuoteLeft;
  return key;
}

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr;
}

TKeyStroke TKeyStroke::From(const QKeyEvent& event) {
  constexpr Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::MetaModifier;

  TKeyStroke stroke{.key = event.key() == Qt::Key_Enter ? Qt::Key_Return : event.key(),
                    .character = event.text().isEmpty() ? QChar() : event.text().front(),
                    .modifiers = event.modifiers() & (commands | Qt::AltModifier | Qt::ShiftModifier)};
  if (stroke.key == Qt::Key_Control && !stroke.modifiers && event.type() == QEvent::KeyPress) {
    stroke.modifiers = Qt::ControlModifier;
  }
  // Alt with a digit types nothing: it chooses a sheet.
  const bool typed = stroke.character >= u' ' && !stroke.character.isDigit();
  if (typed && !(stroke.modifiers & commands)) stroke.modifiers &= ~Qt::AltModifier;
  if (stroke.key != 0 && (stroke.modifiers & (commands | Qt::AltModifier))) stroke.character = QChar();
  if (stroke.modifiers & commands) stroke.key = LatinKeyOf(stroke.key);
  return stroke;
}

}  // namespace salvent
