#pragma once

#include <optional>

#include "platform/DateTime.h"
#include "store/helpers/VynHelpers.h"
#include "store/model/VynPointer.h"

// Typed helpers of the engine's position and risk tables. Lookups give null for a row that isn't there.
namespace salvent {

/// The bank accounts' accounts at the clearing banks.
struct TBankUseTable : TNamedTableHelper {
  explicit TBankUseTable(TVynStore& store) : TNamedTableHelper(store, "BANKUSE", taOptional) {}

  TVynRecord* Find(const Variant& bankAcc, const QString& bank, const Variant& curr) const {
    return FindByKey({bankAcc, bank, curr});
  }

  TVynColumn* cFirm = Bind("FIRMID");
  TVynColumn* cKlzRealAccount = Bind("KLZREALACCOUNT", caOptional);
  TVynColumn* cDescription = Bind("DESCRIPTION", caOptional);
};

/// The firm's positions by bank account, currency and tag, with the engine's own single-limit figures among them.
/// The effective limits and MAXLIMIT follow from the limits that are set, and the clearing bank's account from BANKUSE.
struct TPositionsTable : TNamedTableHelper {
  /// Makes those columns calculated, unless the table has rows by now. The bank-use helper may be null.
  TPositionsTable(TVynStore& store, const TBankUseTable* bankUse);
  explicit TPositionsTable(TVynStore& store) : TNamedTableHelper(store, "POSITIONS", taOptional) {}

  TVynRecord* Find(const QString& firm, const QString& bankAcc, const QString& tag, const QString& curr) const {
    return FindByKey({firm, curr, tag, bankAcc});
  }
  /// The larger of the limits that are set; none when neither is.
  std::optional<double> MaxLimit(const TVynRecord& row) const;

  TVynColumn* cFirmID = Bind("FIRMID");
  TVynColumn* cCurrency = Bind("CURRCODE");
  TVynColumn* cTag = Bind("TAG");
  TVynColumn* cBankAccID = Bind("BANKACCID");
  TVynColumn* cPosnGroup = Bind("POSNGROUP");
  TVynColumn* cCurrent = Bind("CURRENTPOS");
  TVynColumn* cPlanned = Bind("PLANNEDPOS");
  TVynColumn* cOpenBal = Bind("OPENBAL", caOptional);
  TVynColumn* cDescr = Bind("DESCRIPTION", caOptional);
  TVynColumn* cRealAccount = Bind("REALACCOUNT", caOptional);
  TVynColumn* cKlzRealAccount = Bind("KLZREALACCOUNT", caOptional);
  TVynColumn* cLimit1Set = Bind("LIMIT1SET", caOptional);
  TVynColumn* cLimit1 = Bind("LIMIT1", caOptional);
  TVynColumn* cEffLimit1 = Bind("EFFLIMIT1", caOptional);
  TVynColumn* cLimit2Set = Bind("LIMIT2SET", caOptional);
  TVynColumn* cLimit2 = Bind("LIMIT2", caOptional);
  TVynColumn* cEffLimit2 = Bind("EFFLIMIT2", caOptional);
  TVynColumn* cUpperLimitSet = Bind("UPPERLIMITSET", caOptional);
  TVynColumn* cUpperLimit = Bind("UPPERLIMIT", caOptional);
  TVynColumn* cEffUpperLimit = Bind("EFFUPPERLIMIT", caOptional);
  TVynColumn* cUserLimitSet = Bind("USERLIMITSET", caOptional);
  TVynColumn* cUserLimit = Bind("USERLIMIT", caOptional);
  TVynColumn* cEffUserLimit = Bind("EFFUSERLIMIT", caOptional);
  TVynColumn* cMaxLimit = Bind("MAXLIMIT", caOptional);
  TVynColumn* cBalance = Bind("BALANCE", caOptional);
  TVynColumn* cSettleBal = Bind("SETTLEBAL", caOptional);
};

/// A firm's dated risk positions by asset, of either of the engine's two tables.
struct TRmBaseTable : TNamedTableHelper {
  using TNamedTableHelper::TNamedTableHelper;

  /// The account counts only where it is a key column, and the position type where there is one; null without the
  /// table or without BANKACCID.
  TVynRecord* Find(const QString& firm, const QString& account, const QString& bankAcc, const QString& asset,
                   TDateTime date, const QString& posType) const;

