#include "risk/calculator/Wealth.h"

#include <ranges>
#include <span>

#include "risk/calculator/Operation.h"
#include "risk/calculator/domain/Domain.h"

namespace salvent {
namespace {

double Sum(std::span<const double> amounts, TCollateralTypes types) {
  double sum = 0;
  for (const TCollateralType type : types) sum += amounts[static_cast<std::size_t>(type)];
  return sum;
}

template <class Key, class Value>
const Value& ValueOrEmpty(const std::map<Key, Value>& map, const Key& key) {
  static const Value empty{};
  const auto found = map.find(key);
  return found == map.end() ? empty : found->second;
}

}  // namespace

TCollateralTypes TRMHandlingParams::CollateralTypes() const {
  if (IgnoreCollateral) return {};
  TCollateralTypes types = wctRegular;
  types.Set(wctTransfer, !SkipRiskTransfer);
  types.Set(wctIncome, !SkipIncomeTransfer);
  types.Set(wctProfile, !SkipProfileTransfer);
  return types;
}

double TRMWealth::TAsset::TotalDeposit(TCollateralTypes types) const {
  return Sum(Deposit, types);
}

double TRMWealth::TAsset::TotalCurrent(int since, bool asForUTL) const {
  double total = 0;
  for (const auto& [key, units] : Entries) {
    if (key.Shift >= since && !(asForUTL && key.PosType == PosTypeStock)) total += units;
  }
  return total;
}

void TRMWealth::AddDeposit(const QString& account, const QString& asset, double units, double planned,
                           TCollateralType type) {
  if (units == 0 && planned == 0) return;
  TAsset& held = fAccounts[account][asset];
  held.Deposit[static_cast<std::size_t>(type)] += units;
  held.Planned[static_cast<std::size_t>(type)] += planned;
}

void TRMWealth::AlterCurrent(const QString& account, const QString& asset, int shift, double units, QChar posType) {
  if (units != 0) fAccounts[account][asset].Entries[{shift, posType.unicode()}] += units;
}

const TRMWealth::TAccount& TRMWealth::GetAccount(const QString& account) const {
  return ValueOrEmpty(fAccounts, account);
}

TRMWealth::TT0Position TRMWealth::GetT0Position(const QString& account, const QString& asset,
                                                const TRMHandlingParams& params, const TRMDomain& domain) const {
  const TAsset& held = ValueOrEmpty(GetAccount(account), asset);
  const TRMAsset* terms = domain.Assets.Find(asset);
  const bool settlesHere = !terms || !terms->ExternalSettlement;
  const double planned = Sum(held.Planned, params.CollateralTypes());
  const double settled = planned + (settlesHere ? ValueOrEmpty(held.Entries, {0, PosTypeDated.unicode()}) : 0);
  return {.SettleBal = settled, .Planned = params.MakeT0Collateral ? settled : planned};
}

std::map<QString, double> TRMWealth::CollectNetto() const {
  std::map<QString, double> netto;
  for (const TAccount& account : std::views::values(fAccounts)) {
    for (const auto& [code, held] : account) {
      netto[code] += held.TotalDeposit(AllCollateralTypes) + held.TotalCurrent(0, /*asForUTL=*/false);
    }
  }
  return netto;
}

}  // namespace salvent
