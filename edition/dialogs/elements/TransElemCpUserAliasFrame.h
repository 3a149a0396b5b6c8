#pragma once

#include <QLabel>
#include <QLineEdit>

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// The alias of the user to whom a negotiated deal is addressed, CPUSERALIAS. It is edited while the deal is entered
/// or changed, not while it is accepted or amended.
class TfrmTransElemCpUserAlias : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCpUserAlias(QWidget* owner);

  /// Whether the dialog should show the element: it doesn't accept, and its transaction has the field.
  bool Supported() const;

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

protected:
  QLabel* CpUserAlias = Add<QLabel>("CpUserAlias", "Addressee alias:");
  QLineEdit* edCpUserAlias = Add<QLineEdit>("edCpUserAlias");
};

}  // namespace salvent
