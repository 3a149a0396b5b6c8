#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QChar>

#include "platform/DateTime.h"

namespace salvent {

/// One level of an order book as the book's window hands it on: the buys, then the sells, each side by ascending
/// price. RunningSum is the quantity of the side from its best price up to this level included; the side's best is
/// the last buy and the first sell.
struct TQuoteIndex {
  bool operator==(const TQuoteIndex&) const = default;

  QChar Direction;
  double Price = 0;
  TDateTime Activation = 0;
  /// The row of the book's source view; negative for an entry that only pads a side.
  std::int32_t RecNo = -1;
  std::int64_t RunningSum = 0;
  double RunningVal = 0;
  bool HasValue = false;
};
using TQuoteIndices = std::vector<TQuoteIndex>;

/// What the index needs of one source row.
struct TQuoteLevel {
  QChar Direction;
  double Price = 0;
  TDateTime Activation = 0;
  std::int64_t Quantity = 0;
  /// 0 when it isn't known.
  double Value = 0;
  bool HasValue = false;
  /// The further keys by which levels of the same price go, such as a settlement date; ascending.
  std::vector<std::int64_t> Keys;
};

/// Sorts the levels, which are the rows of the source view in order, into an index. Rows of neither side are left out.
TQuoteIndices BuildQuoteIndex(const std::vector<TQuoteLevel>& levels);

}  // namespace salvent
