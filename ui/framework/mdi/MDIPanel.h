#pragma once

#include <functional>

#include <QWidget>

namespace salvent {

/// The surface of a board or a sheet. It always fills its parent, also while it is hidden.
class TMDIPanel : public QWidget {
  Q_OBJECT

public:
  explicit TMDIPanel(QWidget* parent);

  /// The panel followed its parent's size; `firstSize` when that is the size with which the parent is first shown.
  std::function<void(bool firstSize)> OnResized;

  /// Invalid while the panel paints nothing.
  QColor Color() const { return fColor; }
  void SetColor(const QColor& color);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QColor fColor;
  bool fWasResized;
};

}  // namespace salvent