  TVynColumn* cFirmID = nullptr;
  TVynColumn* cAccount = nullptr;
  TVynColumn* cBankAccID = nullptr;
  TVynColumn* cAsset = nullptr;
  TVynColumn* cDate = nullptr;
  TVynColumn* cPosType = nullptr;
  TVynColumn* cBalance = nullptr;
  TVynColumn* cNetto = nullptr;
  TVynColumn* cPlannedCovered = nullptr;
};

struct TRmPosnTable : TRmBaseTable {
  explicit TRmPosnTable(TVynStore& store);

  TVynColumn* cCredit = Bind("VALUECREDIT", caOptional);
  TVynColumn* cDebit = Bind("VALUEDEBIT", caOptional);
};

/// The older form of the risk positions, which also names the trading account.
struct TRmHoldTable : TRmBaseTable {
  explicit TRmHoldTable(TVynStore& store);

  TVynColumn* cDepAccID = Bind("DEPACCID", caOptional);
  TVynColumn* cFirmUse = Bind("FIRMUSE", caOptional);
  TVynColumn* cDebit = Bind("DEBIT", caOptional);
  TVynColumn* cCredit = Bind("CREDIT", caOptional);
};

struct TAssetsTable : TNamedTableHelper {
  explicit TAssetsTable(TVynStore& store) : TNamedTableHelper(store, "RISK_ASSETS,ASSETS", taOptional) {}

  TVynRecord* Find(const QString& asset) const { return FindByKey({asset}); }
  /// FACEVALUE, or else UNIT; the fallback when neither is given.
  double FaceValue(const TVynRecord& row, double fallback) const;

  TVynColumn* cAsset = Bind("ASSET");
  TVynColumn* cDecimals = Bind("DECIMALS");
  TVynColumn* cCentralRate = Bind("RCRUB");
  TVynColumn* cRC = Bind("RC", caOptional);
  TVynColumn* cCollateral = Bind("COLLATERAL", caOptional);
  TVynColumn* cType = Bind("ASSETTYPE", caOptional);
  TVynColumn* cGroupAsset = Bind("GROUPASSET", caOptional);
  TVynColumn* cFaceValue = Bind("FACEVALUE", caOptional);
  TVynColumn* cUnit = Bind("UNIT", caOptional);
  TVynColumn* cCollateralPercent = Bind("COLLATERALPERCENT", caOptional);
  TVynColumn* cPoolCollateralPercent = Bind("GCPOOLCOLLATERALPERCENT", caOptional);
  TVynColumn* cFloatingRatePercent = Bind("FLOATINGRATEPCTRISKFACTOR", caOptional);
  TVynColumn* cSpecialSettleMode = Bind("SPECSETTLEMODE", caOptional);
  TVynColumn* cCoveredSales = Bind("COVEREDSELL", caOptional);
  TVynColumn* cExternalSettlement = Bind("EXTERNALSETTLEMENT", caOptional);
  TVynColumn* cShortName = Bind("SHORTNAME", caOptional);
  TVynColumn* cName = Bind("NAME", caOptional);
  TVynColumn* cCBRate = Bind("CBRATE", caOptional);
  TVynColumn* cIsCurr = Bind("ISCURR", caOptional);
  TVynColumn* cFullCovered = Bind("FULLCOVEREDFLAG", caOptional);
  TVynColumn* cFullCoveredLimit = Bind("FULLCOVEREDLIMIT", caOptional);
};

/// Market-risk price levels of the assets.
struct TMarketRiskTable : TNamedTableHelper {
  explicit TMarketRiskTable(TVynStore& store) : TNamedTableHelper(store, "RM_PRICERANGE", taOptional) {}

  TVynColumn* cAsset = Bind("ASSET");
  TVynColumn* cLevel = Bind("NUM");
  TVynColumn* cLimitEnd = Bind("LIMITEND");
  TVynColumn* cRTL = Bind("RTL_RUB");
  TVynColumn* cRTH = Bind("RTH_RUB");
  TVynColumn* cRcRub = Bind("RCRUB");
};

/// Indicative interest rates of the assets by date and volume level.
struct TPercentRiskTable : TNamedTableHelper {
  explicit TPercentRiskTable(TVynStore& store) : TNamedTableHelper(store, "RM_INDICATIVE", taOptional) {}

