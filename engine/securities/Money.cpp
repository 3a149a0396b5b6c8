#include <cmath>

#include "engine/model/KelmaIface.h"
#include "engine/tables/QELTables.h"
#include "platform/Checked.h"

// Turning prices and quantities into values, and back.
namespace salvent {

namespace {

/// Half a kopeck.
constexpr double ValueEpsilon = 0.005;
constexpr double Unknown = -1;

// Quote bases: the price is for the face value, or is a percentage of it. Any other is for one unit.
constexpr char16_t ForFaceValue = u'A';
constexpr char16_t PercentOfFaceValue = u'F';

double ToKopecks(double value) {
  return RoundToDecimals(value, 2);
}

double RateOf(const TKelmaIface& iface, const TVynRecord* security, const TVynColumn* currency) {
  return iface.CurrencyTable->GetRate(Variant(security->AsString(currency)));
}

/// Of the face value's currency in the security's.
double CrossRate(const TKelmaIface& iface, const TVynRecord* security) {
  const TSecuritiesTable* securities = iface.SecuritiesTable.get();
  if (!security || !securities) return 1;
  return RateOf(iface, security, securities->cFaceUnit) / RateOf(iface, security, securities->cCurrencyID);
}

QChar QuoteBasis(const TKelmaIface& iface, const TVynRecord* security) {
  return security->AsChar(iface.SecuritiesTable->cQuoteBasis);
}

/// The settle date of a code, with the interest accrued by then; 0 when the engine has no dates by code.
TDateTime FindSettlement(const TKelmaIface& iface, const TVynRecord* security, const QString& settleCode,
                         double& accruedInt) {
  const TSecuritiesTable& securities = *iface.SecuritiesTable;
  const TVynTable* codes = securities.Store().Tables().Find("SEC_SETTLECODE");
  if (!codes) return 0;
  const TVynRecord* code = codes->Records().Find(
      {security->GetDataC(securities.cSecBoard), security->GetDataC(securities.cSecCode), settleCode});
  if (code) {
    accruedInt = code->AsDouble(codes->Columns().Find("ACCRUEDINT"), accruedInt);
    if (const TDateTime date = code->AsDate(codes->Columns().Find("SETTLEDATE")); date != 0) return date;
  }
  accruedInt = security->AsDouble(securities.cAccruedInt, accruedInt);
  return security->AsDate(securities.cSettleDate1());
}

void ApplySchedule(const TKelmaIface& iface, const TVynRecord* security, TDateTime date,
                   TFaceValueAndAccruedInt& result) {
  const TSecuritiesTable& securities = *iface.SecuritiesTable;
  const TSecAccIntTable& schedule = *iface.SecAccIntTable;
  if (!schedule.Exists()) return;
  const TVynRecord* day =
      schedule.FindByKey({security->GetDataC(securities.cSecCode), Trunc(std::abs(date - schedule.Today()))});
  if (!day) return;
  result.FaceValue = day->AsDouble(schedule.cFaceValue);
  if (result.AccruedInt >= 0) return;
  result.AccruedInt = day->AsDouble(schedule.cAccruendInt);
  if (security->AsString(securities.cCurrencyID) != BASE_CURR) {
    result.AccruedInt /= RateOf(iface, security, securities.cCurrencyID);
  }
}

bool Exceeds(double value, double limit) {
  return value - limit > ValueEpsilon;
}

/// The least number of steps, up to `limit`, for which `fits` holds; it must hold for any greater number too.
template <class Fits>
std::int64_t LeastSteps(std::int64_t limit, Fits fits) {
  if (limit <= 0 || fits(0)) return 0;
  std::int64_t tooFew = 0;
  while (limit - tooFew > 1) {
    const std::int64_t middle = tooFew + (limit - tooFew) / 2;
    (fits(middle) ? limit : tooFew) = middle;
  }
  return limit;
}

}  // namespace

double TKelmaIface::RoundValue(const TVynRecord* secRow, double value, TRoundValueMode mode,
                               bool intermediateRounding) const {
  const double rate = mode == rvmRound ? 1 : CrossRate(*this, secRow);
  if (!intermediateRounding) return ToKopecks(mode == rvmConvert ? rate * value : value);
  return ToKopecks(rate * ToKopecks(mode == rvmDoubleConvert ? value / rate : value));
}

TFaceValueAndAccruedInt TKelmaIface::GetFaceValueAndAccruedInt(const TVynRecord* secRow, bool useCrossRate,
                                                               double quantity, const QString& settleCode,
                                                               TDateTime settleDate) const {
  TFaceValueAndAccruedInt result{Unknown, Unknown};
  if (!secRow || !SecuritiesTable) return result;
  if (settleDate <= 0 && !settleCode.isEmpty())
    settleDate = FindSettlement(*this, secRow, settleCode, result.AccruedInt);
  if (settleDate != 0) ApplySchedule(*this, secRow, settleDate, result);

  if (result.FaceValue < 0) result.FaceValue = secRow->AsDouble(SecuritiesTable->cFaceValue, 1);
  if (useCrossRate) result.FaceValue *= CrossRate(*this, secRow);
  if (result.AccruedInt < 0) result.AccruedInt = secRow->AsDouble(SecuritiesTable->cAccruedInt);
  if (quantity > 0) {
    result.AccruedInt = RoundValue(secRow, quantity * result.AccruedInt, rvmDoubleConvert, AccIntIntermediateRounding);
  }
  return result;
}

double TKelmaIface::QuantityToValue(const TVynRecord* secRow, std::int64_t quantity, double price,
                                    const QString& settleCode, TValueCalculationRule rule, TDateTime settleDate) const {
  if (!secRow || !SecuritiesTable) return 0;
  const double units = FixedToDouble(SecuritiesTable->LotSize(secRow)) * static_cast<double>(quantity);
  const auto [faceValue, accruedInt] = GetFaceValueAndAccruedInt(secRow, false, units, settleCode, settleDate);
  const auto total = [&](double unitValue, TRoundValueMode mode) {
    return accruedInt + RoundValue(secRow, units * unitValue, mode, ValueIntermediateRounding);
  };

  if (rule == vcrExcludePrice) price = 1;
  const QChar basis = QuoteBasis(*this, secRow);
  if (basis == ForFaceValue) return faceValue == 0 ? 0 : total(price / faceValue, rvmRound);
  if (basis == PercentOfFaceValue) return total(price * faceValue / 100, rvmConvert);
  return rule == vcrExcludePrice ? total(faceValue, rvmConvert) : total(price, rvmRound);
}

double TKelmaIface::ValueToPrice(const TVynRecord* secRow, double value, std::int64_t quantity,
                                 const QString& settleCode, TValueCalculationRule rule, TDateTime settleDate) const {
  if (quantity <= 0 || !secRow || !SecuritiesTable) return 0;
  const QChar basis = QuoteBasis(*this, secRow);
  const auto [faceValue, accruedInt] =
      GetFaceValueAndAccruedInt(secRow, basis != ForFaceValue, 0, settleCode, settleDate);
  const double lotSize = FixedToDouble(SecuritiesTable->LotSize(secRow));
  if (lotSize == 0 || (faceValue == 0 && (basis == ForFaceValue || basis == PercentOfFaceValue))) return 0;

  double estimate = value / static_cast<double>(quantity) / lotSize - accruedInt;
  if (basis == ForFaceValue) estimate *= faceValue;
  if (basis == PercentOfFaceValue) estimate = estimate / faceValue * 100;
  estimate = SecuritiesTable->RoundToMinStep(secRow, estimate, true, roundNearest);

  const double step = SecuritiesTable->MinStep(secRow, true);
  const auto lowered = [&](std::int64_t steps) {
    return RoundToDecimals(estimate - static_cast<double>(steps) * step, SecuritiesTable->Decimals(secRow));
  };
  return lowered(LeastSteps(Round(CheckedDivide(estimate, step)) - 1, [&](std::int64_t steps) {
    return !Exceeds(QuantityToValue(secRow, quantity, lowered(steps), settleCode, rule, settleDate), value);
  }));
}

std::int64_t TKelmaIface::ValueToQuantity(const TVynRecord* secRow, double value, double price,
                                          const QString& settleCode, TValueCalculationRule rule,
                                          TDateTime settleDate) const {
  if (!secRow || !SecuritiesTable) return 0;
  const QChar basis = QuoteBasis(*this, secRow);
  const auto [faceValue, accruedInt] =
      GetFaceValueAndAccruedInt(secRow, basis != ForFaceValue, 0, settleCode, settleDate);
  double unitValue = rule == vcrExcludePrice ? faceValue : price;
  if (basis == ForFaceValue) unitValue = faceValue == 0 ? 0 : unitValue / faceValue;
  if (basis == PercentOfFaceValue) unitValue = unitValue * faceValue / 100;
  const double lotValue = (unitValue + accruedInt) * FixedToDouble(SecuritiesTable->LotSize(secRow));
  if (lotValue == 0) return 0;

  // Not std::floor, so that the exact value of some lots doesn't come out a hair short of them.
  const std::int64_t estimate = Trunc(RoundToDecimals(value / lotValue, 0, value / lotValue < 0 ? roundUp : roundDown));
  return estimate - LeastSteps(estimate, [&](std::int64_t lots) {
           return !Exceeds(QuantityToValue(secRow, estimate - lots, price, settleCode, rule, settleDate), value);
         });
}

double TKelmaIface::PriceToRoubles(double price, const Variant& secCode, TDateTime settleDate) const {
  if (!SecuritiesTable) return price;
  const TVynView* view = SecuritiesTable->Table()->GetDefaultView();
  const int index = view->Find({secCode}, "SECCODE");
  const TVynRecord* security = index < 0 ? nullptr : view->Records()[index];
  if (!security || QuoteBasis(*this, security) != PercentOfFaceValue) return price;
  return GetFaceValueAndAccruedInt(security, true, 0, {}, settleDate).FaceValue * price / 100;
}

}  // namespace salvent
