#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include <QString>

#include "risk/calculator/portfolio/Position.h"

namespace salvent {

struct TRMGroup;
struct TRMTerms;

/// The positions of an account that share their scenarios: one asset, or euros and dollars together.
class TRMCompound {
public:
  /// The sums over the positions in one scenario. Only the spread risk is signed.
  struct TState {
    double EffectRisk() const { return MarketRisk - RingSpread; }

    double AssetValue = 0;
    double MarketRisk = 0;
    double PercentRisk = 0;
    double RingSpread = 0;  ///< The credit for being long in one asset and short in the other.
    TTuple SpreadSide;
  };

  /// The title of the compound that an asset belongs to.
  static QString TitleOf(const QString& asset);

  TRMCompound(const TRMTerms& terms, QString account, QString title);

  const QString& Title() const { return fTitle; }
  std::size_t ScenarioCount() const { return fScenarios; }

  /// The spread group of the first position; may be null.
  const TRMGroup* Group() const { return fGroup; }

  /// Finds or creates the position. Throws ELackOfData for an unknown asset.
  TRMPosition& GetPosition(const QString& asset);

  /// The scenarios in which an order counts when the asset is traded against the other.
  TRMUsage GetUsage(const QString& asset, const QString& other) const;

  /// The share of the offsetting spread risks that makes the ring spread.
  double GetRatio() const;
  TState GetState(std::size_t scenario) const;

  /// The worst value net of market risk, less the worst interest-rate risk, which may be another scenario's.
  double Limit() const;

  /// The value of the traded units that have yet to settle.
  double Estimation() const;

  /// What the compound brings to the two states of its spread group.
  std::array<double, 2> SpreadRisks() const;

private:
  bool IsComplex() const { return fScenarios > DEFAULT_USAGE.size(); }

  const TRMTerms* fTerms;
  QString fAccount;
  QString fTitle;
  std::size_t fScenarios;
  double fRatio = 0;
  const TRMGroup* fGroup = nullptr;
  std::map<QString, TRMPosition> fPositions;
};

}  // namespace salvent
