#include "ui/desktop/shell/DefaultGridStyler.h"

#include <QWidget>

#include "ui/desktop/shell/ShellServices.h"

namespace salvent {

TDefaultGridStyler::TDefaultGridStyler(QWidget* grid) : TKelmaGridStyler(grid) {
  if (HasShellServices()) SetScheme(&ShellServices().TableScheme());
  SetTarget(grid);
}

}  // namespace salvent
