#include "risk/calculator/portfolio/Account.h"

#include <functional>
#include <ranges>

#include "platform/Format.h"
#include "risk/calculator/LackOfData.h"
#include "risk/calculator/portfolio/Terms.h"

namespace salvent {
namespace {

/// The number of groups above this one.
std::size_t DepthOf(const TRMGroup& group, const TRMGroups& all) {
  std::size_t depth = 0;
  for (const TRMGroup* above = group.Parent; above; above = above->Parent) {
    if (++depth > all.Count()) throw ELackOfData(Format("Asset group %s is a member of itself", above->Group));
  }
  return depth;
}

}  // namespace

TRMCompound& TRMAccount::GetCompound(const QString& asset) {
  const QString title = TRMCompound::TitleOf(asset);
  return fCompounds.try_emplace(title, *fTerms, fAccount, title).first->second;
}

std::map<QString, TRMDiscount> TRMAccount::ListDiscounts() const {
  std::map<QString, TRMDiscount> discounts;
  // The deepest come first, so that a group is complete before its net risks go to its parent.
  std::multimap<std::size_t, const TRMGroup*, std::greater<>> groups;
  const auto feed = [&](const TRMGroup& group, const std::array<double, 2>& risks) {
    const auto [entry, isNew] = discounts.try_emplace(group.Group);
    TRMDiscount& discount = entry->second;
    if (isNew) {
      discount.Ratio = fTerms->Individuals.GetSpreadRatio(fAccount, group.Group, group.DoubleDiscount());
      groups.emplace(DepthOf(group, fTerms->Domain.SpreadGroups), &group);
    }
    discount.Items[0].Update(risks[0]);
    discount.Items[1].Update(risks[1]);
  };

  for (const TRMCompound& compound : std::views::values(fCompounds)) {
    if (compound.Group()) feed(*compound.Group(), compound.SpreadRisks());
  }
  while (!groups.empty()) {
    const TRMGroup& group = *groups.extract(groups.begin()).mapped();
    const auto& states = discounts[group.Group].Items;
    if (group.Parent) feed(*group.Parent, {states[0].Total(), states[1].Total()});
  }
  return discounts;
}

double TRMAccount::ComputedUL() const {
  double sum = 0;
  for (const TRMCompound& compound : std::views::values(fCompounds)) sum += compound.Limit() + compound.Estimation();
  for (const auto& [group, discount] : ListDiscounts()) sum += discount.Discount();
  return sum;
}

}  // namespace salvent
