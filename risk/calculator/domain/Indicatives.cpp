#include "risk/calculator/domain/Indicatives.h"

#include <cmath>
#include <iterator>

#include "risk/calculator/Money.h"
#include "risk/calculator/domain/Asset.h"
#include "risk/calculator/domain/Individuals.h"
#include "risk/calculator/domain/VolumeLevels.h"

namespace salvent {
namespace {

using enum TRateFlag;
using TRange = TRMIndicativeRange;

constexpr double PercentDaysPerYear = 100 * 365;

/// Gives the target its rates in the forms that the model has them; `value` supplies a member's value.
void DeriveRates(TRange& target, const TRange& model, const auto& value) {
  target.Limit = model.Limit;
  if (model.Rates.Has(rfCentral)) {
    target.SetCRate(value(&TRange::CRate));
  } else {
    target.CRateRub = value(&TRange::CRateRub);
  }
  if (model.Rates.Has(rfDiscountL)) {
    target.SetDiscountL(value(&TRange::DiscountL));
  } else if (model.Rates.Has(rfLower)) {
    target.SetLRate(value(&TRange::LRate));
  } else {
    target.LRateRub = value(&TRange::LRateRub);
  }
  if (model.Rates.Has(rfDiscountH)) {
    target.SetDiscountH(value(&TRange::DiscountH));
  } else if (model.Rates.Has(rfUpper)) {
    target.SetHRate(value(&TRange::HRate));
  } else {
    target.HRateRub = value(&TRange::HRateRub);
  }
}

void CarryOver(TRmIndicative& target, const TRmIndicative& source) {
  for (const auto& [level, range] : source.Ranges()) {
    DeriveRates(target.AddRange(level), range, [&range](double TRange::* member) { return range.*member; });
  }
}

/// Levels are paired by their position.
void Interpolate(TRmIndicative& target, const TRmIndicative& shorter, const TRmIndicative& longer) {
  auto next = shorter.Ranges().begin();
  for (const auto& [level, to] : longer.Ranges()) {
    if (next == shorter.Ranges().end()) break;
    const TRange& from = (next++)->second;
    DeriveRates(target.AddRange(level), to, [&](double TRange::* member) {
      const double perDay = (to.*member - from.*member) / (longer.Days - shorter.Days);
      return DecimalRoundMoney(from.*member + perDay * (target.Days - shorter.Days), 2, drHalfPos);
    });
  }
}

}  // namespace

double TRMIndicativeRange::AmountOf(double rate) const {
  return DecimalRoundMoney(fAsset.CentralRate * rate / PercentDaysPerYear * fDays, fAsset.Decimals, drHalfPos);
}

void TRMIndicativeRange::SetLRate(double rate) {
  LRate = rate;
  LRateRub = AmountOf(rate);
  Rates = Rates - rfDiscountL + rfLower;
}

void TRMIndicativeRange::SetCRate(double rate) {
  CRate = rate;
  CRateRub = AmountOf(rate);
  Rates += rfCentral;
}

void TRMIndicativeRange::SetHRate(double rate) {
  HRate = rate;
  HRateRub = AmountOf(rate);
  Rates = Rates - rfDiscountH + rfUpper;
}

void TRMIndicativeRange::SetDiscountL(double discount) {
  DiscountL = discount;
  SetLRate(CRate - discount);
  Rates = Rates - rfLower + rfDiscountL;
}

void TRMIndicativeRange::SetDiscountH(double discount) {
  DiscountH = discount;
  SetHRate(CRate + discount);
  Rates = Rates - rfUpper + rfDiscountH;
}

const TRmIndicative* TRMIndicatives::Find(int days) const {
  if (const auto made = fInterpolated.find(days); made != fInterpolated.end()) return &made->second;
  if (fGiven.empty()) return nullptr;
  const auto next = fGiven.lower_bound(days);
  if (next != fGiven.end() && next->first == days) return &next->second;

  TRmIndicative& made = fInterpolated.try_emplace(days, fOwner, days).first->second;
  if (next == fGiven.begin()) {
    CarryOver(made, next->second);
  } else if (next == fGiven.end()) {
    CarryOver(made, std::prev(next)->second);
  } else {
    Interpolate(made, std::prev(next)->second, next->second);
  }
  return &made;
}

double TRMIndicatives::GetCorrectionRate(int days) const {
  const TRmIndicative* term = fOwner.IsBaseCurrency ? nullptr : Find(days);
  return term && term->Count() > 0 ? term->Items().front().CRateRub * fOwner.FaceValueReciprocal : 0;
}

double TRMIndicatives::GetPercentRisk(int days, const TRMIndividual* individual, double quantity) const {
  const TRmIndicative* term = quantity == 0 || fOwner.IsBaseCurrency ? nullptr : Find(days);
  if (!term) return 0;
  const double factor = (individual ? individual->KProduct() : 1) * fOwner.FaceValueReciprocal;
  double risk = 0;
  TVolumeLevels levels(std::abs(quantity));
  for (const TRange& range : term->Items()) {
    risk += levels.Take(range.Limit) * (range.CRateRub - (quantity > 0 ? range.LRateRub : range.HRateRub)) * factor;
  }
  return risk;
}

}  // namespace salvent
