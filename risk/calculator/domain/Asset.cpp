#include "risk/calculator/domain/Asset.h"

#include "foundation/utils/BaseCurrency.h"
#include "platform/Checked.h"
#include "platform/Fixed.h"
#include "platform/Format.h"
#include "risk/calculator/LackOfData.h"

namespace salvent {

double TRMSecAccInts::GetInterestCorrection(int days) const {
  const TRMSecAccInt* today = Find(0);
  const TRMSecAccInt* term = Find(days);
  return today && term ? (term->AccruedInt - today->AccruedInt) + (term->FaceValue - today->FaceValue) : 0;
}

TRMAsset::TRMAsset(const TRMAssetTerms& terms)
    : TRMAssetTerms(terms), IsBaseCurrency(Asset == BASE_CURR), FaceValueReciprocal(CheckedDivide(1, FaceValue)) {
  Decimals += ToFixed(FaceValueReciprocal).Scale;
  // Through a decimal, so that a rate per 1000 units divides exactly.
  CentralRate = FixedToDouble(ToFixed(CentralRate * FaceValueReciprocal));
}

double TRMAsset::GetCorrectedPrice(int days, double factor) const {
  const double price = CentralRate * factor;
  if (days < 1) return price;
  return price + (factor * Indicatives.GetCorrectionRate(days) + SecAccInts.GetInterestCorrection(days));
}

double TRMAsset::ComputeValue(int days, double units, double factor) const {
  return IsBaseCurrency ? units : units * GetCorrectedPrice(days, factor);
}

const TRMAsset& TRMAssets::Get(const QString& asset) const {
  if (const TRMAsset* found = Find(asset)) return *found;
  throw ELackOfData(Format("Asset %s is not defined", asset));
}

}  // namespace salvent
