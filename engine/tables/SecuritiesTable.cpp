#include "engine/tables/SecuritiesTable.h"

#include <cmath>

#include "engine/QELConsts.h"
#include "platform/Checked.h"

namespace salvent {

namespace {

TFixedRoundingMode ModeOf(TRoundDirection direction) {
  return direction == roundDown ? rmDown : direction == roundUp ? rmUp : rmHalfUp;
}

/// The record that a lookup key or a foreign key points to.
const TVynRecord* MasterRow(const TVynRecord* row, const TVynColumn* key) {
  if (!row || !key || !key->MasterTable() || row->GetIsNullC(key)) return nullptr;
  return key->MasterTable()->Records().Find({row->GetDataC(key)});
}

QChar MasterChar(const TVynRecord* row, const TVynColumn* key, const char* column) {
  const TVynRecord* master = MasterRow(row, key);
  return master ? master->AsChar(column, QChar()) : QChar();
}

TVynColumn* NeedColumn(TVynColumn* column, const char* name) {
  if (!column) VynError("NameNotFound", name);
  return column;
}

}  // namespace

double RoundToDecimals(double value, int decimals, TRoundDirection direction) {
  if (!(std::abs(value) < 1e15)) return value;
  // Fifteen digits of a smaller number would be more decimals than a TFixed has.
  const TFixed exact = std::abs(value) < 1e-3 ? ToFixed(value, MaxFixedScale) : ToFixed(value);
  return exact.Scale <= decimals ? value : FixedToDouble(FixedRoundTo(exact, decimals, ModeOf(direction)));
}

TFixed TSecuritiesTable::DividedLot(const TVynRecord* row, const TVynColumn* lot) const {
  const TFixed size = row->AsFixed(lot, 1);
  const int divider = row->AsInteger(cLotDivider, 1);
  return divider < 2 ? size : FixedCompact(FixedDivByInt(size, divider));
}

void TSecuritiesTable::UpdateLotSize(TVynRecord* row) const {
  if (cLotSize_Int) row->SetDataC(cLotSize, DividedLot(row, cLotSize_Int));
}

TFixed TSecuritiesTable::LotSize(const TVynRecord* row) const {
  if (!row) return 1;
  return cLotSize_Int ? row->AsFixed(cLotSize) : DividedLot(row, cLotSize);
}

double TSecuritiesTable::MinStep(const TVynRecord* row, bool official) const {
  return row ? row->AsDouble(StepColumn(official), std::pow(10.0, -Decimals(row))) : 1;
}

int TSecuritiesTable::MinStepDecimals(const TVynRecord* row, bool official) const {
  if (!row || row->GetIsNullC(StepColumn(official))) return Decimals(row);
  return std::max<int>(FixedCompact(row->AsFixed(StepColumn(official))).Scale, 0);
}

double TSecuritiesTable::RoundToMinStep(const TVynRecord* row, double value, bool official,
                                        TRoundDirection direction) const {
  const int decimals = Decimals(row);
  const double rounded = RoundToDecimals(value, decimals, direction);
  if (decimals < 0 || decimals >= std::ssize(DecimalDividers)) return rounded;

  const auto unitsPerOne = static_cast<double>(DecimalDividers[decimals]);
  const std::int64_t step = Round(MinStep(row, official) * unitsPerOne);
  if (step == 0) ThrowDivByZero();
  const std::int64_t steps = DivideAndRound(Round(rounded * unitsPerOne), step, ModeOf(direction));
  return static_cast<double>(CheckedMul(steps, step)) / unitsPerOne;
}

QChar TSecuritiesTable::AssetType(const TVynRecord* row) const {
  return MasterChar(row, cAsset, "ASSETTYPE");
}

QChar TSecuritiesTable::InstrType(const TVynRecord* row) const {
  return MasterChar(row, cInstrID, "INSTRTYPE");
}

std::optional<TFloatingRate> TSecuritiesTable::IsFloatingRateBoard(const TVynRecord* boardRow) {
  if (!boardRow) return std::nullopt;
  const TVynColumnList& columns = boardRow->Table()->Columns();
  const TVynRecord* benchmark =
      MasterRow(boardRow, columns.Find(columns.Find("BENCHMARK") ? "BENCHMARK" : "BENCHMARKID"));
  if (!benchmark) return std::nullopt;
  return TFloatingRate{benchmark->AsString("BENCHMARK"), benchmark->AsString("DESCRIPTION"),
                       benchmark->AsFixed("VALUE")};
}

std::optional<TFloatingRate> TSecuritiesTable::IsFloatingRateBoard(const Variant& boardId) const {
  const TVynTable* boards = cSecBoard->MasterTable();
  return IsFloatingRateBoard(boards ? boards->Records().Find({boardId}) : nullptr);
}

std::optional<TFixed> TSecuritiesTable::HasCounterPrice(const TVynRecord* row) const {
  if (!row || !cCounterPrice || row->GetIsNullC(cCounterPrice)) return std::nullopt;
  return row->AsFixed(cCounterPrice);
}

TVynColumn* TSecuritiesTable::cSettleDate1() const {
  return NeedColumn(fSettleDate1, "SECURITIES.SETTLEDATE1");
}

TVynColumn* TSecuritiesTable::cSettleDate2() const {
  return NeedColumn(fSettleDate2, "SECURITIES.SETTLEDATE2");
}

}  // namespace salvent
