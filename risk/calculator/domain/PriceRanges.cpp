#include "risk/calculator/domain/PriceRanges.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "risk/calculator/LackOfData.h"
#include "risk/calculator/domain/Asset.h"
#include "risk/calculator/domain/Individuals.h"
#include "risk/calculator/domain/VolumeLevels.h"

namespace salvent {
namespace {

/// The price that hurts: the lower bound for a long quantity, the upper one for a short.
double AdversePrice(const TRMPriceRange& range, bool isLong, bool zeroRtL) {
  if (!isLong) return range.RtH;
  return zeroRtL ? 0 : range.RtL;
}

double Widened(double price, double central, double factor, bool isLong) {
  const double widened = central + (price - central) * factor;
  return isLong ? std::max(widened, 0.0) : widened;
}

}  // namespace

void TRMPriceRanges::Add(int level, double limit, double rtL, double rcRub, double rtH) {
  const double perUnit = fOwner.FaceValueReciprocal;
  fItems[level] = {level, limit, rtL * perUnit, rcRub * perUnit, rtH * perUnit};
}

void TRMPriceRanges::Update(int level, double discount, bool raiseError) {
  if (TRMPriceRange* range = Find(level)) {
    range->RtL = (1 - discount / 100) * range->RcRub;
    range->RtH = (1 + discount / 100) * range->RcRub;
  } else if (raiseError) {
    throw ELackOfData(Format("No market risk found for asset %s, level #%d", fOwner.Asset, level));
  }
}

TRMRisks TRMPriceRanges::GetMarketRisk(const TRMPriceLevels* custom, const TRMIndividual* individual,
                                       double quantity) const {
  if (quantity == 0 || fOwner.IsBaseCurrency) return {};
  const bool isLong = quantity > 0;
  const bool zeroRtL = individual && individual->ZeroRtL;
  const bool widens = individual && !zeroRtL && !custom;
  const TRMPriceLevels& applied = custom ? *custom : fItems;

  // The market risk walks every level that applies; the spread risk the exchange's levels paired with them, so as many
  // as the smaller count. A custom level past the exchange's last one is valued around the last central rate, so that
  // the firm's last range stays open-ended and its discount holds for everything above its start.
  TRMRisks risks;
  TVolumeLevels marketLevels(std::abs(quantity)), spreadLevels(std::abs(quantity));
  const TRMPriceRange* own = nullptr;
  auto ownNext = fItems.begin();
  for (auto next = custom ? applied.find(1) : applied.begin(); next != applied.end(); ++next) {
    const bool paired = ownNext != fItems.end();
    if (paired) own = &(ownNext++)->second;
    if (!own) break;
    const TRMPriceRange& range = next->second;
    double price = AdversePrice(range, isLong, zeroRtL);
    if (widens) price = Widened(price, own->RcRub, individual->KProduct(), isLong);
    risks.MarketRisk += marketLevels.Take(range.Limit) * (own->RcRub - price);
    if (paired) risks.SpreadRisk += spreadLevels.Take(own->Limit) * (own->RcRub - AdversePrice(*own, isLong, zeroRtL));
  }
  return risks;
}

void TRMCustomPriceRanges::Add(const TRMAsset& asset, int level, double limit, double rtL, double rtH) {
  const double perUnit = asset.FaceValueReciprocal;
  fLevels[asset.Asset][level] = {level, limit, rtL * perUnit, asset.CentralRate, rtH * perUnit};
}

const TRMPriceLevels* TRMCustomPriceRanges::Get(const QString& asset) const {
  const auto found = fLevels.find(asset);
  return found != fLevels.end() && found->second.contains(1) ? &found->second : nullptr;
}

}  // namespace salvent
