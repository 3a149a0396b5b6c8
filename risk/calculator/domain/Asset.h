#pragma once

#include <QString>

#include "risk/calculator/domain/Indicatives.h"
#include "risk/calculator/domain/PriceRanges.h"

namespace salvent {

struct TRMGroup;

/// A security's accrued interest and face value at some term.
struct TRMSecAccInt {
  double AccruedInt = 0;
  double FaceValue = 0;
};

/// By term in days.
class TRMSecAccInts : public TRMObjectList<int, TRMSecAccInt> {
public:
  void Add(int days, double accruedInt, double faceValue) { fItems[days] = {accruedInt, faceValue}; }

  /// What the security gains from today to the term; 0 unless both are listed.
  double GetInterestCorrection(int days) const;
};

/// An asset as the exchange describes it.
struct TRMAssetTerms {
  QString Asset;
  QChar AssetType = u'C';
  int Decimals = 0;
  double FaceValue = 1;
  double CentralRate = 0;  ///< In the base currency.
  bool IsCollateral = true;
  double CollateralPercent = 100;
  double PoolCollateralPercent = 100;
  double FloatingRatePercent = 100;  ///< The weight of floating-rate units in the interest-rate risk.
  QChar SpecialDelivery;
  QChar CoveredSales;
  bool ExternalSettlement = false;
};

/// A currency, metal or security with its risk parameters.
class TRMAsset : public TRMAssetTerms {
public:
  /// The terms give CentralRate and Decimals per face value; the asset holds them per unit.
  explicit TRMAsset(const TRMAssetTerms& terms);
  TRMAsset(const TRMAsset&) = delete;

  bool IsCurrency() const { return AssetType == u'C' || AssetType == u'P'; }
  bool IsSpecialDelivery() const { return SpecialDelivery == u'P' || SpecialDelivery == u'Y'; }

  /// The price of one unit that settles in that many days. The factor doesn't apply to accrued interest.
  double GetCorrectedPrice(int days, double factor) const;

  /// The base currency counts one for one, whatever the factor.
  double ComputeValue(int days, double units, double factor) const;

  const bool IsBaseCurrency;
  const double FaceValueReciprocal;
  TRMPriceRanges PriceRanges{*this};
  TRMIndicatives Indicatives{*this};
  TRMSecAccInts SecAccInts;
  const TRMGroup* SpreadGroup = nullptr;
};

/// By code.
class TRMAssets : public TRMObjectList<QString, TRMAsset> {
public:
  /// An asset that exists stays as it is.
  TRMAsset& Add(const TRMAssetTerms& terms) { return fItems.try_emplace(terms.Asset, terms).first->second; }

  /// Throws ELackOfData for an unknown asset.
  const TRMAsset& Get(const QString& asset) const;
};

}  // namespace salvent
