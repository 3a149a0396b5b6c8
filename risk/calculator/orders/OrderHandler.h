#pragma once

#include <cstdint>

#include <QString>

#include "risk/calculator/Calculator.h"
#include "risk/calculator/orders/Order.h"

namespace salvent {

/// What an order does to a single limit, and the searches that answer the order dialogs: the largest quantity that
/// keeps the limit non-negative, the closing trade that raises it most, and the collateral that brings it to its
/// maximum. Each trial is made on a copy of the calculator, which the searches leave as they found it.
class TRMOrderHandler {
public:
  /// The collateral search's answer.
  struct TProvision {
    double Amount = 0;     ///< To add when positive; what may be withdrawn when negative.
    bool Reached = false;  ///< False when no amount within reach brings the limit to its maximum.
  };

  virtual ~TRMOrderHandler() = default;

  /// Whether the order's commission is taken out of the limit.
  virtual bool CommissionAffects(const TRMOrder& order) const = 0;

  /// An upper bound of the quantity, in units: the quantity whose value reaches MAX_VALUE at the hint price.
  virtual std::int64_t EstimateMaxQty(const TRMOrder& order, double hintPrice) const;

  /// The commission that the engine charges for the order; 0 when it can't be asked.
  virtual double GetCommission(const TRMOrder& order) const;

  void AlterOrder(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order) const {
    DoAlterOrder(calculator, mode, order);
  }
  void AlterTrade(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order) const {
    DoAlterTrade(calculator, mode, order);
  }
  static void AlterCollateral(TRMCalculator& calculator, TUTLAlterMode mode, const QString& account,
                              const QString& asset, double amount);

  /// The largest number of lots whose order keeps the limit at 0 or above, at most `upper` when that is not
  /// negative. MAX_QTY means no limit: the calculator has no maximum, or the value of the order runs out first.
  std::int64_t CalculateMaxQty(const TRMCalculator& calculator, TRMOrder order, double hintPrice,
                               std::int64_t upper = -1) const;

  /// The lots of the closing trade that bring the limit highest, capped at its maximum, and the limit they give.
  std::int64_t CalculateClosePositionQty(const TRMCalculator& calculator, TRMOrder order, double hintPrice,
                                         double& limit, std::int64_t upper = -1) const;

  /// The amount of the asset, in whole cents, that brings the limit to its maximum. The caller checks first that
  /// the engine's figure UTSF is not negative. Throws ELackOfData for an asset outside the domain.
  TProvision CalculateProvision(const TRMCalculator& calculator, const QString& asset) const;

protected:
  virtual void DoAlterOrder(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order) const = 0;
  virtual void DoAlterTrade(TRMCalculator& calculator, TUTLAlterMode mode, const TRMOrder& order) const = 0;

private:
  class TTrials;

  /// The largest quantity of the range with a limit of 0 or above; the limit must not rise with the quantity.
  std::int64_t Search(TTrials& trials, std::int64_t maxQty) const;
};

}  // namespace salvent
