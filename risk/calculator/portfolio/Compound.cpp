#include "risk/calculator/portfolio/Compound.h"

#include <limits>
#include <ranges>
#include <utility>

#include "risk/calculator/Money.h"
#include "risk/calculator/portfolio/Terms.h"

namespace salvent {
namespace {

constexpr QLatin1String Euro(ComplexAssets[0]);
constexpr QLatin1String Dollar(ComplexAssets[1]);
constexpr QLatin1String ComplexTitle("EURUSD");

double ComplexRatio(const TRMProductSpreads& spreads) {
  const TRMProductSpread* spread = spreads.Find({Euro, Dollar});
  if (!spread) spread = spreads.Find({Dollar, Euro});
  return spread ? spread->DoubleDiscount() : 0;
}

}  // namespace

QString TRMCompound::TitleOf(const QString& asset) {
  return asset == Euro || asset == Dollar ? ComplexTitle : asset;
}

TRMCompound::TRMCompound(const TRMTerms& terms, QString account, QString title)
    : fTerms(&terms),
      fAccount(std::move(account)),
      fTitle(std::move(title)),
      fScenarios(fTitle == ComplexTitle ? EUR_USD_USAGE.size() : DEFAULT_USAGE.size()) {
  if (IsComplex()) fRatio = ComplexRatio(terms.Domain.ProductSpreads);
}

TRMPosition& TRMCompound::GetPosition(const QString& asset) {
  if (const auto found = fPositions.find(asset); found != fPositions.end()) return found->second;
  const TRMAsset& basis = fTerms->Domain.Assets.Get(asset);
  if (fPositions.empty()) fGroup = basis.SpreadGroup;
  const TRMIndividual* rates = fTerms->Individuals.Find({fAccount, asset});
  return fPositions.try_emplace(asset, basis, rates, fTerms->CustomRanges.Get(asset), fScenarios).first->second;
}

TRMUsage TRMCompound::GetUsage(const QString& asset, const QString& other) const {
  if (!IsComplex()) return DEFAULT_USAGE;
  if (asset == Euro) return other == Dollar ? EUR_USD_USAGE : EUR_RUB_USAGE;
  return other == Euro ? USD_EUR_USAGE : USD_RUB_USAGE;
}

double TRMCompound::GetRatio() const {
  return fTerms->Individuals.GetSpreadRatio(fAccount, fTitle, fRatio);
}

TRMCompound::TState TRMCompound::GetState(std::size_t scenario) const {
  TState sum;
  for (const TRMPosition& position : std::views::values(fPositions)) {
    const TRMPosition::TState state = position.GetState(scenario);
    sum.AssetValue += state.AssetValue;
    sum.MarketRisk += std::abs(state.MarketRisk);
    sum.PercentRisk += std::abs(state.PercentRisk);
    sum.SpreadSide.Update(state.SpreadRisk);
  }
  // An account's own ratio replaces the exchange's, but doesn't grant a spread that the exchange has not.
  if (fRatio != 0) sum.RingSpread = sum.SpreadSide.Basis() * GetRatio();
  return sum;
}

double TRMCompound::Limit() const {
  double minimalRiskEffect = std::numeric_limits<double>::infinity();
  double maximalFutureRisk = 0;
  for (std::size_t scenario = 0; scenario < fScenarios; ++scenario) {
    const TState state = GetState(scenario);
    minimalRiskEffect = std::min(minimalRiskEffect, CheckedFinite(state.AssetValue - state.EffectRisk()));
    maximalFutureRisk = std::max(maximalFutureRisk, CheckedFinite(state.PercentRisk));
  }
  return minimalRiskEffect - maximalFutureRisk;
}

double TRMCompound::Estimation() const {
  double sum = 0;
  for (const TRMPosition& position : std::views::values(fPositions)) sum += position.GetUnitsValue();
  return sum;
}

std::array<double, 2> TRMCompound::SpreadRisks() const {
  std::vector<double> risks;
  for (std::size_t scenario = 0; scenario < fScenarios; ++scenario) {
    risks.push_back(GetState(scenario).SpreadSide.Total());
  }
  if (!IsComplex()) return {risks[0], risks[1]};
  return {std::ranges::max(risks), std::ranges::min(risks)};
}

}  // namespace salvent
