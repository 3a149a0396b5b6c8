#pragma once

#include <map>

#include <QString>

#include "risk/calculator/domain/ObjectList.h"

namespace salvent {

class TRMAsset;
struct TRMIndividual;

/// The band in which the price of one unit may move, in the base currency, for quantities up to a cumulative limit.
struct TRMPriceRange {
  int Level = 0;
  double Limit = 0;
  double RtL = 0;
  double RcRub = 0;
  double RtH = 0;
};
using TRMPriceLevels = std::map<int, TRMPriceRange>;

/// Both are positive for a long quantity and negative for a short one.
struct TRMRisks {
  double MarketRisk = 0;
  double SpreadRisk = 0;
};

/// The exchange's price ranges of one asset, by level.
class TRMPriceRanges : public TRMObjectList<int, TRMPriceRange> {
public:
  explicit TRMPriceRanges(const TRMAsset& owner) : fOwner(owner) {}

  /// The prices are per face value.
  void Add(int level, double limit, double rtL, double rcRub, double rtH);

  /// Puts the bounds of a level that many percent from its central price. A missing level is skipped, or throws
  /// ELackOfData.
  void Update(int level, double discount, bool raiseError);

  /// The market risk follows the custom ranges, or else the band widened by the individual's coefficients; the spread
  /// risk keeps the exchange's band. Either pointer may be null.
  TRMRisks GetMarketRisk(const TRMPriceLevels* custom, const TRMIndividual* individual, double quantity) const;

private:
  const TRMAsset& fOwner;
};

/// A firm's own price ranges, which replace the exchange's level by level.
class TRMCustomPriceRanges {
public:
  /// The prices are per face value.
  void Add(const TRMAsset& asset, int level, double limit, double rtL, double rtH);

  /// Null unless the asset has a range of level 1.
  const TRMPriceLevels* Get(const QString& asset) const;

private:
  std::map<QString, TRMPriceLevels> fLevels;
};

}  // namespace salvent
