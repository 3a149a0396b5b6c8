#include "ui/framework/menus/ToolbarManager.h"

#include <QWidget>

#include "platform/Exceptions.h"

namespace salvent {

void TToolbarManager::Register(const QWidget* toolbar, const TToolbarProperties& properties) {
  if (fToolbars.contains(toolbar)) throw EListError("Duplicates not allowed");
  fToolbars.insert(toolbar, properties);
}

}  // namespace salvent
