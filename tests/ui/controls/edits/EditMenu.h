#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>

namespace test {

/// Opens a box's context menu as a right click does and chooses its Paste; false when no menu came up.
inline bool PasteFromMenu(QWidget& edit) {
  QContextMenuEvent click(QContextMenuEvent::Mouse, edit.rect().center(), edit.mapToGlobal(QPoint()));
  QApplication::sendEvent(&edit, &click);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;
  // Qt's own menu of a plain box names no command: its Paste is found by its text.
  QAction* paste = menu->findChild<QAction*>("Paste");
  for (QAction* action : menu->actions()) {
    if (!paste && action->text().remove(u'&').startsWith("Paste")) paste = action;
  }
  if (!paste) return false;
  paste->trigger();
  menu->close();
  return true;
}

}  // namespace test
