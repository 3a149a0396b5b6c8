#pragma once

#include <QComboBox>
#include <QLabel>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Restricts a transaction to a price condition: "=", ">" or "<" a price on the security's step.
class TfrmTransElemCondPrice : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCondPrice(QWidget* owner);

  void InitializeColors() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void SetupFocus() override;
  TPriceInput PriceInput() const override { return {TPriceInput::TKind::Condition, nePrice}; }

  /// A swap's price, or a fixing's of its own, may be negative.
  void SetNegativeAllowed(bool allowed);

  /// The parameter that takes the relation.
  QString ConditionName = "CONDITION";

protected:
  void RelationChanged();

  QLabel* Price = Add<QLabel>("Price", "Price:");
  QComboBox* cbRelation = Add<QComboBox>("cbRelation");
  TKelmaNumberEdit* nePrice = Add<TKelmaNumberEdit>("nePrice");
};

}  // namespace salvent
