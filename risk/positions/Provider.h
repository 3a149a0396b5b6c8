#pragma once

#include <map>
#include <memory>

#include "risk/calculator/Calculator.h"
#include "risk/calculator/orders/UTLOrderHandler.h"
#include "risk/positions/PositionTables.h"

namespace salvent {

struct TSecuritiesTable;
struct TCurrencyTable;
struct TSettleCodesTable;

/// The risk and position tables of a store, bound once.
struct TRiskTables {
  explicit TRiskTables(TVynStore& store);
  ~TRiskTables();

  /// The calculator's view of an instrument; none when the store doesn't have it.
  std::optional<TRMOrderSecurity> Security(const QString& secBoard, const QString& secCode) const;

  /// POSITIONS' figure of the tag in roubles. Throws ELackOfData for a missing row.
  double Position(const QString& firm, const QString& bankAcc, const QString& tag, const TVynColumn* column,
                  bool* hasValue = nullptr) const;
  /// The same, or none for a missing row.
  std::optional<double> FindPosition(const QString& firm, const QString& bankAcc, const QString& tag,
                                     const TVynColumn* column) const;

  TVynStore& Store;
  TPositionsTable Positions;
  TRmPosnTable RmPosn;
  TAssetsTable Assets;
  TMarketRiskTable MarketRisk;
  TPercentRiskTable PercentRisk;
  TBankAccTable BankAccs;
  TBankaccFCLimitsTable FullCoveredLimits;
  std::unique_ptr<TSecuritiesTable> Securities;  ///< Null without the table.
  std::unique_ptr<TCurrencyTable> Currencies;
  std::unique_ptr<TSettleCodesTable> SettleCodes;  ///< Null without the table.
  TRmHoldTable RmHold;
  TVynTable* Orders;
  TVynTable* Negdeals;
  TVynTable* SecTransfers;
};

/// Builds calculators of the currency market from the store as it is: the exchange's risk parameters (kept for the
/// provider's life), the firm's wealth, the engine's own figures and the open orders. Throws ELackOfData for what is
/// missing or contradicts itself.
class TUTLProvider {
public:
  /// The tables must outlive the provider, and the provider its calculators.
  TUTLProvider(const TRiskTables& tables, TDateTime today, TUTLMarket market);

  const TRMDomain& GetDomain();
  const TRMWealth& GetWealth(const QString& firm, const QString& number);
  TRMCalculator NewCalculator(const QString& firm, const QString& number,
                              const TRMHandlingParams& params = DefaultHandlingParams);
  const TUTLOrderHandler& GetHandler() const { return fHandler; }

  /// Feeds the open orders of the table that belong to the calculator's bank account; returns how many.
  int GatherOrders(TRMCalculator& calculator, const TVynTable* orders, bool negdeal);

private:
  void BuildDomain(TRMDomain& domain) const;
  /// Benchmarks, collateral pools and their assets.
  void BuildPools(TRMDomain& domain) const;
  void BuildSecAccInt(TRMDomain& domain) const;
  void BuildWealth(TRMWealth& wealth) const;
  void BuildLiabilities(const TRmBaseTable& source, TRMWealth& wealth) const;
  /// The firm's own risk coefficients and price ranges.
  void LoadIndividuals(TRMCalculator& calculator) const;
  int DaysFromToday(const QString& table, const QString& asset, TDateTime date) const;

  const TRiskTables& fTables;
  const TDateTime fToday;
  TUTLOrderHandler fHandler;
  std::unique_ptr<TRMDomain> fDomain;
  std::map<QString, std::unique_ptr<TRMWealth>> fWealth;  ///< By bank account.
};

}  // namespace salvent
