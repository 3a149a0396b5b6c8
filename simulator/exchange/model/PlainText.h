#pragma once

#include <map>
#include <string>

#include "simulator/exchange/model/Clock.h"
#include "simulator/exchange/model/Table.h"

namespace simulator {

/// Values by field name as people write them: "92.5", "20260131", "B". Null is the empty text.
using TextRecord = std::map<std::string, std::string>;

/// Also understands "today" and "today+n" for a date, and "0x" in front of a number.
Record FromText(const std::vector<Field>& fields, const TextRecord& texts, const Clock& clock);
TextRecord ToText(const Record& record);
TextRecord ToText(const Table& table, const Row& row);

/// A date that a data file gives counted from today, which moves on with the trading day.
struct DayCell {
  Row* row;
  std::string field;
  int daysLater;
};

/// Adds the rows of a "rows" block to the table that it names. Returns the dates outside the rows' keys that it gave
/// from today.
std::vector<DayCell> ReadRows(const Block& block, Table& table, const Clock& clock);

}  // namespace simulator
