#pragma once

#include <optional>

#include "store/helpers/VynHelpers.h"

// Typed helpers of the engine's position and risk tables. Lookups give null for a row that isn't there.
namespace salvent {

/// The firm's positions by bank account, currency and tag, with the engine's own single-limit figures among them.
struct TPositionsTable : TNamedTableHelper {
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
  TVynColumn* cLimit1Set = Bind("LIMIT1SET", caOptional);
  TVynColumn* cLimit1 = Bind("LIMIT1", caOptional);
  TVynColumn* cLimit2Set = Bind("LIMIT2SET", caOptional);
  TVynColumn* cLimit2 = Bind("LIMIT2", caOptional);
  TVynColumn* cMaxLimit = Bind("MAXLIMIT", caOptional);
};

/// The firm's dated risk positions by asset.
struct TRmPosnTable : TNamedTableHelper {
  explicit TRmPosnTable(TVynStore& store) : TNamedTableHelper(store, "RM_POSN", taOptional) {}

  TVynColumn* cFirmID = Bind("FIRMID");
  TVynColumn* cBankAccID = Bind("BANKACCID");
  TVynColumn* cAsset = Bind("ASSET");
  TVynColumn* cDate = Bind("DATE");
  TVynColumn* cPosType = Bind("RMPOSTYPE", caOptional);
  TVynColumn* cNetto = Bind("VALUE");
  TVynColumn* cPlannedCovered = Bind("PLANNEDCOVEREDSELLLIMIT,PLANNEDCOVERED", caOptional);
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
};

struct TBankAccTable : TNamedTableHelper {
  explicit TBankAccTable(TVynStore& store) : TNamedTableHelper(store, "RISK_BANKACC,BANKACC", taOptional) {}

  TVynRecord* Find(const QString& bankAcc) const { return FindByKey({bankAcc}); }

  TVynColumn* cBankAcc = Bind("BANKACCID");
  TVynColumn* cFirm = Bind("FIRMID");
  TVynColumn* cCommissionBankAcc = Bind("COMMBANKACCID", caOptional);
  TVynColumn* cCalcPercent = Bind("CALC_PERCENT", caOptional);
  TVynColumn* cFullCovered = Bind("FULLCOVEREDBUY", caOptional);
};

/// The least that a bank account's planned covered amount of an asset may fall to under full pre-funding.
struct TBankaccFCLimitsTable : TNamedTableHelper {
  explicit TBankaccFCLimitsTable(TVynStore& store)
      : TNamedTableHelper(store, "FULLCOVERED_LIMITS,BANKACC_FULLCOVERED_LIMITS", taOptional) {}

  TVynRecord* Find(const QString& firm, const QString& bankAcc, const QString& asset) const {
    return FindByKey({firm, bankAcc, asset});
  }

  TVynColumn* cBankAccID = Bind("BANKACCID");
  TVynColumn* cAsset = Bind("ASSET");
  TVynColumn* cMaxLimit = Bind("MAXLIMIT");
};

}  // namespace salvent
