#pragma once

#include <cstddef>
#include <vector>

#include "risk/calculator/portfolio/Scenarios.h"

namespace salvent {

class TRMAsset;
struct TRMIndividual;

/// The units of a position that settle on one day, by scenario, on which its interest-rate risk is reckoned.
class TRMForecast {
public:
  TRMForecast(const TRMAsset& asset, int shift, std::size_t scenarios)
      : fAsset(&asset), fShift(shift), fUnits(scenarios) {}

  /// Takes one leg of an order or a trade.
  void Handle(const TRMOperation& operation, double delta, TRMUsage usage);
  void Finish() { fNetto = 0; }

  /// Signed as the units are. What settles today has none.
  double PercentRisk(std::size_t scenario, const TRMIndividual* rates) const;

private:
  double Factor(QChar posType) const;

  const TRMAsset* fAsset;
  int fShift;
  std::vector<double> fUnits;  ///< Weighted by their position types, as is fNetto.
  double fNetto = 0;           ///< The orders of the transaction in progress.
};

}  // namespace salvent
