#pragma once

#include "ui/controls/basic/CheckBox.h"

namespace salvent {

/// A check box whose caption breaks into lines where its form is too narrow for it on one, as a dialog on a laptop at
/// 200%; wherever the caption has its room, it looks as any check box. It may be grey as well.
class TWrappedCheckBox : public TKelmaCheckBox {
  Q_OBJECT

public:
  explicit TWrappedCheckBox(const QString& text = {}, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  /// As wide as its longest word, and as high as its caption is at the least width that the form gave it.
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

private:
  /// The size on one line, as a check box has it.
  QSize OneLine() const { return QCheckBox::sizeHint(); }
  /// Its caption's line, or the width that the form has left it.
  int AskedWidth() const;
  /// What the box takes beside its caption: the mark, the gap and the margins.
  QSize Beside() const;
  QString Caption() const;
  /// The height of the caption's lines at that width of the whole.
  int LinesHeight(int width) const;
};

}  // namespace salvent
