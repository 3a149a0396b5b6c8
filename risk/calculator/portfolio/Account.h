#pragma once

#include <array>
#include <map>
#include <utility>

#include <QString>

#include "risk/calculator/portfolio/Compound.h"

namespace salvent {

/// The credit that a spread group gives an account for its offsetting risks.
struct TRMDiscount {
  /// That of the worse state.
  double Discount() const { return std::min(Items[0].Basis(), Items[1].Basis()) * Ratio; }

  double Ratio = 0;
  std::array<TTuple, 2> Items;  ///< The spread risks of its compounds and sub-groups, when buys fill and when sells do.
};

/// The positions of one account of the firm.
class TRMAccount {
public:
  TRMAccount(const TRMTerms& terms, QString account) : fTerms(&terms), fAccount(std::move(account)) {}

  const QString& Account() const { return fAccount; }

  /// Finds or creates the compound that the asset belongs to.
  TRMCompound& GetCompound(const QString& asset);

  /// By the names of the compounds' groups and of all groups above those.
  std::map<QString, TRMDiscount> ListDiscounts() const;

  /// The account's share of the single limit: its compounds' limits and estimations, and its discounts.
  double ComputedUL() const;

private:
  const TRMTerms* fTerms;
  QString fAccount;
  std::map<QString, TRMCompound> fCompounds;  ///< By title.
};

}  // namespace salvent
