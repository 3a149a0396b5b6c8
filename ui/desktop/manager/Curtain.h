#pragma once

#include <QPointer>

#include "foundation/prompts/ProgressIndicator.h"
#include "ui/framework/mdi/MDIPanel.h"

namespace salvent {

/// Hides the desktop for as long as it lives, while many windows open or close.
class TCurtain {
public:
  /// Shows a progress when `count` is positive.
  TCurtain(QWidget* desktop, const QColor& color, int count);
  ~TCurtain();
  Q_DISABLE_COPY_MOVE(TCurtain)

  void Step() { fProgress.Step(); }

private:
  QPointer<TMDIPanel> fPanel;
  Qt::CursorShape fSavedCursor;
  TProgressScope fProgress;
};

}  // namespace salvent
