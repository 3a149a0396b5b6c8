#include <array>

#include <QScopedValueRollback>

#include "store/expressions/Expression.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

/// A delayed value is followed by the table version at which it was written.
int StampOffset(const TVynColumn* column) {
  return column->SlotEnd() - static_cast<int>(sizeof(int));
}

}  // namespace

void TVynRecord::AssignDefaults() {
  if (!fTable->Columns().Occurences().HasAny({coAutoInc, coHasDefault, coExpression, coReference})) return;
  bool assigned = false;
  const QScopedValueRollback state(fRowState, rsDefaults);
  for (TVynColumn* column : fTable->Columns().Reversed()) {
    if (column->IsReference()) {
      if (GetIsNullC(column)) MarkAsUnresolved(column);
    } else if (column->AutoIncrement()) {
      SetDataC(column, column->GetAutoIncValue());
    } else if (column->Occurences().Has(coHasDefault)) {
      SetDataC(column, column->DefaultValue());
    } else {
      continue;
    }
    assigned = true;
  }
  if (assigned) CalculateColumns(true);
}

void TVynRecord::CalculateColumns(bool force) {
  if (!force && !fTable->Columns().Occurences().Has(coCalculated)) return;
  const QScopedValueRollback state(fRowState, rsCalculate);
  for (const TVynColumn* column : fTable->Columns()) {
    if (!column->Calculated() || !column->IsPlain()) continue;
    if (!column->ExpressionOrig() || IsChanged(column->ExpressionOrig())) SetDataC(column, CalculateColumn(column));
  }
}

Variant TVynRecord::CalculateColumn(const TVynColumn* column) const {
  Variant value = column->fEvaluator ? column->fEvaluator->ValueAt(this) : Null;
  if (column->OnGetValue()) column->OnGetValue()(column, this, value);
  return value;
}

TVynRawValue TVynRecord::CalculateRaw(const TVynColumn* column) const {
  // Two are used in turn, so that two such values can be compared.
  static thread_local std::array<TVynValueBuffer, 2> calculationBuffer;
  static thread_local int index = 0;
  TVynValueBuffer value = VarToBuffer(column->DataType(), CalculateColumn(column));
  index ^= 1;
  return (calculationBuffer[index] = std::move(value)).Raw();
}

void TVynRecord::Stamp(const TVynColumn* column, int version) {
  if (column->Occurences().Has(coDelayedCalc))
    std::memcpy(FindBuffer() + StampOffset(column), &version, sizeof version);
}

void TVynRecord::RefreshDelayed(const TVynColumn* column) {
  if (TVynRawValue{FindBuffer() + StampOffset(column)}.As<int>() == fTable->fVersion) return;
  Stamp(column, fTable->fVersion);
  const auto force = [&](const Variant& value) {
    const QScopedValueRollback state(fRowState, rsForced);
    SetDataC(column, value);
  };
  try {
    Variant value;
    if (column->OnGetValue()) column->OnGetValue()(column, this, value);
    force(value);
  } catch (const std::exception&) {
    force(Null);
  }
}

}  // namespace salvent
