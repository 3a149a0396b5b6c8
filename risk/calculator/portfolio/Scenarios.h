#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "risk/calculator/Operation.h"

// The limit is that of the worst scenario. An ordinary asset has two: all its buy orders fill, or all its sell orders
// do. Euros and dollars are traded against each other too, so they share eight, whose index has a bit for each
// direction: 4 for dollar/rouble, 2 for euro/rouble and 1 for euro/dollar.
namespace salvent {

inline constexpr std::array ComplexAssets{"EUR", "USD"};

enum class TScenarioBuySell { sbsBuy, sbsSell };
using enum TScenarioBuySell;

constexpr TScenarioBuySell SideOf(double quantity) {
  return quantity < 0 ? sbsSell : sbsBuy;
}

/// For each scenario, the side on which an order's quantity must be to count in it.
using TRMUsage = std::span<const TScenarioBuySell>;

inline constexpr std::array DEFAULT_USAGE{sbsBuy, sbsSell};
inline constexpr std::array USD_RUB_USAGE{sbsBuy, sbsBuy, sbsBuy, sbsBuy, sbsSell, sbsSell, sbsSell, sbsSell};
inline constexpr std::array EUR_RUB_USAGE{sbsBuy, sbsBuy, sbsSell, sbsSell, sbsBuy, sbsBuy, sbsSell, sbsSell};
inline constexpr std::array EUR_USD_USAGE{sbsBuy, sbsSell, sbsBuy, sbsSell, sbsBuy, sbsSell, sbsBuy, sbsSell};
inline constexpr std::array USD_EUR_USAGE{sbsSell, sbsBuy, sbsSell, sbsBuy, sbsSell, sbsBuy, sbsSell, sbsBuy};

/// A sum that keeps its negative and its positive terms apart.
struct TTuple {
  void Update(double delta, TRMAction action = ACTION_COMMIT) {
    (delta > 0 ? Positive : Negative) += Applied(delta, action);
  }
  double Total() const { return Negative + Positive; }

  /// The amount by which the two sides offset each other.
  double Basis() const { return std::min(std::abs(Negative), std::abs(Positive)); }

  double Negative = 0;
  double Positive = 0;
};

}  // namespace salvent
