#pragma once

#include <QChar>
#include <Qt>

class QKeyEvent;

namespace salvent {

/// A key press as forms see it: either a typed character or a shortcut, never both.
struct TKeyStroke {
  static TKeyStroke From(const QKeyEvent& event);

  /// The keypad's Enter counts as Return.
  bool Is(Qt::Key otherKey, Qt::KeyboardModifiers otherModifiers = {}) const {
    return key == otherKey && modifiers == otherModifiers;
  }

  int key = 0;
  QChar character;
  Qt::KeyboardModifiers modifiers;
};

/// The Latin key that lies where a letter of the Russian layout does, so that Ctrl+C is Ctrl+C while the keyboard
/// types Cyrillic; any other key as it is.
int LatinKeyOf(int key);

/// Shift, Ctrl, Alt, AltGr or Meta, which type nothing by themselves.
bool IsModifierKey(int key);

/// Whether A was pressed with Ctrl held, whatever else is.
inline bool CtrlAPressed(int key, Qt::KeyboardModifiers modifiers) {
  return key == Qt::Key_A && modifiers.testFlag(Qt::ControlModifier);
}

}  // namespace salvent
