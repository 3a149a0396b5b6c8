#include "risk/calculator/portfolio/Forecast.h"

#include "risk/calculator/domain/Asset.h"

namespace salvent {

void TRMForecast::Handle(const TRMOperation& operation, double delta, TRMUsage usage) {
  const double weighted = Factor(operation.PosType) * delta;
  if (!operation.IsOrder()) {
    for (double& units : fUnits) units += Applied(weighted, operation.Action());
    return;
  }
  // Only the scenarios of its own side hold the transaction's net quantity.
  const double before = fNetto;
  fNetto += weighted;
  for (std::size_t scenario = 0; scenario < fUnits.size(); ++scenario) {
    const auto share = [&](double netto) { return usage[scenario] == SideOf(netto) ? netto : 0; };
    fUnits[scenario] += Applied(share(fNetto) - share(before), operation.Action());
  }
}

double TRMForecast::PercentRisk(std::size_t scenario, const TRMIndividual* rates) const {
  return fShift < 1 ? 0 : fAsset->Indicatives.GetPercentRisk(fShift, rates, fUnits[scenario]);
}

double TRMForecast::Factor(QChar posType) const {
  if (posType == PosTypeStock) return 0;
  return posType == PosTypeFloating ? fAsset->FloatingRatePercent / 100 : 1;
}

}  // namespace salvent
