#pragma once

#include <QColor>
#include <QWidget>

namespace salvent {

/// A translucent shade over a control, which takes the mouse in its place. The control owns it.
class TShadowPanel : public QWidget {
  Q_OBJECT

public:
  /// `alpha` goes from 0 (invisible) to 255 (opaque).
  TShadowPanel(QWidget* target, int alpha, const QColor& color);

  /// Covers the target inside its margins. The panel does so by itself when the target is resized.
  void UpdateShadow();

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QColor fBlendColor;
};

}  // namespace salvent
