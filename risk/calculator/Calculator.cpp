#include "risk/calculator/Calculator.h"

#include <ranges>
#include <utility>

#include <QVarLengthArray>

#include "risk/calculator/Money.h"

namespace salvent {

/// Books the operations of one transaction, and finishes it however it ends.
class TRMCalculator::TRunningTransaction {
public:
  explicit TRunningTransaction(TRMCalculator& owner) : fOwner(owner) {}
  TRunningTransaction(const TRunningTransaction&) = delete;

  ~TRunningTransaction() {
    for (TRMPosition* position : fInvolved) position->Finish();
    fOwner.fOverallEffect += fRunningEffect;
  }

  void Handle(const TRMOperation& operation) {
    // Whatever is wrong with the operation shows before either leg is booked.
    const TRMAsset& subject = fOwner.Domain().Assets.Get(operation.Subject);
    const TRMAsset& payment = fOwner.Domain().Assets.Get(operation.Payment);
    const double units = CheckedFinite(operation.Units);
    const double money = CheckedFinite(operation.Money);

    TRMAccount& own = fOwner.GetAccount(operation.Account);
    TRMAccount& common = fOwner.GetAccount(DefaultRiskAccount);
    fRunningAmount += HandleLeg(operation, subject.IsCurrency() ? common : own, subject, payment, units);
    fRunningAmount += HandleLeg(operation, common, payment, subject, money);
    if (operation.IsOrder()) fRunningEffect = Applied(std::min(CheckedFinite(fRunningAmount), 0.0), operation.Action());
  }

private:
  double HandleLeg(const TRMOperation& operation, TRMAccount& account, const TRMAsset& asset, const TRMAsset& other,
                   double delta) {
    TRMCompound& compound = account.GetCompound(asset.Asset);
    TRMPosition& position = compound.GetPosition(asset.Asset);
    fInvolved.push_back(&position);
    return position.Handle(operation, delta, compound.GetUsage(asset.Asset, other.Asset), !fOwner.DisablePercentRisk);
  }

  TRMCalculator& fOwner;
  QVarLengthArray<TRMPosition*, 4> fInvolved;
  double fRunningAmount = 0;  ///< The net value of the orders so far.
  double fRunningEffect = 0;
};

TRMCalculator::TRMCalculator(const TRMDomain& domain, QString firmId, QString number)
    : FirmID(std::move(firmId)), Number(std::move(number)), fTerms(std::make_shared<TRMTerms>(domain)) {}

void TRMCalculator::Populate(const TRMWealth& wealth, const TRMHandlingParams& params) {
  fWealth = &wealth;
  fParams = params;
  for (const auto& [account, assets] : wealth.Accounts()) {
    for (const auto& [asset, held] : assets) {
      if (!params.IgnoreCollateral) AddCollateral(account, asset, held.TotalDeposit(params.CollateralTypes()));
      for (const auto& [key, units] : held.Entries) {
        if (key.Shift < params.DealsSinceDate) continue;
        if (params.MakeT0Collateral && key.Shift == 0) {
          AddCollateral(account, asset, units);
        } else {
          AlterPosition(account, asset, key.Shift, units, key.PosType);
        }
      }
    }
  }
}

void TRMCalculator::HandleTransaction(const TRMTransaction& transaction) {
  TRunningTransaction running(*this);
  for (const TRMOperation& operation : transaction) running.Handle(operation);
}

void TRMCalculator::AddCollateral(const QString& account, const QString& asset, double units) {
  HandleTransaction({TRMOperation::AddCollateral(account, asset, units)});
}

void TRMCalculator::AlterPosition(const QString& account, const QString& asset, int days, double units, QChar posType) {
  HandleTransaction({TRMOperation::AlterPosition(account, asset, days, posType, units)});
}

void TRMCalculator::AddExtraEffect(const QString& name, double value) {
  if (value == 0) return;
  fExtraEffects[name] += value;
  UpdateComputedUL(value);
}

double TRMCalculator::Calculate() const {
  double limit = fOverallEffect + fAdjustment;
  for (const TRMAccount& account : std::views::values(fAccounts)) limit += account.ComputedUL();
  return RP_FROUND(CheckedFinite(limit), 2);
}

double TRMCalculator::GetCorrectedPrice(const QString& asset, int days, double factor) const {
  const TRMAsset* found = Domain().Assets.Find(asset);
  return found ? found->GetCorrectedPrice(days, factor) : 0;
}

TRMAccount& TRMCalculator::GetAccount(const QString& account) {
  return fAccounts.try_emplace(account, *fTerms, account).first->second;
}

}  // namespace salvent
