#pragma once

#include <QLabel>
#include <QRadioButton>

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Edits a transaction's direction, and tints its dialog to match.
class TfrmTransElemBuySell : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemBuySell(QWidget* owner);

  /// "B", "S", or a blank while neither is checked.
  QChar Direction() const;
  bool CanToggle() const;
  void Toggle();

  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

  /// Leaves the dialog's colour alone.
  bool DontColorize = false;

protected:
  void IndicateBuySell();

  QLabel* Operation = Add<QLabel>("Operation", "Operation:");
  QWidget* BuySell = Add<QWidget>("BuySell");
  QRadioButton* OptionBuy = Add<QRadioButton>("OptionBuy", "Buy");
  QRadioButton* OptionSell = Add<QRadioButton>("OptionSell", "Sell");
};

}  // namespace salvent
