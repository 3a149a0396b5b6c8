#pragma once

#include <functional>
#include <span>

#include <QLabel>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemByCpPrice;
class TfrmTransElemMktLimit;
class TfrmTransElemOrderValue;
class TfrmTransElemSettleCode;
class TfrmTransElemWaPrice;
class TfrmTransElemYield;

/// Edits the price of a transaction on the security's step, checks it, and gives way to whatever replaces it: a
/// market order, an order at the average price or the counterparty's, a price that follows from a yield or a value.
class TfrmTransElemPriceBase : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemPriceBase(QWidget* owner);

  bool NegativeAllowed() const;
  /// Whether the price may be below 0. The dialogs whose security decides RequireValue set it after RequireValue, and
  /// the least price follows both.
  void SetNegativeAllowed(bool allowed);
  /// Whether the dialog's market/limit frame has that order type.
  bool IsOrderType(QChar type) const;
  /// Lays the edit out for the security's step. A change of the order type rounds a price off the step; a change of
  /// security empties it.
  void UpdateMinStep(bool isChange);
  /// Whether the price is not to be entered now.
  bool IsDisabled() const;
  /// Of one security for a quantity of 0 or less.
  double GetAccruedInt(double quantity) const;

  TKelmaNumberEdit* PriceEdit() const { return edPrice; }

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  bool InputAccepted() const override;
  bool Validate(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  TPriceInput PriceInput() const override { return {TPriceInput::TKind::Price, edPrice}; }

  QString ValueParamName = "PRICE";
  QString ValidationName = "PRICE";
  /// Shows a zero as an empty edit.
  bool ZeroEmpty = false;
  QString MoneyPricePrompt;
  QString PercentPricePrompt;
  QString FloatingRatePrompt;

protected:
  bool NeedOfficialMinStep() const override;
  bool OnMarket(TVynMarketType market) const;
  /// Whether a price of 0 goes: a market order's on the markets where it keeps its price, or one that may be negative.
  bool ZeroTaken() const;
  /// Refuses a 0 where it doesn't go, with the range of the prices that do.
  void UpdateLeast();
  /// The settlement code that the dialog chose, if it has a frame for one.
  QString SettleCode() const;
  /// Lays out the edit, with what goes beside it, above the given rows.
  void LayOut(const TLayoutItem& beside, const TLayoutItems& below = {});

  QLabel* Price = Add<QLabel>("Price", "Price:");
  TKelmaNumberEdit* edPrice = Add<TKelmaNumberEdit>("edPrice");

  TfrmTransElemMktLimit* fMarketLimitFrame = nullptr;
  TfrmTransElemWaPrice* fWaPriceFrame = nullptr;
  TfrmTransElemByCpPrice* fByCpPriceFrame = nullptr;
  /// The frame whose yield gives the price.
  TfrmTransElemYield* fYieldFrame = nullptr;
  TfrmTransElemOrderValue* fOrderValueFrame = nullptr;
  TfrmTransElemSettleCode* SettleCodeFrame = nullptr;

private:
  int fPriceLength = 0;
};

/// The price with a line beneath it: the accrued interest of a bond priced in percent, or the price band of a
/// futures or commodity security.
class TfrmTransElemPriceBaseA : public TfrmTransElemPriceBase {
  Q_OBJECT

public:
  using TOnFormatPrices = std::function<QString(const TVynRecord* secRow, std::span<const double> prices)>;

  explicit TfrmTransElemPriceBaseA(QWidget* owner);

  void InitializeColors() override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void SecurityModified() override;

  QString AccruedPrompt;
  /// Formats one price, or a range between two.
  TOnFormatPrices OnFormatPrices;

protected:
  virtual void RefreshPriceInfo();

  QLabel* Accrued = Add<QLabel>("Accrued", "Accrued");

private:
  QString fPricePrompt;
};

}  // namespace salvent
