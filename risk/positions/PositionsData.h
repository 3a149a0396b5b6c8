#pragma once

#include <functional>
#include <map>
#include <memory>

#include "risk/positions/PositionTables.h"
#include "store/views/VynViewLink.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"

namespace salvent {

struct TRiskTables;

/// The split of a span of days into those of years of 365 days and those of leap years.
struct TYearDays {
  int Days365 = 0;
  int Days366 = 0;
};
/// The days after the first date up to and including the second, by the year each falls in; a second date before
/// the first gives a negative count.
TYearDays SplitDaysByYear(TDateTime from, TDateTime to);

/// The positions module's work on one store: the central rates of the assets, the settlement balances of the
/// positions, the swaps' annual rates in the books, deals and trades, and what the risk dialogs look up. Main thread
/// only.
class TPositionsData final : public ISwapYieldConverter {
public:
  struct TSession {
    std::function<bool()> IsAdministrator;
    std::function<QString()> FirmID;
  };

  /// Binds the tables of the store; the risk tables must outlive this. The calculations that it gives columns are
  /// added only to tables without rows.
  TPositionsData(const TRiskTables& tables, TSession session);
  ~TPositionsData() override;

  /// Follows the assets, the positions and the day's risk positions from now on.
  void Open(TDateTime today);
  void Close();

  /// The central rate of a security's asset in roubles, for one quoted in roubles; else Null.
  Variant GetCentralRate(const TVynRecord* secRow) const;

  /// Whether the single limit of the bank account, or of a trading account's, can be worked out here and by this
  /// user; with `checkPositions`, also whether it has one.
  bool CanCalculateBankAcc(const TVynRecord* row, bool checkPositions) const;
  /// The tag of the asset's positions of the group; empty for none.
  QString GetPosnTag(const QString& asset, const QString& group) const;
  /// The currencies and metals that the bank account has deposits in, roubles, dollars and euros first.
  QStringList GetCurrencyList(const QString& firm, const QString& bankAcc) const;
  /// Throws ELackOfData for none.
  QStringList GetAccountList(const QString& firm, const QString& bankAcc) const;
  /// Throws ELackOfData for none.
  const TVynRecord* FindBankAcc(const Variant& bankAcc) const;

  Variant SwapPriceToYield(double price, const Variant& basePrice, const Variant& settleDate,
                           const TVynRecord* secRow) override;
  Variant SwapYieldToPrice(double yield, const Variant& basePrice, const Variant& settleDate,
                           const TVynRecord* secRow) override;
  double GetAssetCBRate(const TVynRecord* secRow) override;

  const TBankAccTable& BankAccs() const { return fBankAccs; }
  const TTrdAccTable& TrdAccs() const { return fTrdAccs; }
  const TRmBaseTable& RiskPositions() const { return *fRmTable; }

private:
  struct TSwapTerms {
    double BasePrice = 0;
    TYearDays Days;
    double CBRate = 0;
  };

  bool Terms(const Variant& basePrice, const Variant& settleDate, const TVynRecord& secRow, bool strict,
             TSwapTerms& terms);
  void BindSwapYield(TVynTable* table);
  void HandleAssets(const TVynEvent& event);
  bool UpdateCentralRate(const TVynRecord& row);
  /// Makes a pseudo asset of each product spread, whose members it groups.
  void HandleSpreads(const TVynEvent& event);
  void HandlePositions(const TVynEvent& event);
  void HandleRmPosn(const TVynEvent& event);
  void CopyBalance(const TVynRecord& from, TVynRecord& to) const;
  bool AcceptPosition(const TVynRecord& row) const;

  const TRiskTables& fTables;
  TSession fSession;
  TBankUseTable fBankUse;
  TPositionsTable fPositions;  ///< Installs the calculations of POSITIONS.
  TBankAccTable fBankAccs;
  TTrdAccTable fTrdAccs;
  TRmPosnTable fRmPosn;
  TRmHoldTable fRmHold;
  const TRmBaseTable* fRmTable;
  TVynTable* fPosnTypes;
  TVynColumn* cPosnTypeTag = nullptr;
  bool fCanCalculateUTL = false;
  TDateTime fToday = 0;
  std::map<QString, double> fCentralRates;
  /// A rate changed while the assets' table was being loaded, whose end is told too.
  bool fRatesChangedInLoad = false;
  /// The rates were dropped while the assets' view held no data, and the securities are written once it holds some.
  bool fRatesDropped = false;
  /// A security's rate was asked for since the securities were last written, so that a value of theirs may hold it.
  mutable bool fRatesGivenOut = false;
  /// The calculations of the tables' columns hold this, so that those that come after this is gone do nothing.
  std::shared_ptr<TPositionsData*> fSelf;
  TVynViewHandler fAssetsHandler;
  TVynViewHandler fSpreadsHandler;
  TVynViewHandler fPositionsHandler;
  TVynViewHandler fRmPosnHandler;
  TVynViewPtr fPositionsView;
  TVynViewPtr fRmPosnView;
};

}  // namespace salvent
