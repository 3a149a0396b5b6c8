#pragma once

#include <QCheckBox>

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Marks an order that an administrator enters into a packet as one whose provision is to be calculated; the packet
/// row then carries SYS_ENTRYSTATUS "C". Only administrators see it, and only in packet mode.
class TfrmTransElemCalcProvision : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCalcProvision(QWidget* owner);

  bool Checked() const { return CalcProvision->isChecked(); }

  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void InitializeControls() override;

protected:
  QCheckBox* CalcProvision = Add<QCheckBox>("CalcProvision", "Calculate provision");
};

}  // namespace salvent
