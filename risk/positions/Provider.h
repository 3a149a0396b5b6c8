#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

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

/// The columns of a table of orders, negotiated deals or rows of a packet that make an order of the calculator; null
/// for those that the table lacks.
struct TRMOrdersColumns {
  TRMOrdersColumns(const TVynTable* table, bool negdeal);

  const TVynTable* Table;
  bool Negdeal;
  const TVynColumn* Status = nullptr;
  const TVynColumn* FirmID = nullptr;
  const TVynColumn* BankAccID = nullptr;
  const TVynColumn* Account = nullptr;
  const TVynColumn* Balance = nullptr;  ///< The quantity that is still active; QUANTITY where there is none.
  const TVynColumn* Quantity = nullptr;
  const TVynColumn* Hidden = nullptr;
  const TVynColumn* Price = nullptr;
  const TVynColumn* BasePrice = nullptr;
  const TVynColumn* SettleCode = nullptr;
  const TVynColumn* SettleDate = nullptr;
  const TVynColumn* Value = nullptr;
  const TVynColumn* MktLimit = nullptr;
  const TVynColumn* RepoRate = nullptr;
  const TVynColumn* Discount = nullptr;
  const TVynColumn* RepoTerm = nullptr;
  const TVynColumn* CpFirmID = nullptr;
  const TVynColumn* Commission = nullptr;
  const TVynColumn* SplitFlag = nullptr;
  const TVynColumn* ImmCancel = nullptr;
  const TVynColumn* EntryType = nullptr;
  const TVynColumn* MarketMaker = nullptr;
  const TVynColumn* ActivationType = nullptr;
};

/// Builds calculators of the currency market from the store as it is: the exchange's risk parameters (kept for the
/// provider's life), the firm's wealth, the engine's own figures and the open orders. Throws ELackOfData for what is
/// missing or contradicts itself.
class TUTLProvider {
public:
  /// The tables must outlive the provider, and the provider its calculators.
  TUTLProvider(const TRiskTables& tables, TDateTime today, TUTLMarket market);

  const TRMDomain& GetDomain();
  /// The domain, for a what-if calculation that changes the exchange's parameters before its calculators are made.
  TRMDomain& CustomizeDomain() { return const_cast<TRMDomain&>(GetDomain()); }
  /// Built once and kept, until DropWealth().
  const TRMWealth& GetWealth(const QString& firm, const QString& number);
  /// Forgets the kept wealth of the bank account, so that the next calculation reads the positions afresh. A
  /// calculator that was made from it must be gone.
  void DropWealth(const QString& number);
  TRMCalculator NewCalculator(const QString& firm, const QString& number,
                              const TRMHandlingParams& params = DefaultHandlingParams);
  const TUTLOrderHandler& GetHandler() const { return fHandler; }

  /// Feeds the open orders of the table that belong to the calculator's bank account; returns how many.
  int GatherOrders(TRMCalculator& calculator, const TVynTable* orders, bool negdeal);
  /// Books a row of a table of orders or of a packet as an order, or with `asTrade` as a trade. `complete` may change
  /// the order first. False for a row whose security or quantity is unknown.
  bool FeedOrder(TRMCalculator& calculator, const TVynRecord& row, const TRMOrdersColumns& columns, bool asTrade,
                 const std::function<void(TRMOrder&)>& complete = {}) const;

private:
  /// The order of a row; `held` for one that the exchange holds, as the rows of its tables of orders are.
  std::optional<TRMOrder> OrderOfRow(const TRMCalculator& calculator, const TVynRecord& row,
                                     const TRMOrdersColumns& columns, bool held) const;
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
