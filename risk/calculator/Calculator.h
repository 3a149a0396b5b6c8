#pragma once

#include <concepts>
#include <map>
#include <memory>

#include <QString>

#include "risk/calculator/Operation.h"
#include "risk/calculator/Wealth.h"
#include "risk/calculator/portfolio/Account.h"
#include "risk/calculator/portfolio/Terms.h"

namespace salvent {

/// Computes the single limit of one firm and bank account: the value of its holdings and of its orders' worst
/// outcome, net of market and interest-rate risk, in the base currency.
///
/// Fill in the individuals and custom ranges, call Populate, feed the open orders, then Calculate. Operations only
/// book units, and every figure is worked out from those when it is asked for. A copy is cheap and goes its own way.
class TRMCalculator {
public:
  TRMCalculator(const TRMDomain& domain, QString firmId, QString number);

  const TRMDomain& Domain() const { return fTerms->Domain; }

  /// These two are shared with all copies.
  TRMIndividuals& Individuals() { return fTerms->Individuals; }
  TRMCustomPriceRanges& CustomRanges() { return fTerms->CustomRanges; }

  /// Books the holdings that the parameters select. The wealth is remembered, not copied.
  void Populate(const TRMWealth& wealth, const TRMHandlingParams& params = DefaultHandlingParams);
  const TRMWealth* Wealth() const { return fWealth; }
  const TRMHandlingParams& Params() const { return fParams; }

  /// An unknown asset throws ELackOfData; the operations before that one stay booked.
  void HandleTransaction(const TRMTransaction& transaction);
  void AddCollateral(const QString& account, const QString& asset, double units);
  void AlterPosition(const QString& account, const QString& asset, int days, double units, QChar posType);

  /// Adds a named amount to the limit.
  void AddExtraEffect(const QString& name, double value);
  const std::map<QString, double>& ExtraEffects() const { return fExtraEffects; }

  /// Adds an amount, such as a commission, to the limit.
  void UpdateComputedUL(double delta) { fAdjustment += delta; }

  /// The single limit, rounded to cents. An overflow throws an EMathError.
  double Calculate() const;

  /// The limit after a change that is tried on a copy. A withdrawal is no exact way back: a huge trial leaves rounding
  /// errors behind, and an asset that is not accepted as collateral remembers the units of withdrawn operations.
  double CalculateWith(std::invocable<TRMCalculator&> auto change) const {
    TRMCalculator trial = *this;
    change(trial);
    return trial.Calculate();
  }

  /// An unknown asset has the price 0.
  double GetCorrectedPrice(const QString& asset, int days, double factor) const;

  /// Finds or creates the account.
  TRMAccount& GetAccount(const QString& account);
  const std::map<QString, TRMAccount>& ListAccounts() const { return fAccounts; }

  /// What the open orders would lose at once by filling at their prices; an order's gain counts for nothing.
  double OverallEffect() const { return fOverallEffect; }

  QString FirmID;
  QString Number;
  bool DisablePercentRisk = false;  ///< Applies to the operations that follow.

  // The engine's own figures, and what was fed, for those who hold the calculator. The calculation doesn't read them.
  double ProvidedUTSF = 0;
  double ProvidedUTSL = 0;
  double ProvidedUTST = 0;
  double UTSLMaxLimit = 0;
  double UTSTMaxLimit = 0;
  bool UTSLMaxLimitSet = false;
  bool UTSTMaxLimitSet = false;
  int ActiveOrders = 0;
  int ActiveNegdeals = 0;
  int ActiveSecTransfers = 0;

private:
  class TRunningTransaction;

  std::shared_ptr<TRMTerms> fTerms;
  const TRMWealth* fWealth = nullptr;
  TRMHandlingParams fParams;
  std::map<QString, TRMAccount> fAccounts;
  std::map<QString, double> fExtraEffects;
  double fOverallEffect = 0;
  double fAdjustment = 0;
};

}  // namespace salvent
