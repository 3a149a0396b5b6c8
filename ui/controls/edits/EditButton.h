#pragma once

#include <QAbstractButton>

class QLineEdit;

namespace salvent {

/// A flat arrow button inside an edit, at its right edge. It never takes the focus.
class TEditButton : public QAbstractButton {
public:
  static constexpr int Width = 16;

  TEditButton(QLineEdit* edit, Qt::ArrowType arrow);

  /// The room that an edit's buttons share.
  static QRect Strip(const QLineEdit& edit);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Qt::ArrowType fArrow;
};

}  // namespace salvent
