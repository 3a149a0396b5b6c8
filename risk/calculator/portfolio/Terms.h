#pragma once

#include "risk/calculator/domain/Domain.h"
#include "risk/calculator/domain/Individuals.h"

namespace salvent {

/// All that one firm's positions are valued by.
struct TRMTerms {
  explicit TRMTerms(const TRMDomain& domain) : Domain(domain) {}

  const TRMDomain& Domain;
  TRMIndividuals Individuals;
  TRMCustomPriceRanges CustomRanges;
};

}  // namespace salvent
