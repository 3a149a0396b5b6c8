#pragma once

#include <QComboBox>

#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

/// Picks one of the standard colours. It also shows any other colour that it is given.
class TfrmColorBox : public TfrBase {
  Q_OBJECT

public:
  explicit TfrmColorBox(QWidget* owner);

  QRgb Selected() const { return ColorBox->currentData().toUInt(); }
  void SetSelected(QRgb color);

Q_SIGNALS:
  void OnChange();

private:
  void AddColor(QRgb color);

  QComboBox* ColorBox = Add<QComboBox>("ColorBox");
};

}  // namespace salvent
