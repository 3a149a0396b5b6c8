#include "ui/desktop/manager/Curtain.h"

#include "ui/toolkit/helpers/Screen.h"

namespace salvent {

TCurtain::TCurtain(QWidget* desktop, const QColor& color, int count)
    : fPanel(new TMDIPanel(desktop)),
      fSavedCursor(SetScreenCursor(Qt::BusyCursor)),
      fProgress(count > 0 ? FindProgress(desktop) : nullptr, {}, count) {
  fPanel->SetColor(color.isValid() ? color : desktop->palette().color(QPalette::Window));
  fPanel->show();
}

TCurtain::~TCurtain() {
  delete fPanel;
  SetScreenCursor(fSavedCursor);
}

}  // namespace salvent