  TVynColumn* cAsset = Bind("ASSET");
  TVynColumn* cDate = Bind("DATE");
  TVynColumn* cLevel = Bind("NUM");
  TVynColumn* cLimitEnd = Bind("LIMITEND");
  TVynColumn* cLRateRub = Bind("LRATE_RUB");
  TVynColumn* cCRateRub = Bind("CRATE_RUB");
  TVynColumn* cHRateRub = Bind("HRATE_RUB");
  TVynColumn* cLRate = Bind("LRATE", caOptional);
  TVynColumn* cCRate = Bind("CRATE", caOptional);
  TVynColumn* cHRate = Bind("HRATE", caOptional);
  TVynColumn* cDiscountL = Bind("DISCOUNT_L", caOptional);
  TVynColumn* cDiscountH = Bind("DISCOUNT_H", caOptional);
  TVynColumn* cPurePrice = Bind("RCRUB", caOptional);
  TVynColumn* cBasePoint = Bind("BASEPOINT", caOptional);
};

/// A rate of the indicative table on any date: taken from the row of the date, or, when only the base points are
/// kept, interpolated between the nearest of them. Throws ELackOfData for what is missing.
class TIndicativeRates {
public:
  explicit TIndicativeRates(const TPercentRiskTable& table) : fTable(table) {}
  ~TIndicativeRates();

  /// Whether the rows are base points to interpolate between, rather than one for every date.
  bool BasePointsOnly() const { return fBasePoints != nullptr; }
  void SetBasePointsOnly(bool value);

  /// Of the first volume level. Without base points, or with `exact`, only a row of that date will do.
  double GetValue(const QString& asset, TDateTime date, const TVynColumn* rate, bool exact = false) const;
  /// The central rate in roubles.
  double GetRcRub(const QString& asset, TDateTime date) const;

private:
  double Interpolate(const QString& asset, TDateTime date, const TVynColumn* rate) const;
  double ValueOf(const TVynRecord& row, const QString& asset, TDateTime date, const TVynColumn* rate) const;

  const TPercentRiskTable& fTable;
  TVynViewPtr fBasePoints;  ///< Rows of level 1 by asset and date.
};

struct TBankAccTable : TNamedTableHelper {
  explicit TBankAccTable(TVynStore& store) : TNamedTableHelper(store, "RISK_BANKACC,BANKACC", taOptional) {}
  /// With the bank-use helper, DESCRIPTION becomes that of the account at the clearing bank, unless the table has rows
  /// by now.
  TBankAccTable(TVynStore& store, const TBankUseTable& bankUse);

  TVynRecord* Find(const Variant& bankAcc) const { return FindByKey({bankAcc}); }

  TVynColumn* cBankAcc = Bind("BANKACCID");
  TVynColumn* cFirm = Bind("FIRMID");
  TVynColumn* cCommissionBankAcc = Bind("COMMBANKACCID", caOptional);
  TVynColumn* cClearingBankAcc = Bind("CLEARINGBANKACCID", caOptional);
  TVynColumn* cCalcPercent = Bind("CALC_PERCENT", caOptional);
  TVynColumn* cFullCovered = Bind("FULLCOVEREDBUY", caOptional);
  TVynColumn* cDescription = Bind("DESCRIPTION", caOptional);
  TVynColumn* cType = Bind("BANKACCTYPE", caOptional);
  TVynColumn* cPoolID = Bind("GCPOOLID", caOptional);
};

/// The trading accounts and the bank account that settles each.
struct TTrdAccTable : TNamedTableHelper {
  TTrdAccTable(TVynStore& store, const TBankAccTable& bankAccs)
      : TNamedTableHelper(store, "TRDACC", taOptional), fBankAccs(bankAccs) {}

  TVynRecord* Find(const QString& firm, const QString& account) const { return FindByKey({account, firm}); }
  /// Null for a null row, or for a bank account that isn't there. Throws ELackOfData when TRDACC can't be led to the
  /// bank accounts.
  const TVynRecord* BankAccRow(const TVynRecord* row) const;
  /// The firm's trading accounts that the bank account settles, sorted.
  QStringList GetAccountList(const QString& firm, const QString& bankAcc) const;

