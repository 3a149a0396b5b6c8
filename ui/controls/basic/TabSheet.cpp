#include "ui/controls/basic/TabSheet.h"

#include <QTabWidget>

namespace salvent {

TKelmaTabSheet::TKelmaTabSheet(const QString& caption, QWidget* owner) : QWidget(owner) {
  setWindowTitle(caption);
}

QTabWidget* TKelmaTabSheet::TabControl() const {
  // A tab control keeps its pages in a stack of its own.
  return parent() ? qobject_cast<QTabWidget*>(parent()->parent()) : nullptr;
}

}  // namespace salvent
