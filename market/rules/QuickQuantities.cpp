#include "market/rules/QuickQuantities.h"

#include <algorithm>

#include "market/rules/Boards.h"
#include "platform/Checked.h"

namespace salvent {
namespace {

constexpr std::int64_t OtctQtyValues[] = {100'000, 500'000, 1'000'000, 3'000'000, 5'000'000, 10'000'000};
constexpr std::int64_t OtcfQtyValues[] = {1'000'000, 2'000'000, 5'000'000, 10'000'000, 0, 0};
constexpr std::int64_t OunceValues[] = {10, 50, 100, 200, 500, 1000};
constexpr std::int64_t SdbpQtyValues[] = {1'000'000, 2'000'000, 3'000'000, 5'000'000, 10'000'000, 0};

/// A lot smaller than this many units has its plain counts multiplied by this instead.
constexpr std::int64_t LeastLotMultiple = 1000;
constexpr std::int64_t GramsInKilogram = 1000;

}  // namespace

TQuickAmount CurrencyQuickAmount(const TQuickInstrument& instrument, int index, std::int64_t plainLots) {
  const TFixed lot = instrument.lotSize;
  TQuickAmount amount{.value = plainLots};
  std::int64_t divisor = 1;
  if (instrument.ounces) {
    amount.value = OunceValues[index];
    amount.units = quOunces;
  } else if (instrument.preciousMetal) {
    amount.value = FixedToInt64(TFixed(plainLots) * lot);
    amount.units = quGrams;
    if (amount.value >= GramsInKilogram && amount.value % GramsInKilogram == 0) {
      divisor = GramsInKilogram;
      amount.value /= GramsInKilogram;
      amount.units = quKilograms;
    }
  } else if (IsOTCT(instrument.board.toString())) {
    amount.value = instrument.board == u"OTCF" ? OtcfQtyValues[index] : OtctQtyValues[index];
  } else if (instrument.board == u"SDBP") {
    amount.value = SdbpQtyValues[index];
  } else if (lot >= TFixed(1)) {
    amount.value = CheckedMul(plainLots, std::max(FixedToInt64(lot), LeastLotMultiple));
  }
  // In the lot's own scale, so that the division is exact for a lot with decimals too.
  const std::int64_t units = CheckedMul(CheckedMul(amount.value, divisor), Factor(lot.Scale));
  if (lot.Value > 0) {
    amount.lots = units / lot.Value;
    amount.exact = amount.lots * lot.Value == units;
  }
  return amount;
}

}  // namespace salvent
