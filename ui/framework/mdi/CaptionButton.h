#pragma once

#include <QAbstractButton>

#include "ui/framework/mdi/PanelHeader.h"

namespace salvent {

class TCaptionPanel;

/// The close, maximize or minimize button in a caption panel's header.
class TCaptionButton : public QAbstractButton {
public:
  TCaptionButton(TCaptionPanel* panel, THeaderButton style);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor Background() const;
  QPainterPath Figure() const;
  void PaintTiny(QPainter& painter) const;

  TCaptionPanel* fPanel;
  THeaderButton fStyle;
};

}  // namespace salvent
