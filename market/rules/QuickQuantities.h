#pragma once

#include <cstdint>

#include <QStringView>

#include "platform/Fixed.h"

namespace salvent {

/// What an instrument is measured in, for its quick-quantity buttons.
enum class TQuickUnits { quNone, quOunces, quGrams, quKilograms };
using enum TQuickUnits;

/// The instrument of a quick-quantity button.
struct TQuickInstrument {
  QStringView board;
  TFixed lotSize;
  bool ounces = false;         ///< Gold, in troy ounces.
  bool preciousMetal = false;  ///< Other metals, in grams.
};

/// The amount on a quick-quantity button and the lots that it stands for.
struct TQuickAmount {
  std::int64_t value = 0;  ///< In units of the instrument, or in `units`; 0 leaves the button without a value.
  TQuickUnits units = quNone;
  std::int64_t lots = 0;
  bool exact = false;  ///< Whether the lots make up the value exactly.
};

/// The currency market's button `index` (0..5), whose plain number of lots is `plainLots`: fixed amounts on the
/// over-the-counter boards and SDBP, ounces of gold, grams or kilograms of other metals, and elsewhere the plain
/// number times the lot, or times 1000 for a small lot.
TQuickAmount CurrencyQuickAmount(const TQuickInstrument& instrument, int index, std::int64_t plainLots);

}  // namespace salvent
