#pragma once

#include <array>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemHidden;
class TfrmTransElemPriceBase;
class TfrmTransElemQtyBase;
class TfrmTransElemSettleCode;

/// Converts a swap's price into an annual rate in percent and back. The module of positions installs it.
class ISwapYieldConverter {
public:
  virtual ~ISwapYieldConverter() = default;

  /// The base price and the settlement date may be Null: those of the security then apply. Null when there is none.
  virtual Variant SwapPriceToYield(double price, const Variant& basePrice, const Variant& settleDate,
                                   const TVynRecord* secRow) = 0;
  virtual Variant SwapYieldToPrice(double yield, const Variant& basePrice, const Variant& settleDate,
                                   const TVynRecord* secRow) = 0;
  /// The central bank's rate of the security's face currency, in percent.
  virtual double GetAssetCBRate(const TVynRecord* secRow) = 0;
};

/// Null while none is installed.
inline ISwapYieldConverter* SwapYieldConverter = nullptr;

/// Shows what a swap does to the positions: each leg's amount in the face currency and in the settlement currency,
/// and its price. The base price of the swap may be overridden, and the second leg's amount is checked.
class TfrmTransElemPositionSWAP : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemPositionSWAP(QWidget* owner);

  /// That of a buy/sell dialog, else the one set.
  QChar Direction() const;
  void SetDirection(QChar direction);
  bool BasePriceEditable() const { return fBasePriceEditable; }
  void SetBasePriceEditable(bool editable);
  /// Whether the user's own base price applies.
  bool CustomBasePrice() const;
  /// That of the security; 0 without one.
  double DefaultBasePrice() const;
  TKelmaNumberEdit* BasePriceEdit() const { return edOriginPrice; }

  void InitializeColors() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  bool InputAccepted() const override;
  bool Validate(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void BuySellChanged(QChar direction) override;

  QString ValidationName = "VALUE";

protected:
  void UpdateLabels(bool update);
  void UpdateBasePrice();
  void OriginPriceClick();

  QGroupBox* Positions = Add<QGroupBox>("Positions", "Position changes");
  QGroupBox* Origin = Add<QGroupBox>("Origin", "Origin");
  QLabel* OriginCurrency = Add<QLabel>("OriginCurrency", "Currency:");
  QLabel* laOriginCurrency = Add<QLabel>("laOriginCurrency", "0");
  QLabel* OriginRoubles = Add<QLabel>("OriginRoubles", "Roubles:");
  QLabel* laOriginRoubles = Add<QLabel>("laOriginRoubles", "0");
  QLabel* OriginPrice = Add<QLabel>("OriginPrice", "Price:");
  QLabel* laOriginPrice = Add<QLabel>("laOriginPrice", "0.0000");
  QCheckBox* cbOriginPrice = Add<QCheckBox>("cbOriginPrice");
  TKelmaNumberEdit* edOriginPrice = Add<TKelmaNumberEdit>("edOriginPrice");
  QGroupBox* Effect = Add<QGroupBox>("Effect", "Effect");
  QLabel* EffectCurrency = Add<QLabel>("EffectCurrency", "Currency:");
  QLabel* laEffectCurrency = Add<QLabel>("laEffectCurrency", "0");
  QLabel* EffectRoubles = Add<QLabel>("EffectRoubles", "Roubles:");
  QLabel* laEffectRoubles = Add<QLabel>("laEffectRoubles", "0");
  QLabel* EffectPrice = Add<QLabel>("EffectPrice", "Price:");
  QLabel* laEffectPrice = Add<QLabel>("laEffectPrice", "0.0000");

private:
  QChar fDirection;
  TfrmTransElemPriceBase* fPrice = nullptr;
  TfrmTransElemQtyBase* fQty = nullptr;
  TfrmTransElemHidden* fHidden = nullptr;
  bool fBasePriceEditable = false;
  int fChangeCount = 0;
  TFixed fOrderValue1;
  TFixed fOrderValue2;
};

/// Enters a swap as an annual rate instead of a price, kept in step with the price frame; shows the rate limits
/// that follow from price limits, and the central bank's rate of the face currency.
class TfrmTransElemSwapYield : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemSwapYield(QWidget* owner);

  void ShowLimits(bool visible);
  /// Shows a price limit as a rate.
  void DisplayLimit(bool upper, const Variant& priceLimit);

  TKelmaNumberEdit* YieldEdit() const { return edYield; }

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  void PriceToYield();
  void YieldToPrice();
  void UpdateCurrencyRate(const TVynRecord* secRow);

  QLabel* Yield = Add<QLabel>("Yield", "Rate, %:");
  TKelmaNumberEdit* edYield = Add<TKelmaNumberEdit>("edYield");
  QLabel* Max = Add<QLabel>("Max", "Max:");
  QLabel* lbUpper = Add<QLabel>("lbUpper", "not defined");
  QLabel* Min = Add<QLabel>("Min", "Min:");
  QLabel* lbLower = Add<QLabel>("lbLower");
  QLabel* CurrRate = Add<QLabel>("CurrRate", "Rate (%s):");
  QLabel* lbCurrRate = Add<QLabel>("lbCurrRate");

private:
  void GetYieldParams(Variant& basePrice, Variant& settleDate) const;

  TfrmTransElemPriceBase* fPriceFrame = nullptr;
  TfrmTransElemPositionSWAP* fBasePriceFrame = nullptr;
  TfrmTransElemSettleCode* fSettleCodeFrame = nullptr;
  bool fPriceChanging = false;
  bool fYieldChanging = false;
  QString sNotDefined;
  QString sSavedLowerHint;
  QString sSavedUpperHint;
  QString sSavedCurrRate;
  std::array<Variant, 2> fPriceLimits;
};

/// Shows a number in a text of fixed width: without decimals, then without thousands separators, then with its last
/// digits replaced by "E" and their count, but never fewer than one digit. The hint then has the whole number.
void FitValue(QLabel* text, const QString& value);

}  // namespace salvent
