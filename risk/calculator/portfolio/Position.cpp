#include "risk/calculator/portfolio/Position.h"

#include <ranges>

#include "risk/calculator/domain/Asset.h"
#include "risk/calculator/domain/Individuals.h"

namespace salvent {
namespace {

bool IsAccepted(const TRMAsset& asset, const TRMIndividual* rates) {
  if (asset.IsSpecialDelivery()) return false;
  return rates && rates->IsCollateralActive ? rates->IsCollateral : asset.IsCollateral;
}

double LargerInSize(double a, double b) {
  return std::abs(a) > std::abs(b) ? a : b;
}

}  // namespace

void TRMPosition::TWithStock::Add(double delta, bool stock) {
  Total += delta;
  if (stock) Stock += delta;
}

TRMPosition::TRMPosition(const TRMAsset& basis, const TRMIndividual* rates, const TRMPriceLevels* customRanges,
                         std::size_t scenarios)
    : fBasis(&basis),
      fRates(rates),
      fCustomRanges(customRanges),
      fAccepted(IsAccepted(basis, rates)),
      fUnits(scenarios) {}

double TRMPosition::Handle(const TRMOperation& operation, double delta, TRMUsage usage, bool withPercentRisk) {
  if (delta == 0) return 0;
  const double deposit = fBasis->IsSpecialDelivery() ? 0 : delta;
  if (operation.Command == cmAddCollateral) {
    fCollateral += deposit;
    return 0;
  }

  const bool stock = TreatAsStock(operation);
  const double value = Estimate(operation, delta, stock);
  if (operation.IsOrder()) {
    HandleOrder(operation, delta, stock, usage);
  } else if (stock) {
    delta = deposit;
    fCollateral += Applied(delta, operation.Action());
  } else {
    fUnitsValue += Applied(value, operation.Action());
    for (TUnits& units : fUnits) AddUnits(units, delta, operation.Shift, operation.Action());
  }

  if (withPercentRisk) {
    const auto forecast = fForecasts.try_emplace(operation.Shift, *fBasis, operation.Shift, fUnits.size()).first;
    forecast->second.Handle(operation, delta, usage);
  }
  return operation.IsOrder() ? value : 0;
}

void TRMPosition::Finish() {
  fRunningNetto = fEstimation = {};
  for (TRMForecast& forecast : std::views::values(fForecasts)) forecast.Finish();
}

bool TRMPosition::TreatAsStock(const TRMOperation& operation) const {
  if (operation.PosType == PosTypeStock) return true;
  if (operation.Shift != 0) return false;
  return !operation.Options.Has(opCentralClearing) ||
         (!fAccepted && fBasis->IsCurrency() && fBasis->SpecialDelivery != u'P');
}

double TRMPosition::Estimate(const TRMOperation& operation, double delta, bool stock) {
  const double before = Effect(operation.IsOrder());
  const bool discounted = operation.IsOrder() && !operation.Options.Has(opCentralClearing);
  const double factor = discounted ? std::min(GetCollateralPercent(), 100.0) / 100 : 1;
  fEstimNetto.Add(delta, stock);
  fEstimation.Add(fBasis->ComputeValue(operation.Shift, delta, factor), stock);
  return Effect(operation.IsOrder()) - before;
}

double TRMPosition::Effect(bool isOrder) const {
  const double worthless = isOrder && !fAccepted ? fEstimNetto.LongStock() : 0;
  return fEstimation.Total - (worthless > 0 ? worthless / fEstimNetto.Stock * fEstimation.Stock : 0);
}

void TRMPosition::HandleOrder(const TRMOperation& operation, double delta, bool stock, TRMUsage usage) {
  // Only the scenarios of its own side hold the transaction's net quantity.
  const auto applyNetto = [&](TRMAction action) {
    const double netto = fRunningNetto.Total - (fAccepted ? 0 : fRunningNetto.LongStock());
    for (std::size_t scenario = 0; scenario < fUnits.size(); ++scenario) {
      if (usage[scenario] == SideOf(netto)) AddUnits(fUnits[scenario], netto, operation.Shift, action);
    }
  };
  applyNetto(Opposite(operation.Action()));
  fRunningNetto.Add(delta, stock);
  applyNetto(operation.Action());
  if (fBasis->IsSpecialDelivery()) fRunningNetto = {};
}

void TRMPosition::AddUnits(TUnits& units, double value, int shift, TRMAction action) {
  if (fBasis->IsSpecialDelivery()) {
    units.Dated[shift] += Applied(value, action);
  } else {
    units.Total.Update(value, action);
  }
}

TRMPosition::TState TRMPosition::GetState(std::size_t scenario) const {
  const TUnits& units = fUnits.at(scenario);
  TState state{.TotalUnits = units.Total};
  for (const double dated : std::views::values(units.Dated)) state.TotalUnits.Update(dated);

  state.FixedAsset = FixedAsset(state.TotalUnits.Total());
  const TRMRisks risks = Risks(state);
  state.MarketRisk = risks.MarketRisk;
  state.SpreadRisk = risks.SpreadRisk;
  // In this mode collateral covers the risk of a sale, but has no value.
  if (CoveredSales() == u'P') state.FixedAsset = std::min(state.FixedAsset, 0.0);
  state.AssetValue = fBasis->ComputeValue(0, state.FixedAsset, 1);

  for (const TRMForecast& forecast : std::views::values(fForecasts)) {
    state.PercentRisk += forecast.PercentRisk(scenario, fRates);
  }
  return state;
}

double TRMPosition::GetCollateralPercent() const {
  if (!fAccepted) return 100;
  return fRates && fRates->CollateralPercent >= 0 ? fRates->CollateralPercent : fBasis->CollateralPercent;
}

QChar TRMPosition::CoveredSales() const {
  return fAccepted && GetCollateralPercent() > 0 ? u'Y' : fBasis->CoveredSales;
}

double TRMPosition::FixedAsset(double totalUnits) const {
  if (CoveredSales() == u'N') return std::min(fCollateral, 0.0);
  // Collateral that covers sales counts in full; of the rest, only as much as the accepted share of the whole.
  const double spare = std::min(totalUnits + fCollateral, fCollateral);
  const double percent = fAccepted ? GetCollateralPercent() : 0;
  if (spare <= 0 || percent >= 100) return fCollateral;
  return fCollateral - (spare - std::clamp(fCollateral * percent / 100, 0.0, spare));
}

TRMRisks TRMPosition::Risks(const TState& state) const {
  const auto risksOf = [this](double units) { return fBasis->PriceRanges.GetMarketRisk(fCustomRanges, fRates, units); };
  if (!fBasis->IsSpecialDelivery()) return risksOf(state.TotalUnits.Total() + state.FixedAsset);
  const TRMRisks bought = risksOf(state.TotalUnits.Positive);
  const TRMRisks sold = risksOf(state.TotalUnits.Negative);
  return {LargerInSize(bought.MarketRisk, sold.MarketRisk), LargerInSize(bought.SpreadRisk, sold.SpreadRisk)};
}

}  // namespace salvent
