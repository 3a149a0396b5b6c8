#pragma once

#include <map>

#include "platform/FlagSet.h"
#include "risk/calculator/domain/ObjectList.h"

namespace salvent {

class TRMAsset;
struct TRMIndividual;

enum class TRateFlag { rfLower, rfCentral, rfUpper, rfDiscountL, rfDiscountH };
using TRateFlags = FlagSet<TRateFlag>;

/// The interest rates of one volume level for one term. Each setter takes percent per year and works out the matching
/// amount; an amount that is known may be assigned afterwards.
class TRMIndicativeRange {
public:
  TRMIndicativeRange(const TRMAsset& asset, int days) : fAsset(asset), fDays(days) {}

  void SetLRate(double rate);
  void SetCRate(double rate);
  void SetHRate(double rate);

  /// These two count from the central rate, so that is set first.
  void SetDiscountL(double discount);
  void SetDiscountH(double discount);

  double Limit = 0;  ///< The cumulative quantity up to which the level applies.
  double LRate = 0, CRate = 0, HRate = 0;
  double LRateRub = 0, CRateRub = 0, HRateRub = 0;  ///< In the base currency, for the whole term.
  double DiscountL = 0, DiscountH = 0;
  TRateFlags Rates;  ///< Which rates were given and how. A side without a flag has only its amount.

private:
  double AmountOf(double rate) const;

  const TRMAsset& fAsset;
  int fDays;
};

/// The indicative rates of an asset for one term, by level.
class TRmIndicative : public TRMObjectList<int, TRMIndicativeRange> {
public:
  TRmIndicative(const TRMAsset& asset, int days) : Asset(asset), Days(days) {}

  /// Finds or creates the level.
  TRMIndicativeRange& AddRange(int level) { return fItems.try_emplace(level, Asset, Days).first->second; }
  const std::map<int, TRMIndicativeRange>& Ranges() const { return fItems; }

  const TRMAsset& Asset;
  const int Days;
};

/// The indicative rates of an asset for all terms.
class TRMIndicatives {
public:
  explicit TRMIndicatives(const TRMAsset& owner) : fOwner(owner) {}

  /// Finds or creates the term.
  TRmIndicative& Add(int days) { return fGiven.try_emplace(days, fOwner, days).first->second; }

  /// A term that was not given is interpolated between its neighbours or carried over from the nearest, once for the
  /// life of the list. Null when there are no terms.
  const TRmIndicative* Find(int days) const;

  /// What the term adds to the price of one unit.
  double GetCorrectionRate(int days) const;

  /// Positive for a long quantity and negative for a short one. The individual may be null.
  double GetPercentRisk(int days, const TRMIndividual* individual, double quantity) const;

private:
  const TRMAsset& fOwner;
  std::map<int, TRmIndicative> fGiven;
  mutable std::map<int, TRmIndicative> fInterpolated;
};

}  // namespace salvent