  TVynColumn* cFirm = Bind("FIRMID");
  TVynColumn* cTrdAcc = Bind("TRDACCID");
  TVynColumn* cBankAcc = Bind("BANKACCID");
  TVynColumn* cDepAcc = Bind("DEPACCID", caOptional);
  TVynColumn* cFirmUse = Bind("FIRMUSE", caOptional);
  TVynColumn* cMainAccount = Bind("MAINTRDACCID", caOptional);
  TVynColumn* cFullCovered = Bind("FULLCOVEREDSELL", caOptional);
  TVynColumn* cTrdAccType = Bind("TRDACCTYPE", caOptional);

private:
  const TBankAccTable& fBankAccs;
};

/// What the firms hold of each security, by trading account or by depository account.
struct THoldingsTable : TNamedTableHelper {
  explicit THoldingsTable(TVynStore& store);

  /// By the trading account, or without an ACCOUNT column by its depository account and use; `trdAcc` then tells
  /// the trading account's row. Null without the table, or for an unknown trading account. The row is looked for in
  /// `copy` where one is given: a table with the same key.
  TVynRecord* Find(const QString& firm, const QString& secCode, const QString& account,
                   const TVynRecord** trdAcc = nullptr, const TVynTable* copy = nullptr) const;
  /// The trading account's row, where TRDACC tells its depository account; else null.
  TVynRecord* FindDepoAccount(const QString& firm, const QString& account) const;

  TVynColumn* cFirmID = Bind("FIRMID");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cAccount = Bind("ACCOUNT", caOptional);
  TVynColumn* cBankAccID = Bind("BANKACCID", caOptional);
  TVynColumn* cDepAccID = Bind("DEPACCID");
  TVynColumn* cFirmUse = Bind("FIRMUSE");
  TVynColumn* cPlanned = Bind("PLANNED");
  TVynColumn* cCurrent = Bind("CURRENTPOS");
  TVynColumn* cLimitSell = Bind("LIMITSELL");
  TVynColumn* cLimit2 = Bind("LIMIT2");
  TVynColumn* cLimit2Set = Bind("LIMIT2SET");
  TVynColumn* cSettleBal = Bind("SETTLEBAL");
  TVynColumn* cMaxLimit = Bind("MAXLIMIT");

private:
  TVynTable* fTrdAccs = nullptr;
  TVynColumn* cTrdAccDepAccID = nullptr;
  TVynColumn* cTrdAccFirmUse = nullptr;
};

/// The dates on which assets are traded only with full pre-funding.
struct TFullCoveredRangeTable : TNamedTableHelper {
  explicit TFullCoveredRangeTable(TVynStore& store);
  ~TFullCoveredRangeTable() override;

  /// Whether the asset has any range.
  bool Contains(const QString& asset);
  /// Whether one of the asset's ranges covers the date; an open end covers every date on that side.
  bool Contains(const QString& asset, TDateTime date);

  TVynColumn* cAsset = Bind("ASSET");
  TVynColumn* cStartDate = Bind("STARTDATE");
  TVynColumn* cEndDate = Bind("ENDDATE");

private:
  TVynView* View();

  TVynViewPtr fView;
};

/// The least that a bank account's planned covered amount of an asset may fall to under full pre-funding.
struct TBankaccFCLimitsTable : TNamedTableHelper {
  explicit TBankaccFCLimitsTable(TVynStore& store)
      : TNamedTableHelper(store, "FULLCOVERED_LIMITS,BANKACC_FULLCOVERED_LIMITS", taOptional) {}

  TVynRecord* Find(const QString& firm, const QString& bankAcc, const QString& asset) const {
    return FindByKey({firm, bankAcc, asset});
  }

  /// Works the effective limits, and the larger of those that are set, out of the limits; for a table without rows.
  void CalculateLimits();

  TVynColumn* cFirmID = Bind("FIRMID", caOptional);
  TVynColumn* cBankAccID = Bind("BANKACCID");
  TVynColumn* cAsset = Bind("ASSET");
  TVynColumn* cLimit1Set = Bind("LIMIT1SET", caOptional);
  TVynColumn* cLimit1 = Bind("LIMIT1", caOptional);
  TVynColumn* cEffLimit1 = Bind("EFFLIMIT1", caOptional);
  TVynColumn* cLimit2Set = Bind("LIMIT2SET", caOptional);
  TVynColumn* cLimit2 = Bind("LIMIT2", caOptional);
  TVynColumn* cEffLimit2 = Bind("EFFLIMIT2", caOptional);
  TVynColumn* cMaxLimit = Bind("MAXLIMIT");
};

}  // namespace salvent
