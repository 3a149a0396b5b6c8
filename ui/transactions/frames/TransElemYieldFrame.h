#pragma once

#include <QLabel>
#include <QTimer>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemByCpPrice;
class TfrmTransElemMktLimit;
class TfrmTransElemOrderValue;
class TfrmTransElemPriceBase;
class TfrmTransElemSettleCode;
class TfrmTransElemWaPrice;
class TKelmaJob;

/// Takes the yield of a bond quoted in percent instead of its price, and shows the matching price, or the yield of a
/// typed price, as the other edit's prompt. The engine's YIELD table answers the conversions, which it keeps.
class TfrmTransElemYield : public TfrmBaseTransElem {
  Q_OBJECT

public:
  enum class TConversionType { cvPriceToYield, cvYieldToPrice };

  explicit TfrmTransElemYield(QWidget* owner);

  bool IsDisabled() const;
  TKelmaNumberEdit* YieldEdit() const { return edYield; }

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  bool InputAccepted() const override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  TPriceInput PriceInput() const override { return {TPriceInput::TKind::Yield, edYield}; }

  QString ValueParamName = "PRICE";

protected:
  /// Converts 200 ms after the last change, and clears the prompts after 500 ms unless an answer came.
  void UpdateYield();
  void ConvertValues();
  void ConvertValue(TFixed value, TConversionType type);
  bool FindYield(const TVynParams& params, QString& yieldText, QString& priceText);
  void YieldLoaded(TKelmaJob& job);
  void ShowYield(const QString& yieldText, const QString& priceText);
  void ClearYield();

  QLabel* Yield = Add<QLabel>("Yield", "Yield, %:");
  TKelmaNumberEdit* edYield = Add<TKelmaNumberEdit>("edYield");

private:
  bool AllowedSecurity() const;
  bool OnMarket(TVynMarketType market) const;
  void BeforeConvert();

  bool fFrameDisabled = false;
  TfrmTransElemMktLimit* fMarketLimitFrame = nullptr;
  TfrmTransElemWaPrice* fWaPriceFrame = nullptr;
  TfrmTransElemByCpPrice* fByCpPriceFrame = nullptr;
  TfrmTransElemPriceBase* fPriceFrame = nullptr;
  TfrmTransElemOrderValue* fOrderValueFrame = nullptr;
  TfrmTransElemSettleCode* fSettleCodeFrame = nullptr;
  QTimer* fClearTimer = Add<QTimer>("ClearTimer");
  QTimer* fUpdateTimer = Add<QTimer>("UpdateTimer");
  TVynTable* fYieldTable = nullptr;
  int fYieldRequest = 0;
  bool fLocked = false;
};

}  // namespace salvent
