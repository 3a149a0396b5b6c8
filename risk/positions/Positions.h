#pragma once

#include <functional>
#include <memory>

#include "risk/calculator/LackOfData.h"
#include "risk/positions/OrderRisk.h"
#include "risk/positions/Provider.h"

namespace salvent {

/// What full pre-funding asks of a firm's bank account and asset.
struct TFullCoveredParams {
  bool SecFullCovered = false;  ///< The asset itself is traded with full pre-funding.
  bool FirmsFullCovered = false;
  bool BankaccFullCovered = false;
  bool BankaccAssetFullCovered = false;  ///< The bank account has a limit for the asset.
  bool FullCovered = false;              ///< Any of the four.
  bool HasRmPosn = false;                ///< Risk positions of the asset were found.
  double FullCoveredLimit = 0;           ///< What the planned covered amount must stay above.
  double PlannedCovered1 = 0;            ///< The least planned covered amount up to the first date.
  double PlannedCovered2 = 0;            ///< The least from the second date on.
};

/// Answers the order dialogs' questions about the single limit from the risk tables of a store. Each answer builds a
/// provider and a calculator afresh, so that it sees the store as it is.
class TPositions : public IOrderRisk {
public:
  struct TSession {
    std::function<TDateTime()> Today;
    /// Whether every risk table has loaded and been refreshed since; until then the data counts as missing.
    std::function<bool()> Ready;
    /// Whether the session that answers the engine's questions is there; none takes it for connected.
    std::function<bool()> Connected;
    std::function<bool(TCcpRepoFlag, bool, const TVynParams&, const QObject*,
                       std::function<void(std::optional<double>)>)>
        QueryCommission;
    std::function<bool(bool negdeal)> CanQueryCommission;
    /// None lets every account's limit be worked out.
    std::function<bool(const TVynRecord* account)> CanCalculateBankAcc;
  };

  TPositions(TVynStore& store, TSession session);
  ~TPositions() override;

  bool Ready() const override { return !fSession.Ready || fSession.Ready(); }
  std::optional<TRMOrder> CreateOrder(const TVynParams& params) const override;
  bool CalculateOrderSingleLimit(QObject* popupParent, const TRMOrder& order, TOrderLimits& limits) override;
  bool CalculateMaxOrderQty(QObject* popupParent, TRMOrder& order, std::int64_t& maxQty) override;
  bool CanCalculateBankAcc(const TVynRecord* account) const override;
  bool ConsiderSettleCode(const QString& settleCode) const override;
  bool AffectsTPlusCommission(const TRMOrder& order) const override;
  bool CanQueryCommission(bool negdeal) const override;
  bool QueryCommission(TCcpRepoFlag repoFlag, bool negdeal, const TVynParams& params, const QObject* receiver,
                       std::function<void(std::optional<double>)> done) override;

  /// The lack-of-data message, with the missing data in its report.
  static void ShowLackOfDataError(QObject* popupParent, const ELackOfData& error);

  /// Throws ELackOfData when the asset's deposit position, which stands in for missing risk rows, is missing too.
  TFullCoveredParams GatherFullCovered(const QString& firm, const QString& bankAcc, const QString& asset,
                                       TDateTime date1, TDateTime date2) const;

  /// What the engine is asked about the commission of an order.
  static TVynParams CommissionParams(const TRMOrder& order);

  const TRiskTables& Tables() const { return fTables; }
  /// A provider of this moment's data; the caller keeps it while it uses its calculators.
  std::unique_ptr<TUTLProvider> NewProvider() const;

private:
  TUTLMarket Market() const;
  /// Asks the engine and waits for its answer; 0 when none comes.
  double WaitForCommission(const TRMOrder& order) const;
  void NeedReady() const;
  /// Cuts the quantity down to what full pre-funding of the assets that the order gives away allows.
  std::int64_t LimitByFullCovered(const TRMOrder& order, std::int64_t maxQty) const;
  /// The planned amount of the asset's deposit position.
  double DepositPlanned(const QString& firm, const QString& bankAcc, const QString& asset) const;

  TRiskTables fTables;
  TSession fSession;
};

}  // namespace salvent
