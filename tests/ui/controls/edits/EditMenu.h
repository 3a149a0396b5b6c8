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
  menu->findChild<QAction*>("Paste")->trigger();
  menu->close();
  return true;
}

}  // namespace test
