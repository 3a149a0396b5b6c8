#pragma once

#include <QLabel>
#include <QPushButton>

#include "engine/model/KelmaIface.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemByCpPrice;
class TfrmTransElemHidden;
class TfrmTransElemOrderValue;
class TfrmTransElemPriceBase;
class TfrmTransElemQtyBase;
class TfrmTransElemSettleCode;

/// Shows the money value of the order from its quantity and price, and computes the quantity or the price from a
/// value typed in. The value is checked, but is no parameter of its own.
class TfrmTransElemValueBase : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemValueBase(QWidget* owner);

  void SetPriceFrame(TfrmTransElemPriceBase* frame);
  void SetQtyFrame(TfrmTransElemQtyBase* frame);
  void SetHiddenQtyFrame(TfrmTransElemHidden* frame);

  /// Fills the value from the quantity and the price; false when it couldn't.
  bool QuantityToValue();
  void ValueToPrice();
  void ValueToQuantity();

  TKelmaNumberEdit* ValueEdit() const { return edValue; }

  void UpdateActions() override { UpdateEnabledState(); }
  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  bool Validate(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

  TValueCalculationRule CalculationRule = vcrIncludePrice;
  /// Lots added to the quantity in every computation.
  std::int64_t ExtraQuantity = 0;
  QString ValidationName = "VALUE";
  QString PercentValuePrompt;

protected:
  std::int64_t GetExtraQuantity() const;
  double CalcOrderValue(std::int64_t quantity, double price) const;
  QString GetSettleCode() const;
  bool ValidPrice() const { return fPrice && ValidPriceValue(false); }
  bool ValidPriceValue(bool allowZero) const;
  TFixed GetPriceValue() const;

  QLabel* TotalValue = Add<QLabel>("TotalValue", "Value:");
  TKelmaNumberEdit* edValue = Add<TKelmaNumberEdit>("edValue");
  QLabel* Currency = Add<QLabel>("Currency", "Currency: %s");

  bool HasValidPrice = false;
  bool HasValidQty = false;
  bool CanFillPrice = false;
  bool CanFillQty = false;
  bool IsEmptyPrice = false;
  bool IsEmptyQty = false;

private:
  TKelmaNumberEdit* fQty = nullptr;
  TKelmaNumberEdit* fHiddenQty = nullptr;
  TKelmaNumberEdit* fPrice = nullptr;
  TfrmTransElemQtyBase* fQtyFrame = nullptr;
  TfrmTransElemHidden* fHiddenQtyFrame = nullptr;
  TfrmTransElemPriceBase* fPriceFrame = nullptr;
  TfrmTransElemSettleCode* fSettleCodeFrame = nullptr;
  TfrmTransElemOrderValue* fOrderValueFrame = nullptr;
  TfrmTransElemByCpPrice* fByCpPriceFrame = nullptr;
  QString sMoneyValuePrompt;
  QString sCurrencyPrompt;
};

/// The value frame with the button that turns the value into a quantity or into a price, as is still missing.
class TfrmTransElemValue : public TfrmTransElemValueBase {
  Q_OBJECT

public:
  explicit TfrmTransElemValue(QWidget* owner);

  void InitializeColors() override;
  void UpdateEnabledState() override;
  bool EnterPressed(QWidget* focused) override;

protected:
  void ValueToQtyClick();

  QPushButton* ValueToQty = Add<QPushButton>("ValueToQty", "-> qty");

private:
  bool fCalculateValueToPrice = false;
};

}  // namespace salvent
