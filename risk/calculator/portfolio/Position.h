#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "risk/calculator/domain/PriceRanges.h"
#include "risk/calculator/portfolio/Forecast.h"

namespace salvent {

/// One account's holding of one asset: its collateral, and in each scenario the units that it is due to get or give.
class TRMPosition {
public:
  /// What the position amounts to in one scenario. The risks are signed as the units are.
  struct TState {
    TTuple TotalUnits;
    double FixedAsset = 0;  ///< The collateral that counts.
    double AssetValue = 0;  ///< Its value in the base currency.
    double MarketRisk = 0;
    double SpreadRisk = 0;
    double PercentRisk = 0;
  };

  /// The individual terms and the custom ranges may be null.
  TRMPosition(const TRMAsset& basis, const TRMIndividual* rates, const TRMPriceLevels* customRanges,
              std::size_t scenarios);

  /// Takes one leg of an operation. For an order it returns what the leg adds to the order's value, else 0.
  double Handle(const TRMOperation& operation, double delta, TRMUsage usage, bool withPercentRisk);

  /// Ends a transaction: the next one's orders are not netted against this one's.
  void Finish();

  TState GetState(std::size_t scenario) const;
  double GetCollateral() const { return fCollateral; }
  double GetCollateralPercent() const;

  /// The value of the traded units that have yet to settle.
  double GetUnitsValue() const { return fUnitsValue; }

private:
  struct TUnits {
    TTuple Total;
    std::map<int, double> Dated;  ///< Used in place of Total by a special-delivery asset, whose days don't net.
  };

  /// An amount, and the part of it that is treated as stock.
  struct TWithStock {
    void Add(double delta, bool stock);

    /// The long stock that an asset not accepted as collateral leaves out.
    double LongStock() const { return std::max(std::min(Total, Stock), 0.0); }

    double Total = 0;
    double Stock = 0;
  };

  bool TreatAsStock(const TRMOperation& operation) const;
  double Estimate(const TRMOperation& operation, double delta, bool stock);
  double Effect(bool isOrder) const;
  void HandleOrder(const TRMOperation& operation, double delta, bool stock, TRMUsage usage);
  void AddUnits(TUnits& units, double value, int shift, TRMAction action);

  QChar CoveredSales() const;
  double FixedAsset(double totalUnits) const;
  TRMRisks Risks(const TState& state) const;

  const TRMAsset* fBasis;
  const TRMIndividual* fRates;
  const TRMPriceLevels* fCustomRanges;
  bool fAccepted;  ///< As collateral.

  double fCollateral = 0;
  double fUnitsValue = 0;
  std::vector<TUnits> fUnits;  ///< By scenario.
  std::map<int, TRMForecast> fForecasts;

  TWithStock fEstimNetto;    ///< The units of all operations so far, withdrawals included.
  TWithStock fEstimation;    ///< The value of those of the transaction in progress.
  TWithStock fRunningNetto;  ///< The units of its orders.
};

}  // namespace salvent
