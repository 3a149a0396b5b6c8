#pragma once

#include <optional>

#include "store/helpers/VynHelpers.h"

namespace salvent {

/// Toward zero, a half away from zero, away from zero.
enum class TRoundDirection { roundDown, roundNearest, roundUp };
using enum TRoundDirection;

/// Rounds the value as it is written with 15 significant digits, so that 1.005 is a half.
double RoundToDecimals(double value, int decimals, TRoundDirection direction = roundNearest);

struct TFloatingRate {
  QString BenchmarkID;
  QString BenchmarkName;
  TFixed BenchmarkValue;
};

/// The securities: their lots, price steps and kinds. Rows may be null. The official step is the engine's; the other
/// is the one by which prices are entered.
struct TSecuritiesTable : TNamedTableHelper {
  explicit TSecuritiesTable(TVynStore& store) : TNamedTableHelper(store, "SECURITIES,SECS") {}

  TVynRecord* Find(const Variant& secBoard, const Variant& secCode) const { return FindByKey({secBoard, secCode}); }

  /// Writes the real lot size into a row being edited, when the engine sends a whole number and a divider.
  void UpdateLotSize(TVynRecord* row) const;
  TFixed LotSize(const TVynRecord* row) const;
  TFixed LotSize(const QString& secBoard, const QString& secCode) const { return LotSize(Find(secBoard, secCode)); }

  int Decimals(const TVynRecord* row) const { return row ? row->AsInteger(cDecimals) : 0; }
  double MinStep(const TVynRecord* row, bool official) const;
  int MinStepDecimals(const TVynRecord* row, bool official) const;
  /// Throws EDivByZero when the step is less than the last decimal.
  double RoundToMinStep(const TVynRecord* row, double value, bool official, TRoundDirection direction) const;

  QChar AssetType(const TVynRecord* row) const;
  QChar InstrType(const TVynRecord* row) const;
  static std::optional<TFloatingRate> IsFloatingRateBoard(const TVynRecord* boardRow);
  std::optional<TFloatingRate> IsFloatingRateBoard(const Variant& boardId) const;
  std::optional<TFixed> HasCounterPrice(const TVynRecord* row) const;

  /// These two fall back on SETTLEDATE, and throw NameNotFound without it.
  TVynColumn* cSettleDate1() const;
  TVynColumn* cSettleDate2() const;

  TVynColumn* cSettleDate = Bind("SETTLEDATE", caOptional);
  TVynColumn* cSecBoard = Bind("SECBOARD");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cShortName = Bind("SHORTNAME");
  TVynColumn* cFaceValue = Bind("FACEVALUE");
  TVynColumn* cAccruedInt = Bind("ACCRUEDINT", caOptional);
  TVynColumn* cFaceUnit = Bind("FACEUNIT");
  TVynColumn* cCurrencyID = Bind("CURRENCYID");
  TVynColumn* cSettleCode = Bind("SETTLECODE");
  TVynColumn* cSecType = Bind("SECTYPE", caOptional);
  TVynColumn* cLotSize = Bind("LOTSIZE");
  TVynColumn* cLotSize_Int = Bind("LOTSIZE_INT", caOptional);
  TVynColumn* cLotDivider = Bind("LOTDIVIDER", caOptional);
  TVynColumn* cQuoteBasis = Bind("QUOTEBASIS");
  TVynColumn* cFullCovered = Bind("FULLCOVEREDFLAG", caOptional);
  TVynColumn* cAsset = Bind("ASSET");
  TVynColumn* cDecimals = Bind("DECIMALS");
  TVynColumn* cMinStep = Bind("MINSTEP");
  TVynColumn* cPriceMinStep = Bind("PRICEMINSTEP", caOptional);
  TVynColumn* cInstrType = Bind("INSTRTYPE", caOptional);
  TVynColumn* cInstrFwd = Bind("INSTRFWD", caOptional);
  TVynColumn* cBasePrice = Bind("BASEPRICE", caOptional);
  TVynColumn* cInstrID = Bind("INSTRID", caOptional);
  TVynColumn* cDpValIndicatorBuy = Bind("DPVALINDICATORBUY", caOptional);
  TVynColumn* cDpValIndicatorSell = Bind("DPVALINDICATORSELL", caOptional);
  TVynColumn* cCounterPrice = Bind("COUNTERPRICE", caOptional);
  TVynColumn* cInValueSet = Bind("SYS_INVALUESET", caOptional);
  TVynColumn* cExternalSec = Bind("SYS_EXTERNALSECURITY", caOptional);
  TVynColumn* cSecName = Bind("SECNAME", caOptional);

private:
  TVynColumn* StepColumn(bool official) const { return official || !cPriceMinStep ? cMinStep : cPriceMinStep; }
  TFixed DividedLot(const TVynRecord* row, const TVynColumn* lot) const;

  TVynColumn* fSettleDate1 = Bind("SETTLEDATE1,SETTLEDATE", caOptional);
  TVynColumn* fSettleDate2 = Bind("SETTLEDATE2,SETTLEDATE", caOptional);
};

}  // namespace salvent
